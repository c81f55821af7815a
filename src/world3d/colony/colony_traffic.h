#pragma once
// The colony's traffic: cargo haulers on the roads, one for each production flow between built
// buildings; the parked fleet circling high above, a few far-swapped ship models for the fleet's
// types; and a cargo shuttle that now and then lands on the first `mount_landing` mark of the
// world, stands, and leaves again. The world makes one layer as its child, calls `setup` once,
// hands it the levels on every state change and the planet's ship counts, and steps it every
// frame (so all motion stops while the world does not update).
//
// Owns its haulers, ships and shuttle (child nodes). Main thread.
#include "colony_routes.h"

#include "node_3d.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <map>

class ColonyWorld;
class FarSwap;

class ColonyTraffic : public Node3D {
    Q_OBJECT
public:
    static constexpr double SPEED = 4.4;
    static constexpr double WAIT = 2.8;
    static constexpr double WHEEL_RADIUS = 0.29;
    static constexpr double VEHICLE_SCALE = 1.15;
    static inline const QString AIR_SHIP = QStringLiteral("small_cargo");
    static constexpr double AIR_LENGTH = 4.5;
    static constexpr int FLEET_MAX = 8;
    static constexpr double FLEET_SCALE = 0.6;
    static constexpr quint64 FLEET_SEED = 2026;
    static constexpr double FIRST_FLIGHT = 6.0;
    static constexpr ColonyRoutes::Driver HAULER{2.5, 0.25, SPEED, 7.0, WHEEL_RADIUS, VEHICLE_SCALE};

    struct Flow {
        const char* from;
        const char* to;
        const char* cargo;
        const char* alt; // empty: none
    };
    static const std::array<Flow, 14> FLOWS;
    static const QStringList FLEET_ORDER;

    enum HaulerState { LOADING, THERE, UNLOADING, BACK };
    struct Hauler {
        ColonyRoutes::Vehicle vehicle;
        QHash<QString, Node3D*> cargo_nodes;
        QString cargo;
        ColonyRoutes::Route there, back;
        int state = LOADING;
        double t = 0.0;
    };
    struct Ship {
        FarSwap* node = nullptr;
        double radius = 0, height = 0, angle = 0, speed = 0;
    };
    // Flight states of the shuttle.
    enum Flight { WAITING, APPROACH, TOUCH_DOWN, STANDING, LIFT_OFF, DEPARTURE };

    explicit ColonyTraffic(Node3D* parent = nullptr);

    void setup(ColonyWorld* world);
    void set_levels(const QHash<QString, int>& levels);
    void set_fleet(const QHash<QString, int>& counts);
    void step(double dt);

    // The wanted haulers by levels: "from>to" → flow (with the target it drives to).
    static std::map<QString, Flow> wanted_flows(const QHash<QString, int>& levels);
    // The fleet's shown keys: ship types in fleet order, 1 to 3 copies by count, at most
    // FLEET_MAX; keys without a model take no place.
    static QStringList fleet_list(const QHash<QString, int>& counts,
                                  const std::function<bool(const QString&)>& has_model);

    // The state, for tests and the world's summary.
    const std::map<QString, Hauler>& haulers() const { return _haulers; }
    const std::vector<Ship>& fleet() const { return _fleet; }
    const QString& fleet_stamp() const { return _fleet_stamp; }
    Node3D* shuttle() const { return _shuttle; }
    Node3D* landing_mark() const { return _mark; }
    int flight() const { return _flight; }
    double flight_timer() const { return _timer; }

private:
    void _make_hauler(const QString& key, const Flow& flow);
    void _step_hauler(Hauler& h, double dt);
    void _step_fleet(double dt);
    void _step_shuttle(double dt);
    bool _make_shuttle();
    double _height(QVector2D p) const;

    ColonyWorld* _world = nullptr;
    ColonyRoutes::Graph _graph;
    std::map<QString, Hauler> _haulers;
    std::vector<Ship> _fleet;
    QString _fleet_stamp;
    Node3D* _shuttle = nullptr;
    bool _shuttle_tried = false;
    float _shuttle_scale = 1.0f;
    QPointer<Node3D> _mark;
    int _flight = WAITING;
    double _timer = FIRST_FLIGHT;
};
