#pragma once
// The plain rules of the skill tree sheet and its drawing: node states and reason lines, the rows
// and lit trunk of a branch, the point-source tiles and help lines, and the geometry of knots,
// gates, pips and glyphs. Pure functions, no window.
#include <QColor>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>

namespace skill_tree_rules {

inline const QStringList BRANCHES{"build", "trade", "war"};
QString branch_label(const QString& branch);
QColor branch_color(const QString& branch);

constexpr double RAIL = 60;
constexpr double KNOT_R = 25;
constexpr double TRUNK_X = KNOT_R + 1;
inline const QColor TRUNK_DIM = QColor::fromRgbF(0.5f, 0.62f, 0.85f, 0.24f);

enum NodeState { LOCKED = 0, REACHABLE = 1, LEARNED = 2, MASTERED = 3 };
int max_level(const QJsonObject& node);
int node_state(const QJsonObject& node);

// Whether the war branch shows the protected-mode note.
bool protected_note(const QString& branch, const QJsonObject& view);

struct Reason {
    QString text; // empty: no reason line
    bool short_of_points = false;
    bool protected_block = false;
};
Reason reason(const QJsonObject& node, const QJsonObject& view, const QString& branch);

struct Row {
    bool gate = false;
    int need = 0;
    QJsonObject node; // node rows
    bool reached = false;
    bool has_top = false, has_bottom = false, top_on = false, bottom_on = false;
};
// The nodes of `branch` in list order with their gates, reached and trunk flags for `placed`.
QList<Row> rows(const QJsonArray& nodes, const QString& branch, int placed);
QString gate_caption(int need, const QString& branch);
QString gate_status(int need, int placed);

// Counter caption under the free points.
QString free_caption(int available);
QString head_subtitle(const QJsonObject& view);

struct RankProgress {
    bool valid = false;
    int next_rank = 2;
    double missing = 0;
    double share = 0;
    QString rate;
};
RankProgress rank_progress(const QJsonObject& rank, double score_divisor);
QString rank_sentence(const RankProgress& progress);

struct Tile {
    QString caption;
    int value = 0;
    QColor tone;
    std::optional<double> bar;
    QString note;
};
// The three source tiles (rank, achievements, story).
QList<Tile> source_tiles(const QJsonObject& view, const RankProgress& progress);
struct HelpLine {
    QColor tone;
    QString text;
};
QList<HelpLine> help_lines(const QJsonObject& view, const RankProgress& progress);

// Capitalises the first letter.
QString capitalised(const QString& text);
// The reset cost per placed point (fractions kept).
QJsonObject cost_per_point(const QJsonObject& cost, int spent);

// ---- Drawing geometry ----
// Whether a trunk piece from y0 to y1 is drawn.
bool trunk_drawn(double y0, double y1);
// The 7 points of a closed hexagon, a corner up.
QPolygonF hex(const QPointF& centre, double radius);
// The swell of a bursting knot: 1 at rest, 1.2 halfway.
double swell(double burst);
// The radius of the ring that spreads out of a bursting knot.
double burst_ring(double radius, double burst);
// The knot burst after `t` of its 0.75 s, cubic ease-out from 1 to 0.
double knot_burst(double t);
double pips_burst(double t);
QSizeF pips_size(int max_level);
QRectF pip_rect(int i, double height);

// One stroke of a glyph in glyph units (1/25 of the knot radius).
struct Stroke {
    enum Kind { LINE, CLOSED, FILLED, CIRCLE, DISC, ARC };
    Kind kind = LINE;
    QPolygonF points; // LINE, CLOSED, FILLED
    QPointF centre;   // CIRCLE, DISC, ARC
    double radius = 0;
    double from = 0, to = 0; // ARC, radians from the right, clockwise on screen
    double width = 2;
};
// The strokes of a skill key's glyph; three chevrons for keys without their own.
QList<Stroke> glyph(const QString& key);

} // namespace skill_tree_rules
