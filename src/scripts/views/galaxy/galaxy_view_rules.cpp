/*
 * Computes where browsing leads and where the parts of the view go, from numbers and rectangles
 * alone. system_layout picks the wide or narrow arrangement from the view's proportions and fills
 * one SystemLayout, while map_margins serves the map column separately. Nothing is kept between
 * calls, so the order of calls is free.
 */
#include "galaxy_view_rules.h"

#include <algorithm>
#include <cmath>

namespace galaxy_view_rules {

// With 5 galaxies of 400 systems, 3:0 becomes 2:400 and 3:401 becomes 4:1.
Place jump(int galaxy, int system, int max_galaxy, int max_system) {
    if (system < 1) {
        system = max_system;
        galaxy = std::max(galaxy - 1, 1);
    } else if (system > max_system) {
        system = 1;
        galaxy = std::min(galaxy + 1, max_galaxy);
    }
    // std::clamp needs its lower bound not above the upper one, hence the inner max for a
    // max_galaxy below 1.
    return {std::clamp(galaxy, 1, std::max(max_galaxy, 1)), system};
}

SystemLayout system_layout(QSizeF view, QRectF frame, double nav_height, bool strip_shown) {
    SystemLayout out;
    const QRectF free = frame.width() > 0 && frame.height() > 0 ? frame : QRectF(QPointF(0, 0), view);
    const double vw = view.width(), vh = view.height();
    const double below = std::max(vh - free.bottom(), 0.0);
    const double right = std::max(vw - free.right(), 0.0);
    out.wide = vw > 1.15 * vh;
    if (out.wide) {
        const double split = free.left() + 0.56 * free.width();
        out.nav = QRectF(free.left() + 10, free.top() + 4, split - free.left() - 20, nav_height);
        out.list = QRectF(split, 0, vw - split, vh);
        out.list_margins = QMarginsF(10, free.top() + 6, right + 10, below + 10);
        out.square_right = true;
        // The wide layout leaves the 2D strip a place of its own under the navigation bar.
        if (strip_shown) out.strip = QRectF(out.nav.left(), out.nav.bottom() + 8, out.nav.width(), STRIP_HEIGHT);
        // Starting at 0 and reaching free.left() past the split puts the area's centre midway
        // between free.left() and the split, in the middle of the left column.
        out.area_3d = QRectF(0, 0, std::min(split + free.left(), vw), vh);
        return out;
    }
    out.nav = QRectF(free.left() + 10, free.top() + 4, free.width() - 20, nav_height);
    double top = free.top() + nav_height + 10;
    double list_top;
    if (strip_shown) {
        out.strip = QRectF(free.left() + 10, top, free.width() - 20, STRIP_HEIGHT);
        // The strip's 118 units plus a gap of 8.
        top += 126;
        list_top = top;
    } else {
        list_top = top + 0.46 * (free.bottom() - top);
    }
    out.list = QRectF(free.left(), list_top, free.width(), vh - list_top);
    out.list_margins = QMarginsF(10, 10, 10, below + 10);
    out.square_bottom = true;
    out.area_3d = QRectF(0, 0, vw, std::min(list_top + top, vh));
    return out;
}

QMarginsF map_margins(QSizeF view, QRectF frame) {
    const auto whole = [](double v) { return std::trunc(v); };
    // Truncated, not rounded: a frame starting at 12.7 gives a left margin of 22.
    return {whole(frame.left() + 10), whole(frame.top() + 4),
            whole(std::max(view.width() - frame.right(), 0.0) + 10),
            whole(std::max(view.height() - frame.bottom(), 0.0) + 2)};
}

} // namespace galaxy_view_rules
