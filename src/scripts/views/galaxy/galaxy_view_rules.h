#pragma once
// The galaxy place view's rules apart from its widgets: browsing system by system across
// galaxies, the system mode's two layouts (wide and narrow), the map column's margins within the
// stage frame and the list row of a position. Lengths in canvas units. Pure functions; any thread.
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>

namespace galaxy_view_rules {

constexpr double STRIP_HEIGHT = 118.0;
// Positions a system lists at most: systems hold up to 15, and no larger count from outside
// makes more rows than the 3D system view draws.
constexpr int MAX_POSITIONS = 27;

struct Place {
    int galaxy = 1;
    int system = 1;
};
// Where "<" (system − 1) and ">" (system + 1) lead: past the ends into the neighbouring galaxy,
// clamped to the first and last galaxy.
Place jump(int galaxy, int system, int max_galaxy, int max_system);

struct SystemLayout {
    bool wide = false;
    QRectF nav;     // navigation bar (its height is the bar's minimum height)
    QRectF list;    // the list panel
    QRectF strip;   // the orbit strip (under the bar when wide); empty without it
    QRectF area_3d; // the system-area target the 3D bridge follows
    QMarginsF list_margins;
    bool square_right = false;  // wide: the list's right corners are square
    bool square_bottom = false; // narrow: the list's bottom corners are square
};
// `frame` the stage frame (empty: the whole view); `strip_shown` when the orbit strip is shown
// (2D presentation).
SystemLayout system_layout(QSizeF view, QRectF frame, double nav_height, bool strip_shown);
// The map column's margins within the stage frame, in whole units (cut off).
QMarginsF map_margins(QSizeF view, QRectF frame);
// The list row of position p (rows from 0) with `row_offset` rows above position 1.
inline int row_of(int position, int row_offset) { return position - 1 + row_offset; }

} // namespace galaxy_view_rules
