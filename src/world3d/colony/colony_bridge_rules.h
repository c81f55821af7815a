#pragma once
// The colony bridge's rules as plain functions: viewport sizing, slot marks, the running map
// and the job record built from the building queue, countdown bubbles, tag placement, taps,
// the planet's surface name and place, the view shift and the shipyard bay's ship. Pure
// values; any thread.
#include "colony_construction_part.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QVector2D>
#include <array>
#include <functional>
#include <optional>

namespace colony_bridge_rules {

inline constexpr double MAX_PIXELS = 2800000.0;
inline constexpr double TAG_FAR = 125.0;
inline constexpr std::array<double, 4> QUALITY_SCALE = {0.6, 0.75, 0.85, 1.0};
inline constexpr double TAP_SLOP = 12.0;

enum SlotMark { MARK_PLAIN = 0, MARK_OK = 1, MARK_BLOCKED = 2, MARK_BUSY = 3 };

struct Sizing {
    QSize viewport;
    double scale = 1.0; // viewport pixels per bridge unit
};
// Nothing while the bridge is under 2 units either way. `quality` is clamped to 0..3.
std::optional<Sizing> viewport_size(QSizeF bridge, double content_scale, int quality);

// `requirements_missing` (requires) and `affordable` (base, factor, next level) ask the game state.
using RequirementsMissing = std::function<bool(const QJsonValue&)>;
using Affordable = std::function<bool(const QJsonObject& base, double factor, int level)>;
SlotMark slot_mark(bool running, const QJsonObject& definition, int level,
                   const RequirementsMissing& requirements_missing, const Affordable& affordable);

// Building-queue items by `item_key`: a later item replaces an earlier one, except that an item
// still waiting at `now` never replaces one that has started.
QHash<QString, QJsonObject> running_map(const QList<QJsonObject>& queue, double now);
// Started items only, one per key: the oldest wins, of equal ages the first in queue order.
ColonyJobs job_record(const QList<QJsonObject>& queue, double now);

struct Bubble {
    QString text;
    bool waiting = false;
};
Bubble bubble(const QJsonObject& item, double now);

struct TagInput {
    QPointF anchor;   // viewport pixels
    bool in_front = false;
    bool far = false; // camera beyond TAG_FAR
    int level = 0;
    bool bubble_on = false;
    QSizeF tag, bubble;
};
struct TagPlace {
    bool tag_shown = false;
    bool bubble_shown = false;
    QPointF tag_at, bubble_at;
};
TagPlace place_tag(const TagInput& in, double scale, QSizeF bridge);

// One touch sequence on the bridge: a tap is a release within TAP_SLOP of where the only finger
// went down, with no drag beyond it in between.
class TapTracker {
public:
    void press(int finger, QPointF at);
    void drag(QPointF at);
    // True when the release makes a tap.
    bool release(int finger, QPointF at);

private:
    QList<int> _fingers;
    QPointF _start;
    bool _candidate = false;
};

// A host's focus request: acted on at once once the world is built; before that the last key is
// held and handed out once on `built` (a held empty key then does nothing).
class FocusHold {
public:
    // The key to act on now, if any.
    std::optional<QString> request(const QString& key, bool built);
    // The held key to fly to when the world reports `built`.
    std::optional<QString> on_built();

private:
    std::optional<QString> _held;
};

// "ice", "volcanic", "class_m" by the planet's class, else its surface, else "class_m".
QString surface_name(const QJsonObject& planet);
// (galaxy, system, position), 0 for a missing field.
std::array<int, 3> place_of(const QJsonObject& planet);

struct ViewShift {
    QVector2D shift;
    double free_v = 1.0, free_h = 1.0;
};
std::optional<ViewShift> view_shift(QRectF frame, QSizeF bridge);

// The `item_key` of the first ship item whose key passes the resource key check and has a model
// (`has_model` is asked with checked keys only), else "light_fighter".
QString bay_ship(const QList<QJsonObject>& ship_queue, const std::function<bool(const QString& path)>& has_model);

} // namespace colony_bridge_rules
