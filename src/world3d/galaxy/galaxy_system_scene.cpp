/*
 * Draws one solar system as scene nodes and moves them frame by frame. `build` makes the lasting
 * nodes and has to run first, since the other methods use its nodes and material maker. `prepare`
 * and `build_planets` then turn the stored call into planets, orbit lines, rings and fleets, with
 * the plain functions of galaxy_system working out the looks and places. A rebuild sets colours
 * and counts but no positions, so an `update` has to follow before the result is drawn.
 */
#include "galaxy_system_scene.h"

#include "galaxy_colors.h"

#include "instanced_mesh_node.h"
#include "mesh_node.h"
#include "point_light.h"
#include "primitives.h"
#include "standard_material.h"
#include "star_look.h"
#include "world_parts.h"

#include <QImage>
#include <algorithm>
#include <cmath>

using namespace galaxy_system;

namespace {
QVector3D toward_white(const QVector4D& c, float amount) {
    const QVector3D rgb = c.toVector3D();
    return rgb + (QVector3D(1, 1, 1) - rgb) * amount;
}

// Hidden at once because `deleteLater` waits for the event loop; without it the old node could
// still be drawn beside its replacement. Null is accepted, since a fleet built without ship parts
// has no ship node.
void free_node(Node3D* node) {
    if (!node) return;
    node->set_visible(false);
    node->deleteLater();
}

// The material goes on the node as an override, not on the mesh, so planets can share one sphere
// mesh and still look different.
MeshNode* mesh_node(MeshPtr mesh, Node3D* parent, MaterialPtr material) {
    auto* node = new MeshNode(std::move(mesh), parent);
    node->set_material_override(std::move(material));
    node->set_cast_shadow(GeometryNode::ShadowCasting::Off);
    return node;
}
} // namespace

// Keeps `ships` as a bare pointer that `build_planets` reads later, so the parts have to outlive
// the scene. Null is allowed and gives fleets without ship nodes.
void GalaxySystemScene::build(Node3D* parent, const MaterialMaker& make, TexturePtr noise_a,
                              TexturePtr noise_b, const ShipParts* ships) {
    _make = make;
    _noise_a = noise_a;
    _ships = ships;
    _root = new Node3D(parent);
    _root->set_name("System");
    _root->set_visible(false);

    _sun_mat = make("galaxy_sun", 0);
    _sun = mesh_node(Primitives::sphere(float(SUN_RADIUS), 48, 24), _root, _sun_mat);
    _sun->set_name("Sun");
    _corona_mat = make("galaxy_corona", 1);
    _corona = mesh_node(Primitives::quad(QVector2D(1, 1)), _root, _corona_mat);
    _corona->set_name("Corona");
    // The quad is one unit wide, so this scale is its width: six sun radii, or 30 units. `update`
    // multiplies the same base by the sun's display scale.
    _corona->set_scale(float(SUN_RADIUS * 6));
    _corona->set_extra_cull_margin(60);
    _disc_mat = make("galaxy_disc", -4);
    // Two units wide, so the scale that `_dim` sets equals the half side, and the disc grows with
    // the reach of the system.
    _disc = mesh_node(Primitives::plane(QVector2D(2, 2)), _root, _disc_mat);
    _disc->set_name("Disc");
    _disc->set_position(QVector3D(0, -0.6f, 0));
    for (const auto& m : {_sun_mat, _corona_mat})
        m->set_param("noise_tex", noise_b);
    _disc_mat->set_param("noise_tex", noise_a);

    _light = new PointLight(_root);
    _light->set_range(260);
    _light->set_attenuation(0.35f);
    _light->set_energy(3.2f);
    _light->set_shadow_enabled(false);

    auto haze_mat = make("galaxy_fog", -3);
    // The fog shader is shared with the map, where its mask comes from the revealed systems. A
    // system has no such mask, so a uniform black one fills the parameter.
    QImage black(4, 4, QImage::Format_Grayscale8);
    black.fill(0);
    TextureOptions o;
    o.mipmaps = false;
    o.wrap = TextureWrap::Clamp;
    haze_mat->set_param("mask", Texture::from_image(black, o));
    haze_mat->set_param("noise_tex", noise_a);
    haze_mat->set_param("map_size", QVector2D(900, 900));
    haze_mat->set_param("layer", 1.0f);
    haze_mat->set_param("density", 0.85f);
    haze_mat->set_param("fade", 1.0f);
    _haze = mesh_node(Primitives::plane(QVector2D(560, 560)), _root, haze_mat);
    _haze->set_name("Haze");
    _haze->set_position(QVector3D(0, -7, 0));
    _haze->set_visible(false);

    _planet_root = new Node3D(_root);
    _planet_root->set_name("Planets");
    auto marker_mat = make("galaxy_marker", 5);
    marker_mat->set_param("billboard", 1.0f);
    _markers = new InstancedMeshNode(_root);
    _markers->set_name("SystemMarkers");
    _markers->set_mesh(Primitives::plane(QVector2D(1, 1)));
    _markers->set_material_override(marker_mat);
    _markers->set_cast_shadow(GeometryNode::ShadowCasting::Off);
    _markers->set_use_colors(true);
    _markers->set_use_custom_data(true);
    // A fixed box for the whole marker buffer, so culling does not depend on instance transforms
    // that `update` rewrites every frame.
    _markers->set_custom_bounds(Aabb(QVector3D(-200, -50, -200), QVector3D(400, 100, 400)));
    _fleet_root = new Node3D(_root);
    _fleet_root->set_name("Fleets");

    // Spheres of radius 1, so a node's scale is directly the radius of the body or its air shell.
    _globe = Primitives::sphere(1, 40, 20);
    _shell = Primitives::sphere(1, 32, 16);
    _chunk = Primitives::sphere(0.5f, 5, 3);
}

bool GalaxySystemScene::haze_shown() const {
    return _haze && _haze->visible();
}

// Reads `_revealed` and `_positions`, so callers set both first; otherwise the brightness, disc
// size and haze would belong to the previous system.
void GalaxySystemScene::_dim() {
    const float d = dim();
    for (const auto& m : {_sun_mat, _corona_mat, _disc_mat})
        m->set_param("dim", d);
    const float r = float(reach(_positions));
    _disc->set_scale(QVector3D(r, 1, r));
    _disc_mat->set_param("radius", r);
    _haze->set_visible(!_revealed);
}

void GalaxySystemScene::prepare(int system, int galaxy) {
    _system = system;
    _sun_color = StarLook::color(system);
    for (const auto& m : {_sun_mat, _corona_mat, _disc_mat})
        m->set_param("sun_color", _sun_color.toVector3D());
    // Has to follow the new `_sun_color`, which `build_planets` also reads to tint the planets.
    _light->set_color(toward_white(_sun_color, 0.5f));
    clear();
    _positions = 0;
    _revealed = true;
    _dim();
    // The stored call may be for another system. The scene then stays empty, lit and without haze
    // until a matching call is stored and built.
    if (_cache.system == system) build_planets(galaxy, false);
}

void GalaxySystemScene::clear() {
    if (_planet_root)
        for (Node3D* child : _planet_root->child_nodes())
            free_node(child);
    // Ships hang under the fleet root, so freeing the planet root's children does not reach them.
    // They go before the list that holds their pointers is emptied.
    for (auto& f : _fleets)
        free_node(f.ship);
    _planets.clear();
    _fleets.clear();
    // The ring lists are emptied together with the planets, because `update` looks up a planet for
    // each listed ring with `at`, which throws on a missing key.
    _rings.clear();
    _ring_list.clear();
    _ring_pos.clear();
    _selected = 0;
    if (_markers) _markers->set_instance_count(0);
}

void GalaxySystemScene::build_planets(int galaxy, bool grown) {
    // `clear` resets the selection, so it is saved here and restored at the end if that position
    // still has a planet.
    const int keep = _selected;
    clear();
    _revealed = _cache.revealed;
    const Slots read = read_slots(_cache.slot_records, _cache.positions);
    _positions = read.positions;
    _dim();
    const QVector3D tint = toward_white(_sun_color, 0.55f);
    auto debris_mat = std::make_shared<StandardMaterial>();
    debris_mat->set_vertex_color_albedo(true);
    debris_mat->set_roughness(0.7f);
    debris_mat->set_metallic(0.3f);
    debris_mat->set_emission_enabled(true);
    debris_mat->set_emission(QVector3D(0.95f, 0.62f, 0.2f));
    debris_mat->set_emission_energy(0.5f);

    // Positions without a record get a planet too; `body_for` then works from an empty slot
    // object.
    for (int p = 1; p <= _positions; ++p) {
        Planet planet;
        const auto found = read.by_position.find(p);
        if (found != read.by_position.end()) planet.slot = found->second;
        planet.body = body_for(_system, galaxy, p, planet.slot, _revealed);
        const Body& b = planet.body;

        planet.mat = _make("galaxy_planet", 0);
        ShaderMaterial& m = *planet.mat;
        m.set_param("noise_tex", _noise_a);
        m.set_param("kind", float(b.kind));
        m.set_param("seed", b.seed);
        m.set_param("sun_color", tint);
        m.set_param("col_low", b.col_low);
        m.set_param("col_mid", b.col_mid);
        m.set_param("col_high", b.col_high);
        m.set_param("col_glow", b.col_glow);
        m.set_param("col_atmo", b.col_atmo);
        m.set_param("atmo", b.atmo);
        m.set_param("bump", b.bump);
        if (b.sea) {
            m.set_param("sea_level", b.sea_level);
            m.set_param("col_water", b.col_water);
            m.set_param("clouds", b.clouds);
            m.set_param("caps", b.caps);
        }
        if (b.city) {
            m.set_param("city", 1.0f);
            m.set_param("col_city", b.col_city);
        }

        // Three nested nodes keep the motions apart: the holder carries orbit position and display
        // scale, the tilt node a fixed lean, and the spin node the turning. Spinning a tilted node
        // directly about the parent's axis would make the lean swing round.
        planet.holder = new Node3D(_planet_root);
        planet.holder->set_name(QString("Planet%1").arg(p));
        auto* tilt = new Node3D(planet.holder);
        // The tilts are kept in radians, while Qt's Euler angles are in degrees.
        tilt->set_rotation(QQuaternion::fromEulerAngles(float(qRadiansToDegrees(b.tilt_x)), 0,
                                                        float(qRadiansToDegrees(b.tilt_z))));
        planet.spin = mesh_node(_globe, tilt, planet.mat);
        planet.spin->set_scale(float(b.radius));
        planet.spin->rotate(QVector3D(0, 1, 0), float(b.turn));
        if (b.atmosphere) {
            auto atmo = _make("galaxy_atmo", 2);
            atmo->set_param("color", b.col_atmo);
            atmo->set_param("strength", float(b.atmo_strength));
            // The shell hangs from the holder, so it follows the planet's place and scale but not
            // its lean or spin.
            mesh_node(_shell, planet.holder, atmo)->set_scale(float(b.radius * 1.1));
        }
        if (b.debris) {
            // The key joins system and position so that neighbouring planets get different ones:
            // system 3, position 4 gives 3 * 16 + 4 = 52.
            const DebrisField field = debris_field(b.radius, _system * 16 + p);
            auto* node = new InstancedMeshNode(planet.holder);
            node->set_mesh(_chunk);
            node->set_material_override(debris_mat);
            node->set_cast_shadow(GeometryNode::ShadowCasting::Off);
            node->set_use_colors(true);
            node->set_instance_count(int(field.chunks.size()));
            for (size_t i = 0; i < field.chunks.size(); ++i) {
                node->set_instance_transform(int(i), field.chunks[i].transform);
                node->set_instance_color(int(i), field.chunks[i].color);
            }
            node->set_rotation(QQuaternion::fromEulerAngles(float(qRadiansToDegrees(field.tilt_x)), 0,
                                                            float(qRadiansToDegrees(field.tilt_z))));
            planet.debris = node;
        }
        auto strip = std::make_shared<Mesh>();
        strip->add_surface(orbit_strip(b.orbit));
        planet.ring_mat = _make("galaxy_orbit", -2);
        planet.ring_mat->set_param("color", b.orbit_color);
        planet.ring_mat->set_param("strength", b.orbit_strength);
        planet.ring_mat->set_param("dashed", b.dashed ? 1.0f : 0.0f);
        // Parented to the planet root instead of the holder, so the line stays centred on the sun
        // while the planet moves along it. `clear` still frees it as a child of that root.
        auto* orbit = mesh_node(strip, _planet_root, planet.ring_mat);
        orbit->set_extra_cull_margin(4);
        for (const Ring& r : b.rings)
            _rings.emplace_back(p, r);
        // `b` refers into `planet`, so nothing after this move may read it.
        _planets.emplace(p, std::move(planet));
    }
    // `system_fleets` takes a map of bodies, so the lambda copies them out of the planets. It
    // keeps fleets bound for a drawn position, which lets `update` look up the target planet
    // without a check.
    for (const Fleet& f : system_fleets(
             _cache.fleets, _system,
             [this] {
                 std::map<int, Body> bodies;
                 for (const auto& [p, planet] : _planets)
                     bodies.emplace(p, planet.body);
                 return bodies;
             }(),
             _positions)) {
        ShownFleet shown;
        shown.fleet = f;
        if (_ships) shown.ship = make_ship(f.color, _fleet_root, *_ships);
        _fleets.push_back(shown);
    }
    _grow = grown ? 1.0 : 0.0;
    _selected = _planets.count(keep) ? keep : 0;
    _refresh_markers();
}

void GalaxySystemScene::select(int position) {
    _selected = position;
    _refresh_markers();
}

// Flattens the rings into two parallel lists in which index i is marker instance i, with the
// selection ring last. `select` accepts positions without a planet, so the check here keeps those
// out. Transforms are left to `update`.
void GalaxySystemScene::_refresh_markers() {
    _ring_list.clear();
    _ring_pos.clear();
    for (const auto& [p, r] : _rings) {
        _ring_pos.push_back(p);
        _ring_list.push_back(r);
    }
    if (_selected > 0 && _planets.count(_selected)) {
        _ring_pos.push_back(_selected);
        _ring_list.push_back({6, 4.3f, QVector4D(galaxy_colors::COL_FOCUS, 1.5f)});
    }
    const int n = int(_ring_list.size());
    _markers->set_instance_count(n);
    for (int i = 0; i < n; ++i) {
        _markers->set_instance_color(i, _ring_list[size_t(i)].color);
        _markers->set_instance_custom(i, QVector4D(float(_ring_list[size_t(i)].kind), 0, 0, 0));
    }
}

int GalaxySystemScene::marker_count() const {
    return _markers ? _markers->instance_count() : 0;
}

void GalaxySystemScene::update(double dt, double d, double now) {
    _clock += dt;
    // The pop-in runs for 0.9 seconds of frame time. With the formula of `pop_in`, position 1
    // starts to grow almost at once, while position 15 starts at about 0.55 and is full just at 1.
    _grow = std::min(_grow + dt / 0.9, 1.0);
    const double disp = display_scale(d);
    // The sun follows only 40 % of the planets' enlargement: a display scale of 2 makes it 1.4
    // times its size.
    const float sun_scale = float(1 + (disp - 1) * 0.4);
    _sun->set_scale(sun_scale);
    _corona->set_scale(sun_scale * float(SUN_RADIUS * 6));
    constexpr double TAU = 2 * 3.14159265358979323846;
    for (auto& [p, planet] : _planets) {
        const Body& b = planet.body;
        const double angle = b.angle0 + b.speed * _clock;
        const QVector3D centre = centre_at(b, _clock);
        const double pop = pop_in(_grow, p);
        planet.holder->set_position(centre);
        // The floor keeps the scale above zero before a planet's pop-in begins, since a zero scale
        // has no inverse transform.
        planet.holder->set_scale(float(std::max(disp * pop, 0.001)));
        planet.spin->rotate(QVector3D(0, 1, 0), float(dt * b.spin_speed));
        if (planet.debris) planet.debris->rotate_object_local(QVector3D(0, 1, 0), float(dt * 0.12));
        // Gives the planet's place along the orbit strip as 0 to 1. `fmod` keeps the sign, so an
        // orbit running backwards needs the correction: -0.25 becomes 0.75.
        double frac = std::fmod(angle / TAU, 1.0);
        if (frac < 0) frac += 1;
        planet.ring_mat->set_param("planet_frac", float(frac));
        planet.ring_mat->set_param("fade", float(std::clamp(_grow * 2, 0.0, 1.0)));
        planet.ring_mat->set_param("strength", b.orbit_strength * (p == _selected ? 1.6f : 1.0f));
        // Stored for the rings and docks below, and for the world's picking and camera following.
        planet.world = centre;
        planet.disp = disp * pop;
    }
    // Has to come after the planet loop, or the rings would trail their planets by a frame.
    for (size_t i = 0; i < _ring_list.size(); ++i) {
        const Planet& planet = _planets.at(_ring_pos[i]);
        QMatrix4x4 t;
        t.translate(planet.world);
        t.scale(float(planet.body.radius * planet.disp * _ring_list[i].size));
        _markers->set_instance_transform(int(i), t);
    }
    const float ship_scale = float(std::clamp(d * 0.016, 0.5, 3.4));
    for (ShownFleet& f : _fleets) {
        const Planet& planet = _planets.at(f.fleet.pos);
        const double progress = galaxy_routes::progress_at(f.fleet.flight, now);
        f.rest = f.fleet.flight.t1 - now;
        // The dock floats 1.6 displayed radii above the planet's centre, so it moves and grows
        // with the planet.
        const QVector3D dock = planet.world + QVector3D(0, float(planet.body.radius * planet.disp * 1.6), 0);
        f.world = fleet_point(f.fleet, dock, progress);
        const QVector3D from = f.fleet.flight.returning ? dock : f.fleet.edge;
        const QVector3D to = f.fleet.flight.returning ? f.fleet.edge : dock;
        // Start and end are swapped on the way back so the ship faces its motion. When they nearly
        // coincide there is no usable heading, and a zero vector is passed.
        const QVector3D dir = (to - from).length() > 0.01f ? (to - from).normalized() : QVector3D();
        if (f.ship) f.ship->set_transform(world_parts::facing(f.world, dir, ship_scale));
    }
}
