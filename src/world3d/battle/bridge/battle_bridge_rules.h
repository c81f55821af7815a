#pragma once
// The battle bridge's rules, apart from its widgets: title and side names from a combat message
// body, the round label and pips, the verdict, the loss lines, the loot and debris gates, the
// playback buttons' labels and the unit tag texts and placement. Lengths are bridge units.
// Plain functions and value types; any thread.
#include "battle_director.h"
#include "battle_plan.h"

#include <QColor>
#include <QJsonObject>
#include <QRectF>
#include <QString>
#include <array>
#include <functional>
#include <vector>

namespace battle_bridge {

inline constexpr double MAX_PIXELS = 2400000.0;
inline constexpr int TAGS = 44;
inline constexpr std::array<double, 3> SPEEDS{1.0, 2.0, 4.0};
inline const QColor COL_ATT{0xff, 0x6b, 0x5a};
inline const QColor COL_DEF{0x5a, 0xb4, 0xff};
// Bridges at least this wide name the units in their tags.
inline constexpr double NAMES_WIDTH = 700.0;

inline QColor side_color(int side) {
    return side == 0 ? COL_ATT : COL_DEF;
}

// "Kampf", then " · g:s:p" for non-empty coordinates, then " · n. Welle" from the second wave.
QString title(const QJsonObject& body);
// The attacker's and the defender's names, with "Angreifer" and "Verteidiger" as defaults.
std::array<QString, 2> side_names(const QJsonObject& body);

// The round label at round `r` of `n` (0 the approach, n + 1 after the battle).
QString round_label(int r, int n, bool surrendered);
enum class Pip { Done, Now, Ahead };
// The state of pip `number` (from 1) at round `r`.
Pip pip_state(int number, int r);

struct Line {
    QString text;
    QColor color;
};
Line verdict(const Battle::BattlePlan& plan);
// Units a side lost: its start less the count after the last round, or less `now` when the plan
// has no rounds for it.
qint64 side_lost(const Battle::Side& side, qint64 now);
// "name: lost von start Einheiten verloren" for the attacker, then the defender.
std::array<Line, 2> loss_lines(const Battle::BattlePlan& plan, const std::array<qint64, 2>& now);
bool has_loot(const QJsonObject& loot);
bool has_debris(const QJsonObject& debris);

QString pause_label(bool paused);
QString speed_label(int speed_index);
int next_speed(int speed_index);
QString camera_label(bool auto_camera);
// Enabled until the fighting is over; always while there is no plan yet.
bool skip_enabled(const Battle::BattlePlan* plan, double time);
bool banner_due(const Battle::BattlePlan& plan, double time, bool result_shown);
// Side margin of the playback row on a bridge `width` wide.
double row_margin(double width);

// The name a tag shows for a unit: `display_name`, unless that only gives back the key.
QString unit_name(const QString& key, const std::function<QString(const QString&)>& display_name);
QString tag_text(qint64 count, const QString& name, bool with_names);

struct TagSpot {
    int marker = 0; // index into the markers as given
    QString text;
    int side = 0;
    QRectF rect;
};
struct TagFrame {
    QRectF free;      // tags' anchors 24 units above a marker must lie strictly inside
    double width = 0; // the bridge's width
    double scale = 1; // viewport pixels per bridge unit
    double unit = 1;  // lengths of `free`, `width` and `measure` per bridge unit
    bool with_names = false;
    std::function<QString(const QString&)> name;   // unit name by key
    std::function<QSizeF(const QString&)> measure; // a tag's size for a text
};
// Tags for markers (nearest first): at most TAGS, never two overlapping (grown by 1), the nearer
// marker keeping its place.
std::vector<TagSpot> place_tags(std::vector<Battle::GroupMarker> markers, const TagFrame& frame);

} // namespace battle_bridge
