/*
 * Measures routes with the galaxy map's own geometry and holds them against a fixed table.
 * Deviations show in the printed lines, not in the exit code.
 */
#include "torus_route_check.h"

#include "check_offline.h"
#include "console.h"
#include "galaxy_map.h"
#include "view_contract.h"
#include "view_registry.h"

#include <QJsonArray>
#include <QVBoxLayout>
#include <cmath>

namespace torus_route_rules {

// The expected steps fit a grid of 100 by 100 numbered row by row from 1. 1 to 9901 is row 0 to
// row 99, so one step over the edge; 1 to 5051 is 50 columns and 50 rows, exactly half.
const QList<Case>& cases() {
    static const QList<Case> list = {{1, 9901, 0, 1},     {1, 100, 1, 0},  {1, 2, 1, 0},
                                     {5000, 5100, 0, 1}, {1, 5051, 50, 50}, {50, 9950, 0, 1}};
    return list;
}

QPair<int, int> client_steps(const GalaxyMap& map, int from, int to) {
    // The wrapped difference is in map units; dividing by the cell size gives steps. Rounding
    // absorbs floating-point error, and abs() makes both directions equal, which matters at
    // exactly half.
    const QPointF d = map._torus_delta(map._cell_center(to) - map._cell_center(from));
    const double cell = map._cell();
    return {int(std::lround(std::abs(d.x()) / cell)), int(std::lround(std::abs(d.y()) / cell))};
}

QStringList report(const GalaxyMap& map) {
    QStringList lines;
    for (const Case& c : cases()) {
        const auto [dx, dy] = client_steps(map, c.from, c.to);
        if (dx == c.dx && dy == c.dy) continue;
        lines << QString("ABWEICHUNG %1 -> %2: Client dx=%3 dy=%4, Server dx=%5 dy=%6")
                     .arg(c.from)
                     .arg(c.to)
                     .arg(dx)
                     .arg(dy)
                     .arg(c.dx)
                     .arg(c.dy);
    }
    if (lines.isEmpty()) lines << "ROUTEN LAUFEN WIE BEIM SERVER UM DIE RAENDER";
    return lines;
}

} // namespace torus_route_rules

TorusRouteCheck::TorusRouteCheck(QWidget* parent) : CheckScene(parent) {
    // check_frame() adds the view through layout(), which would be null without this.
    new QVBoxLayout(this);
}

void TorusRouteCheck::check_frame(int frame) {
    if (frame != 1) return;
    check_offline();
    auto* view = ViewRegistry::create<GalaxyPlaceView>("scripts/views/galaxy_view");
    GalaxyMap* map = view ? view->map() : nullptr;
    if (!map) {
        // The view has not been put in the layout yet, so it is freed here; deleting null does
        // nothing.
        delete view;
        console_line("KARTE NICHT ERREICHBAR");
        finish(EXIT_FAILURE);
        return;
    }
    layout()->addWidget(view);
    map->set_data(torus_route_rules::SYSTEMS, QJsonArray(), 1);
    for (const QString& line : torus_route_rules::report(*map))
        console_line(line);
    finish(EXIT_SUCCESS);
}
