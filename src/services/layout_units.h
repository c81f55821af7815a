#pragma once
// Layout units of the interface. Every size the screens give is in canvas units; Qt lays out in
// logical pixels (points here), and one canvas unit is `unit_points` points: the design size of
// 520 x 900 units fitted into the window, between 0.72 and 1.0 points. Pure functions; any thread.
#include <QMargins>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>

namespace layout_units {

constexpr double UNIT_MIN = 0.72;
constexpr double UNIT_MAX = 1.0;
constexpr double DESIGN_WIDTH = 520.0;
constexpr double DESIGN_HEIGHT = 900.0;
constexpr double TAP_POINTS = 44.0;
constexpr double EDGE_POINTS = 16.0;

// Size of one canvas unit in points for a window of `window_points`.
double unit_points(QSizeF window_points);
// Canvas units that `points` points span.
double pt(double points, double unit);
// Minimum tap size and edge margin in canvas units, rounded up to whole units.
double tap(double unit);
double edge(double unit);
// Canvas size of a window of `window_pixels`; an empty size for an empty window.
QSize canvas_size(QSize window_pixels, double unit, double pixels_per_point);

struct Insets {
    int top = 0, left = 0, right = 0, bottom = 0;
    bool operator==(const Insets&) const = default;
};

struct InsetInput {
    double unit = 1.0; // canvas unit in points
    double pixels_per_point = 1.0;
    QMargins safe_area_points; // the window's edges the display's safe area leaves out
    QString raender;           // value of --raender= ("top,left,right,bottom" in pixels)
    bool ios = false;
};
// Safe-area insets in canvas units.
Insets safe_insets(const InsetInput& in);

// Side of the tab bar: the value of `leiste` when given, else by the window's shape in points.
QString bar_side(QSizeF window_points, const std::optional<QString>& leiste);

} // namespace layout_units
