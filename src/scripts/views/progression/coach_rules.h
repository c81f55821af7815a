#pragma once
// The intro coach's rules, apart from its widgets: the twelve steps, the decision which step is
// current and in which state, the texts of the card, the anchors tried for a step and the rules an
// anchor must pass, where the card stands, and the pointer ring's shape. Plain functions over a
// `CoachFacts` (the game state the coach reads), so they are tested without a window.
// Lengths are canvas units. Main thread only (the facts read the client state).
#include <QJsonObject>
#include <QList>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace coach_rules {

inline const QString SPEAKER = "DARAV";
constexpr int STEP_COUNT = 12;
constexpr double CARD_MAX_WIDTH = 430;
constexpr double CHECK_INTERVAL = 0.25;

struct Step {
    QString id;
    QString type; // info, build, energy, research, ship
    QString key;
    int level = 0;
    QString title;
    QString text;
    QString anchor; // info step only
    QString hint;   // info step only
};
const QList<Step>& steps();

// What the coach reads of the player's state and the catalogue.
class CoachFacts {
public:
    virtual ~CoachFacts() = default;
    // The planet record is there (the first refresh returned).
    virtual bool has_planet() const = 0;
    virtual int building_level(const QString& key) const = 0;
    virtual int research_level(const QString& key) const = 0;
    // "energy_balance" of the planet's "production", 0 when missing.
    virtual double energy_balance() const = 0;
    // Some ship on the planet has a count above 0.
    virtual bool has_ship() const = 0;
    // The active queue of a kind ("building", "research", "ship"), in order.
    virtual QList<QJsonObject> queue(const QString& kind) const = 0;
    virtual int queue_slots() const = 0;
    // By category ("buildings", "researches", "ships") and key; empty when unknown.
    virtual QJsonObject definition(const QString& category, const QString& key) const = 0;
    virtual bool can_afford(const QJsonObject& cost) const = 0;
    virtual QStringList missing_requirements(const QJsonValue& requirements) const = 0;
    virtual QString display_name(const QString& key) const = 0;
    // Live stock of "metal", "crystal" or "deuterium".
    virtual double stock(const QString& resource) const = 0;
    // Seconds since the epoch.
    virtual double now() const = 0;
};

bool step_done(const Step& step, const CoachFacts& facts, bool resources_seen);
// All done: a ship is on the planet or in the ship queue.
bool finished(const CoachFacts& facts);
// The queue item that carries the step forward; empty when none.
QJsonObject queued_item(const Step& step, const CoachFacts& facts);
QJsonObject step_definition(const Step& step, const CoachFacts& facts);
QJsonObject next_cost(const Step& step, const CoachFacts& facts);
QString missing_text(const QJsonObject& cost, const CoachFacts& facts);
QString remaining_text(const QJsonObject& item, const CoachFacts& facts);

struct Current {
    int index = -1;
    Step step;
    QString state; // todo, wait, full, short, busy
    QString note;
    bool valid() const { return index >= 0; }
};
Current decide(const CoachFacts& facts, bool resources_seen);

// "DARAV  ·  SCHRITT n VON 12" and the bar value (index + 1) / 13.
QString caption(int index);
double bar_value(int index);

// The anchors tried for a step in the state "todo", in order, with their hints.
struct AnchorTry {
    QString id;
    QString hint;
};
QList<AnchorTry> anchor_chain(const Step& step, const QString& name);
inline const QString NO_ANCHOR_HINT = QString::fromUtf8("Tippe auf „Zeig es mir“, ich bringe dich hin.");

// Where the game screen stands, as the anchor rules see it.
struct Scene {
    QString place;       // "base" or "galaxy"
    QString console;     // open console id, empty when none
    bool beside = false; // the console stands beside the place
    bool sheet_open = false;
};
// Whether an anchor id may count in this scene (with a sheet open, the caller tests that the
// control lies in the top sheet instead).
bool anchor_allowed(const QString& id, const Scene& scene);
// The control is in view of its scroll container: the visible overlap is at least
// min(control height, 24) high.
bool in_view(const QRectF& container, const QRectF& control);

// The action button: visible or not, and its text.
struct Action {
    bool visible = false;
    QString text;
};
Action action_for(const Current& current, bool asking_close, const QString& target_id, int claimable);

// Card placement.
struct CardInput {
    QSizeF layer;
    QMarginsF insets;
    double edge = 16;
    bool has_dock = false;
    QRectF dock;
    QString bar_side = "unten";
    double dock_top = 0;
    double hud_bottom = 0;
    bool beside = false;
    bool covered = false; // a sheet or a console is open
};
struct Band {
    double left = 0, right = 0;
    double width() const { return right - left; }
};
Band card_band(const CardInput& in);
double card_width(const CardInput& in);
struct CardPlace {
    QPointF pos;
    bool top = false;
};
CardPlace card_place(const CardInput& in, double height);

// The pointer ring around a target rectangle (in the ring's coordinates) at active time `t`.
struct RingShape {
    QRectF box;
    double radius = 0;
    bool arrow_above = true; // above the box pointing down, else below pointing up
    QPointF tip;
    double pulse = 0;
};
RingShape ring_shape(const QRectF& target, double t);
// The fade moved toward 1 (on) or 0 (off) by 5 per second.
double fade_step(double fade, bool on, double delta);

} // namespace coach_rules
