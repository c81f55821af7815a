#pragma once
// The slot placement tool's data and rules without a window: the editable copies of the base
// picture's tables, the layers, picking, moving, joining and parting pads, bend points, dark
// roads, the keys, zoom and pan, the info line and the copy text of each layer.
//
// Screen positions and lengths are canvas units of the tool's area; table coordinates are percent
// of the picture. Owned by the tool's window; main thread.
#include "base_tables.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace placement {

inline const QStringList LAYERS{"Gebäude", "Plätze", "Wege", "Lichter"};
enum Layer { BUILDINGS = 0, PADS = 1, ROADS = 2, LIGHTS = 3 };
inline const QList<int> MODEL_TIER_LEVELS{15, 30};
inline const QStringList MODEL_SUFFIXES{"", "_t2", "_t3"};
constexpr double PICK_RADIUS = 26.0;    // units
constexpr double SEGMENT_RADIUS = 24.0; // units
constexpr double ZOOM_STEP = 1.15;
constexpr double MIN_ZOOM = 1.0;
constexpr double MAX_ZOOM = 10.0;
constexpr double PAN_GESTURE = -14.0;
inline const QString HARBOR_KEY = "HAFEN";

struct SlotRow {
    QString key;
    double x = 0, y = 0;
    std::optional<double> scale; // 1.0 when absent
    double scale_or_one() const { return scale.value_or(1.0); }
};

struct Selection {
    enum Kind { NONE, SLOT, PAD, BEND } kind = NONE;
    int index = -1; // slot index, pad number or index in the road's bend points
    QString road;   // road key of a bend point
    bool operator==(const Selection&) const = default;
};

// Keys the tool handles, apart from Qt's key codes.
enum class Key { PLUS, MINUS, ZERO, L, LEFT, RIGHT, UP, DOWN, DELETE, OTHER };

class PlacementModel {
public:
    PlacementModel();

    // Editable data, starting from the base view's tables.
    QList<SlotRow> slot_rows;
    QList<QPointF> pads;
    QList<base_rules::Road> edges;
    QList<base_rules::RoadBends> vias; // in insertion order
    QStringList dark_edges;            // in insertion order
    double light_spacing;
    double size_start;
    double size_full;
    int size_level_cap;
    int preview_level = 1;

    // View state.
    int layer = BUILDINGS;
    Selection selection;
    bool dragging = false;
    std::optional<int> link_start;
    double zoom = 1.0;
    QPointF pan;
    QSizeF picture; // the background's size in its pixels; empty without one

    base_rules::RoadGraph graph() const;
    // A road's polyline in percent.
    QList<QPointF> polyline(const base_rules::Road& road) const;

    // Geometry for a tool area of `tool` units.
    QRectF picture_rect(QSizeF tool) const;
    QPointF to_screen(QPointF percent, QSizeF tool) const;
    QPointF to_percent(QPointF screen, QSizeF tool) const; // clamped to 0..100

    // The look suffix shown at a level: the first of the wanted tier and below whose picture exists.
    static int wanted_tier(int level);
    static QString look_name(const QString& suffix);
    QString preview_suffix(const QString& key, int level) const;
    // Edge and top-left of a slot's preview square, in units.
    QRectF preview_square(const SlotRow& slot, QSizeF tool) const;
    // Whether a building picture exists (the window answers from the resource tree).
    std::function<bool(const QString& key, const QString& suffix)> picture_exists;

    // Input.
    void set_layer(int index);
    void press(QPointF at, QSizeF tool);
    void drag(QPointF at, QSizeF tool);
    void release();
    // The message of a double-click (empty when it has none).
    QString double_click(QPointF at, QSizeF tool);
    // Whether the key was handled.
    bool key(Key key);
    void wheel(bool up, QPointF cursor, QSizeF tool);
    void magnify(double factor, QPointF cursor, QSizeF tool);
    void pan_gesture(QPointF delta);
    void pan_by(QPointF motion);

    QString info_line() const;
    // The addition for a selected slot on "Gebäude" (shown beside the selection line).
    QString slot_addition() const;
    QString export_text() const;

private:
    void zoom_about(double zoom, QPointF cursor, QSizeF tool);
    std::optional<int> nearest_pad(QPointF at, QSizeF tool) const;
    // The road (index in `edges`) and segment nearest to `at` within SEGMENT_RADIUS.
    std::optional<std::pair<int, int>> nearest_segment(QPointF at, QSizeF tool) const;
    base_rules::RoadBends* bends(const QString& road);
    std::optional<QPointF> selected_point() const;
    void set_selected_point(QPointF p);
};

} // namespace placement
