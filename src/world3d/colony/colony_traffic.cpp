/*
 * Moves three independent kinds of traffic, all advanced by `step`. `set_levels` compares the
 * wanted flows with the running haulers and adds or removes only the difference; a hauler then
 * cycles through loading, driving, unloading and driving back. `set_fleet` rebuilds the circling
 * ships when their shown list changes. The shuttle runs a timed state machine around a landing
 * mark that it looks up in the world itself. `setup` has to come before `set_levels`, because new
 * haulers plan their routes on the road graph it builds.
 */
#include "colony_traffic.h"

#include "colony_layout.h"
#include "colony_slot_content.h"
#include "colony_world.h"

#include "asset_materials.h"
#include "far_swap.h"
#include "kit_random.h"
#include "mesh_node.h"
#include "model_life.h"
#include "primitives.h"
#include "seeded_random.h"

#include <QQuaternion>
#include <QtMath>
#include <cmath>

namespace {
// Seconds into a stop at which the cargo changes; it must stay below WAIT (2.8), or the hauler
// drives off before the swap.
constexpr double CARGO_SWAP = 1.4;
constexpr double APPROACH_S = 8.0, TOUCH_DOWN_S = 2.6, STANDING_S = 9.0, LIFT_OFF_S = 2.6, DEPARTURE_S = 7.0;

// Eases from 0 at a to 1 at b with no slope at either end, so motion starts and stops softly; a
// and b must differ.
double smoothstep(double a, double b, double x) {
    const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

QQuaternion about_up(double radians) {
    return QQuaternion::fromAxisAndAngle(0, 1, 0, float(qRadiansToDegrees(radians)));
}
} // namespace

// Columns are source, target, cargo and fallback target. The cargo word must equal what follows
// "cargo_" in a node name of the hauler model, or nothing is shown on the bed.
const std::array<ColonyTraffic::Flow, 14> ColonyTraffic::FLOWS{{
    {"metal_mine", "metal_storage", "ore", "shipyard"},
    {"crystal_mine", "crystal_storage", "crystal", "shipyard"},
    {"deuterium_synth", "deuterium_tank", "tank", "shipyard"},
    {"recycling_plant", "metal_storage", "ore", ""},
    {"metal_storage", "shipyard", "crate", ""},
    {"metal_storage", "robotics_factory", "crate", ""},
    {"metal_storage", "industrial_complex", "ore", ""},
    {"crystal_storage", "research_lab", "crystal", ""},
    {"crystal_storage", "nanite_factory", "crystal", ""},
    {"crystal_storage", "shipyard", "crystal", ""},
    {"deuterium_tank", "shipyard", "tank", ""},
    {"deuterium_tank", "trade_office", "tank", ""},
    {"industrial_complex", "trade_office", "crate", ""},
    {"robotics_factory", "university", "crate", ""},
}};

// The order is a priority: when FLEET_MAX places are filled, later types are not shown.
const QStringList ColonyTraffic::FLEET_ORDER{
    "mothership",    "destroyer",   "battleship",   "battlecruiser", "carrier",          "bomber",
    "cruiser",       "mega_recycler", "heavy_cargo", "colony_ship",  "recycler",         "large_cargo",
    "heavy_fighter", "light_fighter", "small_cargo", "storm_drone",  "long_range_probe", "espionage_probe"};

ColonyTraffic::ColonyTraffic(Node3D* parent) : Node3D(parent) {
    set_name("Traffic");
}

void ColonyTraffic::setup(ColonyWorld* world) {
    _world = world;
    _graph = ColonyRoutes::road_graph(ColonyRoutes::Layout::colony());
}

double ColonyTraffic::_height(QVector2D p) const {
    return _world ? _world->height_at(p) : 0.0;
}

// A flow needs a built source. If its target is not built it goes to `alt`: a metal_mine and a
// shipyard without metal_storage give "metal_mine>shipyard". Once the storage is built the key
// becomes "metal_mine>metal_storage", so `set_levels` replaces that hauler.
std::map<QString, ColonyTraffic::Flow> ColonyTraffic::wanted_flows(const QHash<QString, int>& levels) {
    std::map<QString, Flow> wanted;
    for (const Flow& flow : FLOWS) {
        if (levels.value(flow.from, 0) <= 0) continue;
        Flow f = flow;
        if (levels.value(flow.to, 0) <= 0) {
            if (!*flow.alt || levels.value(flow.alt, 0) <= 0) continue;
            f.to = flow.alt;
        }
        wanted.emplace(QStringLiteral("%1>%2").arg(f.from, f.to), f);
    }
    return wanted;
}

// Haulers whose key is still wanted keep their place, state and cargo, so repeated calls with the
// same levels disturb nothing.
void ColonyTraffic::set_levels(const QHash<QString, int>& levels) {
    const std::map<QString, Flow> wanted = wanted_flows(levels);
    for (auto it = _haulers.begin(); it != _haulers.end();) {
        if (wanted.count(it->first)) {
            ++it;
            continue;
        }
        // deleteLater leaves the node alive until the event loop runs, so it is still valid to
        // hide here and vanishes at once.
        it->second.vehicle.node->deleteLater();
        it->second.vehicle.node->set_visible(false);
        it = _haulers.erase(it);
    }
    for (const auto& [key, flow] : wanted)
        if (!_haulers.count(key)) _make_hauler(key, flow);
}

void ColonyTraffic::_make_hauler(const QString& key, const Flow& flow) {
    Hauler h;
    h.cargo = flow.cargo;
    Node3D* node = nullptr;
    if (ModelScenePtr scene = AssetMaterials::model_scene("hauler")) node = scene->instantiate();
    if (node) {
        AssetMaterials::apply(node);
        // Collects wheels and cargo from the model by name prefix; mid(6) cuts "cargo_", so
        // "cargo_ore" is stored under "ore". All cargo starts hidden until the first loading swap.
        node->visit([&h](Node3D* n) {
            if (n->name().startsWith(QLatin1String("wheel_"))) h.vehicle.wheels.push_back(n);
            if (n->name().startsWith(QLatin1String("cargo_"))) {
                h.cargo_nodes.insert(n->name().mid(6), n);
                n->set_visible(false);
            }
        });
    } else {
        node = new Node3D();
        auto* box = new MeshNode(Primitives::box(QVector3D(1.1f, 0.7f, 2.6f)), node);
        box->set_position(QVector3D(0, 0.5f, 0));
        box->set_material_override(AssetMaterials::get_material("hazard"));
    }
    node->set_name(QStringLiteral("Hauler_") + key);
    node->set_scale(float(VEHICLE_SCALE));
    add_child(node);
    h.vehicle.node = node;
    const int from = Colony::slot_index(flow.from), to = Colony::slot_index(flow.to);
    const ColonyRoutes::Layout& layout = ColonyRoutes::Layout::colony();
    h.there = ColonyRoutes::route_between(layout, _graph, from, to);
    h.back = ColonyRoutes::route_between(layout, _graph, to, from);
    // A random start within the first loading stop keeps haulers created together from moving in
    // step.
    h.t = kit_random().u(0.0, WAIT);
    ColonyRoutes::place(h.vehicle, h.there, 0.0, HAULER.turn_rate, 0.0, [this](QVector2D p) { return _height(p); });
    _haulers.emplace(key, std::move(h));
}

// The state arithmetic relies on the enum order LOADING 0, THERE 1, UNLOADING 2, BACK 3. A stop
// ends with +1 and resets the distance `s` for the next route; a finished drive wraps modulo 4, so
// BACK returns to LOADING.
void ColonyTraffic::_step_hauler(Hauler& h, double dt) {
    if (h.state == LOADING || h.state == UNLOADING) {
        h.t += dt;
        if (h.t > CARGO_SWAP)
            for (auto it = h.cargo_nodes.begin(); it != h.cargo_nodes.end(); ++it)
                it.value()->set_visible(h.state == LOADING && it.key() == h.cargo);
        if (h.t >= WAIT) {
            h.state += 1;
            h.vehicle.s = 0.0;
        }
        return;
    }
    const ColonyRoutes::Route& route = h.state == THERE ? h.there : h.back;
    if (ColonyRoutes::drive(h.vehicle, route, HAULER, dt, [this](QVector2D p) { return _height(p); })) {
        h.state = (h.state + 1) % 4;
        h.t = 0.0;
    }
}

QStringList ColonyTraffic::fleet_list(const QHash<QString, int>& counts,
                                      const std::function<bool(const QString&)>& has_model) {
    QStringList list;
    for (const QString& key : FLEET_ORDER) {
        const int count = counts.value(key, 0);
        if (count <= 0 || !has_model(key)) continue;
        // 9 ships show one model, 10 show two and 250 show three.
        const int copies = 1 + (count >= 10) + (count >= 100);
        for (int i = 0; i < copies && list.size() < FLEET_MAX; ++i)
            list.push_back(key);
    }
    return list;
}

void ColonyTraffic::set_fleet(const QHash<QString, int>& counts) {
    const QStringList list = fleet_list(counts, ColonySlotContent::has_model);
    const QString stamp = list.join(',');
    // Compares what is shown, not the counts: going from 12 to 50 ships of a type keeps two copies
    // and leaves the fleet flying undisturbed.
    if (stamp == _fleet_stamp) return;
    _fleet_stamp = stamp;
    for (const Ship& ship : _fleet) {
        ship.node->set_visible(false);
        ship.node->deleteLater();
    }
    _fleet.clear();
    // The fixed seed gives the same list the same orbits each time. The draws are taken in
    // sequence, so adding or reordering one shifts the values of all that follow.
    SeededRandom random(FLEET_SEED);
    const int n = int(list.size());
    for (int i = 0; i < n; ++i) {
        Ship ship;
        ship.node = FarSwap::create(list[i]);
        ship.node->set_scale(float(FLEET_SCALE));
        add_child(ship.node);
        ship.radius = 78.0 + 8.0 * (i % 4) + random.u(-3.0, 3.0);
        ship.height = 27.0 + 5.5 * (i % 3) + random.u(0.0, 3.0);
        ship.angle = 2.0 * M_PI * i / n + random.u(-0.2, 0.2);
        ship.speed = random.u(0.016, 0.03);
        _fleet.push_back(ship);
    }
    // A zero step puts the new ships on their orbits before the next frame.
    _step_fleet(0.0);
}

void ColonyTraffic::_step_fleet(double dt) {
    // A slight bank applied in the ship's own axes before the yaw, which lowers the side facing
    // the centre of the circle.
    static const QQuaternion roll = QQuaternion::fromAxisAndAngle(0, 0, 1, float(qRadiansToDegrees(-0.08)));
    for (Ship& ship : _fleet) {
        ship.angle += ship.speed * dt;
        const double a = ship.angle;
        ship.node->set_position(QVector3D(float(std::cos(a) * ship.radius), float(ship.height + std::sin(3.0 * a) * 0.6),
                                          float(std::sin(a) * ship.radius)));
        // Points the model's -Z axis along the path: at angle 0 the ship is at +X and moves toward
        // +Z, which is a half turn.
        ship.node->set_rotation(about_up(M_PI - a) * roll);
    }
}

bool ColonyTraffic::_make_shuttle() {
    if (_shuttle) return true;
    if (_shuttle_tried) return false;
    _shuttle_tried = true; // a missing model is not looked for again
    ModelScenePtr scene = AssetMaterials::model_scene(AIR_SHIP);
    Node3D* model = scene ? scene->instantiate() : nullptr;
    if (!model) return false;
    AssetMaterials::apply(model);
    // Measured before scaling, so the factor brings the model's Z length to AIR_LENGTH; a model
    // without length keeps scale 1.
    const double length = ModelLife::_bounds(model).size().z();
    _shuttle_scale = length > 0 ? float(AIR_LENGTH / length) : 1.0f;
    model->set_name("Shuttle");
    model->set_scale(_shuttle_scale);
    model->set_visible(false);
    add_child(model);
    _shuttle = model;
    return true;
}

// `_timer` has two meanings. Without a mark it counts down to the next search of the world; with
// one it counts up through the current flight state. `_mark` is a QPointer, so it turns null when
// the marked node is deleted, and the shuttle then hides and the search resumes.
void ColonyTraffic::_step_shuttle(double dt) {
    if (!_mark) {
        if (_shuttle) _shuttle->set_visible(false);
        _timer -= dt;
        if (_timer > 0.0) return;
        if (_world)
            _world->visit([this](Node3D* n) {
                if (!_mark && n->name() == QLatin1String("mount_landing")) _mark = n;
            });
        _flight = WAITING;
        _timer = kit_random().u(4.0, 9.0);
        return;
    }
    if (!_make_shuttle()) return;
    const QMatrix4x4 at = _mark->world_transform();
    const QVector3D pad = at.column(3).toVector3D();
    // The pad's -Z axis flattened to the ground, so a tilted mark still gives a level course.
    QVector3D fwd = -at.column(2).toVector3D();
    fwd.setY(0);
    fwd.normalize();
    const QVector3D up(0, 1, 0);
    _timer += dt;
    // A state that has run its time hands over first, so the shuttle stands where the new one starts.
    const double durations[] = {0.0, APPROACH_S, TOUCH_DOWN_S, STANDING_S, LIFT_OFF_S, DEPARTURE_S};
    // The array is indexed by the Flight enum and must follow its order. WAITING has limit 0, so
    // the negative timer set after a departure is a pause of 14 to 30 seconds before the next
    // approach.
    if (_timer >= durations[_flight]) {
        const bool departed = _flight == DEPARTURE;
        _flight = departed ? WAITING : _flight + 1;
        _timer = departed ? -kit_random().u(14.0, 30.0) : 0.0;
    }
    const double t = _timer;
    QVector3D p = pad;
    switch (_flight) {
    case APPROACH: {
        // Starts 130 behind the pad and 56 above it, and ends 4 above it, where TOUCH_DOWN begins.
        const double k = smoothstep(0, APPROACH_S, t);
        p += -fwd * float(130.0 * (1 - k) * (1 - k)) + up * float(4.0 + 52.0 * std::pow(1 - k, 1.5));
        break;
    }
    case TOUCH_DOWN:
        p += up * float(4.0 * (1.0 - smoothstep(0, TOUCH_DOWN_S, t)));
        break;
    case LIFT_OFF:
        p += up * float(5.0 * smoothstep(0, LIFT_OFF_S, t));
        break;
    case DEPARTURE:
        // Begins at the 5 units where LIFT_OFF ends and accelerates; after 7 seconds it is about
        // 83 up and 108 forward, then hidden. Changing a start or end height in one state needs
        // the same change in its neighbour, or the shuttle jumps.
        p += up * float(5.0 + 1.6 * t * t) + fwd * float(2.2 * t * t);
        break;
    default:
        break;
    }
    const bool flying = _flight != WAITING;
    _shuttle->set_visible(flying);
    if (!flying) return;
    _shuttle->set_position(p);
    _shuttle->set_rotation(about_up(ColonyRoutes::heading_along(QVector2D(fwd.x(), fwd.z()))));
}

void ColonyTraffic::step(double dt) {
    for (auto& [key, hauler] : _haulers)
        _step_hauler(hauler, dt);
    _step_fleet(dt);
    _step_shuttle(dt);
}
