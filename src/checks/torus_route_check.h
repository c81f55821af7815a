#pragma once
// Scene root of checks/torus_route_check: in its first frame builds a galaxy view, gives its 2D
// map 10000 systems and compares the map's wrapped distances with the server's rule (a difference
// of more than half the map goes round the edge, exactly half does not). Ends with 0, or 1 when no
// map can be had.
#include "check_scene.h"

#include <QList>
#include <QString>

class GalaxyMap;

namespace torus_route_rules {
constexpr int SYSTEMS = 10000;

struct Case {
    int from, to, dx, dy;
};
// The cases and the cell distances the server expects.
const QList<Case>& cases();
// The map's cell distances between the two systems' cell centres, the short way round the torus.
QPair<int, int> client_steps(const GalaxyMap& map, int from, int to);
// The deviation lines, or the one agreement line.
QStringList report(const GalaxyMap& map);
} // namespace torus_route_rules

class TorusRouteCheck : public CheckScene {
    Q_OBJECT
public:
    static inline const QString CLASS_NAME = "TorusRouteCheck";
    explicit TorusRouteCheck(QWidget* parent = nullptr);

protected:
    void check_frame(int frame) override;
};
