/*
 * Runs the galaxy view, in which a star map and a single system share one camera rig and `_mode`
 * tells which of them is shown. Setters store incoming data and mark it stale; `step` then
 * rebuilds what is stale, advances the transition or the rig, updates the shown mode and syncs the
 * camera last. The nodes are made when the world first enters the tree, so data may arrive before
 * they exist. A transition locks the rig, swaps the two scenes at its cut and unlocks the rig at
 * its end.
 */
#include "galaxy_world.h"

#include "galaxy_colors.h"
#include "galaxy_standalone.h"

#include "camera_3d.h"
#include "game_state.h"
#include "instanced_mesh_node.h"
#include "json_read.h"
#include "mesh_node.h"
#include "primitives.h"
#include "seeded_random.h"
#include "sky.h"
#include "star_look.h"
#include "user_args.h"
#include "viewport.h"
#include "wall_clock.h"
#include "world_parts.h"

#include <QElapsedTimer>
#include <QLineF>
#include <QNativeGestureEvent>
#include <QTouchEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

using namespace galaxy_colors;

namespace {
constexpr int MOTES = 1400;
constexpr double FOG_FADE_SECONDS = 0.7;
// In pixels: a touch that strays this far from its press point counts as a drag and no longer as a
// tap.
constexpr double TAP_SLOP = 12.0;

// Counts from the first call, so only differences between results mean anything. It is separate
// from `WallClock`, which times the fleets, so changing the system time does not disturb camera
// motion.
double monotonic_seconds() {
    static QElapsedTimer clock;
    if (!clock.isValid()) clock.start();
    return double(clock.nsecsElapsed()) / 1e9;
}

double smoothstep(double a, double b, double x) {
    const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Clamped because a repeating mask would let the opposite edge of the map bleed in at the border.
TexturePtr mask_texture(const QImage& mask) {
    TextureOptions o;
    o.mipmaps = false;
    o.wrap = TextureWrap::Clamp;
    return Texture::from_image(mask, o);
}
} // namespace

GalaxyWorld::GalaxyWorld(Node3D* parent) : Node3D(parent), _rig(monotonic_seconds) {
    set_name("GalaxyWorld");
    // Building waits for the tree and happens once: the camera test keeps a node that leaves and
    // re-enters the tree from being built twice.
    connect(this, &Node3D::entered_tree, this, [this] {
        if (!_camera) _construct();
    });
}

GalaxyWorld::~GalaxyWorld() = default;

// If the shader cannot be loaded, a plain magenta material takes its place. Callers use the result
// without a null test, and the colour makes the failure visible.
ShaderMaterialPtr GalaxyWorld::_material(const QString& shader, int priority) const {
    auto m = ShaderMaterial::load("world3d/shaders/" + shader);
    if (!m)
        m = ShaderMaterial::create(
            Shader::from_source("void fragment() { ALBEDO = vec3(1.0, 0.0, 1.0); }", shader));
    m->set_render_priority(priority);
    return m;
}

MeshNode* GalaxyWorld::_plane(Node3D* parent, const QString& shader, int priority, float side, float height) {
    auto* node = new MeshNode(Primitives::plane(QVector2D(side, side)), parent);
    node->set_material_override(_material(shader, priority));
    node->set_position(QVector3D(0, height, 0));
    node->set_cast_shadow(GeometryNode::ShadowCasting::Off);
    return node;
}

// The order matters: noise textures come before the backdrop, map and scene that take them, the
// camera before the flash that hangs from it, and the ship parts before the scene that keeps their
// address.
void GalaxyWorld::_construct() {
    _noise_a = world_parts::noise(256, 0.012f, 5, 811);
    _noise_b = world_parts::noise(256, 0.03f, 4, 4242);
    _build_environment();
    _camera = new Camera3D(this);
    _camera->set_name("Camera");
    _camera->make_current();
    _build_backdrop();
    _build_map();
    _ship_parts = ShipParts::make([this] { return _material("galaxy_glow", 7); });
    _scene.build(
        this, [this](const QString& shader, int priority) { return _material(shader, priority); },
        TexturePtr(_noise_a), TexturePtr(_noise_b), &_ship_parts);
    _flash_mat = _material("galaxy_flash", 20);
    _flash = new MeshNode(Primitives::quad(QVector2D(8, 8)), _camera);
    _flash->set_name("Flash");
    _flash->set_material_override(_flash_mat);
    _flash->set_cast_shadow(GeometryNode::ShadowCasting::Off);
    _flash->set_extra_cull_margin(100);
    // Fixed one unit in front of the camera, so the flash covers the view wherever the camera
    // moves.
    _flash->set_position(QVector3D(0, 0, -1));
    _flash->set_visible(false);
    // Lays out the default grid, so systems have positions even if `set_systems` has not been
    // called yet.
    _lay_out(_grid.count);
    // Set before the standalone start, because `show_system` and `show_map` return at once while
    // it is false.
    _built = true;
    _apply_lens();
    if (!_embedded) start_standalone(*this, read_standalone_options(UserArgs::all()));
    // Gives the camera a valid pose before `built` is emitted, without waiting for the first
    // `step`.
    _rig.update();
    _sync_camera();
    emit built();
}

void GalaxyWorld::_build_environment() {
    auto sky_mat = _material("galaxy_sky", 0);
    sky_mat->set_param("noise_tex", TexturePtr(_noise_a));
    auto sky = Sky::from_material(sky_mat);
    // A small radiance map is enough here, since ambient light is a fixed colour and reflections
    // do not read the sky.
    sky->set_radiance_size(32);
    _environment = std::make_shared<Environment>();
    Environment& e = *_environment;
    e.background = Environment::Background::Sky;
    e.sky = sky;
    e.ambient_source = Environment::AmbientSource::Color;
    e.ambient_color = QVector3D(0.1f, 0.13f, 0.22f);
    e.ambient_energy = 0.6f;
    e.reflections_from_sky = false;
    e.tonemap = Environment::Tonemap::Aces;
    e.exposure = 1.05f;
    e.white = 6.0f;
    e.glow.enabled = true;
    e.glow.intensity = 0.85f;
    e.glow.strength = 1.05f;
    e.glow.bloom = 0.1f;
    e.glow.hdr_threshold = 0.9f;
    e.glow.blend = Environment::GlowBlend::Screen;
    e.adjustments.enabled = true;
    e.adjustments.contrast = 1.06f;
    e.adjustments.saturation = 1.12f;
}

void GalaxyWorld::_build_backdrop() {
    _far_nebula = _plane(this, "galaxy_dust", -10, 680, -85);
    auto far = std::static_pointer_cast<ShaderMaterial>(_far_nebula->material_override());
    far->set_param("noise_tex", TexturePtr(_noise_b));
    far->set_param("scale", 0.0034f);
    far->set_param("strength", 0.3f);
    far->set_param("extent", 340.0f);
    far->set_param("offset", QVector2D(0.55f, 0.12f));
    far->set_param("col_a", QVector3D(0.22f, 0.08f, 0.36f));
    far->set_param("col_b", QVector3D(0.04f, 0.2f, 0.42f));
    _far_nebula->set_visible(false); // system mode only

    auto* deep = _plane(this, "galaxy_dust", -9, 420, -34);
    auto deep_mat = std::static_pointer_cast<ShaderMaterial>(deep->material_override());
    deep_mat->set_param("noise_tex", TexturePtr(_noise_a));
    deep_mat->set_param("scale", 0.0052f);
    deep_mat->set_param("strength", 0.34f);
    deep_mat->set_param("extent", 210.0f);
    deep_mat->set_param("offset", QVector2D(0.21f, 0.63f));

    _mote_mat = _material("galaxy_star", -6);
    _motes = new InstancedMeshNode(this);
    _motes->set_name("Motes");
    _motes->set_mesh(Primitives::quad(QVector2D(1, 1)));
    _motes->set_material_override(_mote_mat);
    _motes->set_cast_shadow(GeometryNode::ShadowCasting::Off);
    _motes->set_extra_cull_margin(4);
    _motes->set_use_colors(true);
    _motes->set_use_custom_data(true);
    _motes->set_instance_count(MOTES);
    std::vector<float> rows(size_t(MOTES) * galaxy_map::INSTANCE_FLOATS);
    // The fixed seed gives the same mote field on every run. The result depends on the order of
    // the draws below, so adding or moving one shifts all the motes after it.
    SeededRandom rng(5150);
    const auto lerp = [](double a, double b, double t) { return float(a + (b - a) * t); };
    for (int i = 0; i < MOTES; ++i) {
        const double x = rng.u(-150, 150);
        const double u = rng.u();
        // About 86 % of the motes lie below the map, from -2 down to -72, and the exponent crowds
        // them towards the top: a draw of 0.5 gives about -28.5. The rest float between 3 and 14
        // above it.
        const double y = u < 0.86 ? -2 - std::pow(rng.u(), 1.4) * 70 : rng.u(3, 14);
        const double z = rng.u(-150, 150);
        const double w = rng.u();
        galaxy_map::StarRow look;
        // One weight blends all three channels, from bluish (0.6, 0.75, 1.0) at 0 to orange (1.0,
        // 0.85, 0.65) at 1.
        look.color = QVector3D(lerp(0.6, 1.0, w), lerp(0.75, 0.85, w), lerp(1.0, 0.65, w));
        look.brightness = float(rng.u(0.25, 0.8));
        look.size = float(rng.u(0.35, 1.1));
        look.phase = float(rng.u());
        galaxy_map::write_star(&rows[size_t(i) * galaxy_map::INSTANCE_FLOATS],
                               QVector3D(float(x), float(y), float(z)), look);
    }
    _motes->set_buffer(rows);
}

// Render priorities set the layering: nebula -5, grid -4, stars 0, markers 1, fog 2 and 3, focus
// ring 4, beacon 5, routes 6 and ship glow 7. A new transparent layer needs a number that fits
// this order, above all relative to the fog.
void GalaxyWorld::_build_map() {
    _map = new Node3D(this);
    _map->set_name("Map");
    auto* nebula = _plane(_map, "galaxy_dust", -5, 130, -0.9f);
    auto neb = std::static_pointer_cast<ShaderMaterial>(nebula->material_override());
    neb->set_param("noise_tex", TexturePtr(_noise_a));
    neb->set_param("scale", 0.011f);
    neb->set_param("strength", 0.42f);
    neb->set_param("extent", 62.0f);

    _grid_plane = _plane(_map, "galaxy_grid", -4, 140, -0.4f);
    _grid_plane->set_name("Grid");
    _grid_mat = std::static_pointer_cast<ShaderMaterial>(_grid_plane->material_override());

    _star_mat = _material("galaxy_star", 0);
    _stars = new InstancedMeshNode(_map);
    _stars->set_name("Stars");
    _stars->set_mesh(Primitives::quad(QVector2D(1, 1)));
    _stars->set_material_override(_star_mat);
    _stars->set_cast_shadow(GeometryNode::ShadowCasting::Off);
    _stars->set_extra_cull_margin(4);
    _stars->set_use_colors(true);
    _stars->set_use_custom_data(true);

    const MeshPtr square = Primitives::plane(QVector2D(1, 1));
    _marker_mat = _material("galaxy_marker", 1);
    _marker_node = new InstancedMeshNode(_map);
    _marker_node->set_name("Markers");
    _marker_node->set_mesh(square);
    _marker_node->set_material_override(_marker_mat);
    _marker_node->set_cast_shadow(GeometryNode::ShadowCasting::Off);
    _marker_node->set_extra_cull_margin(8);
    _marker_node->set_use_colors(true);
    _marker_node->set_use_custom_data(true);

    for (int layer = 0; layer < 2; ++layer) {
        auto* fog = _plane(_map, "galaxy_fog", 2 + layer, 124, layer == 0 ? 0.45f : 1.95f);
        fog->set_name(QString("Fog%1").arg(layer));
        _fog_mats[layer] = std::static_pointer_cast<ShaderMaterial>(fog->material_override());
        _fog_mats[layer]->set_param("noise_tex", TexturePtr(layer == 0 ? _noise_a : _noise_b));
        _fog_mats[layer]->set_param("layer", float(layer));
        _fog_mats[layer]->set_param("density", layer == 0 ? 1.0f : 0.55f);
        _fog_mats[layer]->set_param("mask", mask_texture(_mask));
        _fog_mats[layer]->set_param("fade", float(_fog_fade));
    }

    _focus_mat = _material("galaxy_marker", 4);
    _focus = new InstancedMeshNode(_map);
    _focus->set_name("Focus");
    _focus->set_mesh(square);
    _focus->set_material_override(_focus_mat);
    _focus->set_cast_shadow(GeometryNode::ShadowCasting::Off);
    _focus->set_use_colors(true);
    _focus->set_use_custom_data(true);
    _focus->set_instance_count(1);
    _focus->set_instance_color(0, QVector4D(COL_FOCUS, 1.4f));
    _focus->set_instance_custom(0, QVector4D(6, 0, 0, 0));
    _focus->set_visible(false);

    _beam_mat = _material("galaxy_beam", 5);
    _beam_mat->set_param("color", COL_OWN);
    _beacon = new Node3D(_map);
    _beacon->set_name("Beacon");
    const MeshPtr blade = Primitives::quad(QVector2D(1, 1));
    // Two upright blades crossed at 90 degrees, because a single flat quad would vanish when seen
    // edge-on.
    for (int i = 0; i < 2; ++i) {
        auto* quad = new MeshNode(blade, _beacon);
        quad->set_material_override(_beam_mat);
        quad->set_cast_shadow(GeometryNode::ShadowCasting::Off);
        quad->set_position(QVector3D(0, 0.5f, 0)); // standing on its lower edge
        quad->set_rotation_degrees(QVector3D(0, 90.0f * float(i), 0));
    }
    _beacon->set_visible(false);

    _routes = new Node3D(_map);
    _routes->set_name("Routes");
}

Node3D* GalaxyWorld::focus_marker() const {
    return _focus;
}

bool GalaxyWorld::noise_ready() const {
    return _noise_a && _noise_b && _noise_a->ready() && _noise_b->ready();
}

// Grid, positions, rig and shader sizes change together here, since the rest of the code indexes
// `_sys_pos` by systems up to `_grid.count`. The materials are tested because this can run before
// they are made.
void GalaxyWorld::_lay_out(int count) {
    _grid = galaxy_map::grid_for(count);
    _sys_pos = galaxy_map::layout(_grid);
    _rig.set_grid(_grid);
    const QVector2D size(float(_grid.cols), float(_grid.rows));
    if (_grid_mat) _grid_mat->set_param("map_size", size);
    for (auto& m : _fog_mats)
        if (m) m->set_param("map_size", size);
}

void GalaxyWorld::set_systems(int count, const QJsonArray& systems, int own_system) {
    // Taken before the new data is stored. It is true while neither systems nor an own system are
    // known, so the camera jumps home for the first data and later refreshes leave the player's
    // view alone.
    const bool first = _by_system.isEmpty() && _own_system == 0;
    // Compares the count `grid_for` settles on instead of the raw argument, so the layout is
    // redone only if the resulting grid differs.
    if (galaxy_map::grid_for(count).count != _grid.count || _sys_pos.empty()) _lay_out(count);
    _by_system.clear();
    _records.clear();
    for (const QJsonValue& v : systems) {
        if (!v.isObject()) continue;
        const galaxy_map::SystemEntry e = galaxy_map::read_entry(v.toObject());
        // Inserting replaces an earlier entry, so the last record for a repeated system number
        // counts.
        _by_system.insert(e.system, e);
        _records.insert(e.system, v.toObject());
    }
    // Zero stands for an unknown own system, and negative input is folded into it.
    _own_system = std::max(own_system, 0);
    // Routes are marked stale too, because their paths are worked out from the system positions,
    // which may just have changed.
    _stars_dirty = _fleets_dirty = true;
    if (first && _own_system > 0 && _mode == "map" && !in_transition()) {
        _rig.set_target(system_pos(_own_system));
        _rig.cancel_glide();
    }
}

void GalaxyWorld::set_revealed(const QJsonArray& systems) {
    // The fade restarts only when fog first appears. Later reveals swap the mask at the current
    // fade, so the fog does not blink out with each update; `_map_update` raises the fade to 1
    // within 0.7 seconds.
    if (_revealed.isEmpty() && !systems.isEmpty()) _fog_fade = 0;
    _revealed.clear();
    for (const QJsonValue& v : systems)
        if (v.isDouble()) _revealed.insert(int(as_int(v)));
    _stars_dirty = true;
    _mask = galaxy_map::fog_mask(_grid, _revealed);
    for (auto& m : _fog_mats)
        if (m) {
            m->set_param("mask", mask_texture(_mask));
            m->set_param("fade", float(_fog_fade));
        }
}

// Dropping non-objects here lets the later loops call `toObject` on each entry without a test.
void GalaxyWorld::set_fleets(const QJsonArray& fleets) {
    _fleets = QJsonArray();
    for (const QJsonValue& v : fleets)
        if (v.isObject()) _fleets.append(v);
    _fleets_dirty = true;
}

// System numbers start at 1, while the vector starts at 0. A number out of range gives the origin,
// which looks like a real place, so callers that care check the range first.
QVector3D GalaxyWorld::system_pos(int system) const {
    if (system < 1 || system > _grid.count || system > int(_sys_pos.size())) return {};
    return _sys_pos[size_t(system - 1)];
}

// An empty set means that there is no fog at all, not that nothing is revealed.
bool GalaxyWorld::is_revealed(int system) const {
    return _revealed.isEmpty() || _revealed.contains(system);
}

QJsonObject GalaxyWorld::system_entry(int system) const {
    return _records.value(system);
}

const std::vector<float>& GalaxyWorld::star_rows() const {
    // Gives the returned reference something lasting to point at before the star node exists.
    static const std::vector<float> none;
    return _stars ? _stars->buffer() : none;
}

void GalaxyWorld::_rebuild_stars() {
    _stars_dirty = false;
    ++_star_rebuilds;
    const bool fog = !_revealed.isEmpty();
    // One row per system of the grid, at index s - 1, whether or not a record is known for it;
    // `star_row` gets a null entry for the unknown ones.
    std::vector<float> rows(size_t(_grid.count) * galaxy_map::INSTANCE_FLOATS);
    _state_markers.clear();
    for (int s = 1; s <= _grid.count; ++s) {
        const auto it = _by_system.constFind(s);
        const galaxy_map::SystemEntry* entry = it == _by_system.constEnd() ? nullptr : &it.value();
        const bool fogged = fog && !_revealed.contains(s);
        const QVector3D& p = _sys_pos[size_t(s - 1)];
        galaxy_map::write_star(&rows[size_t(s - 1) * galaxy_map::INSTANCE_FLOATS], p,
                               galaxy_map::star_row(s, entry, fogged));
        // A fogged system gets no state markers, even if a record for it is at hand.
        if (entry && !fogged) galaxy_map::state_markers(s, *entry, _own_system, p, _state_markers);
    }
    if (_stars->instance_count() != _grid.count) _stars->set_instance_count(_grid.count);
    _stars->set_buffer(rows);
    _apply_markers();
    const bool own_known = _own_system >= 1 && _own_system <= _grid.count;
    _beacon->set_visible(own_known);
    if (own_known) _beacon->set_position(system_pos(_own_system));
}

// Joins the state markers kept from the last star rebuild with markers made from the current
// fleets. Keeping the first group apart lets a fleet change refresh the buffer without rebuilding
// the stars.
void GalaxyWorld::_apply_markers() {
    _markers = _state_markers;
    for (const QJsonValue& v : _fleets) {
        galaxy_map::Marker m;
        if (galaxy_map::fleet_marker(v.toObject(), _grid, _sys_pos, m)) _markers.push_back(m);
    }
    const int n = int(_markers.size());
    if (_marker_node->instance_count() != n) _marker_node->set_instance_count(n);
    std::vector<float> rows(size_t(n) * galaxy_map::INSTANCE_FLOATS);
    for (int i = 0; i < n; ++i)
        galaxy_map::write_marker(&rows[size_t(i) * galaxy_map::INSTANCE_FLOATS], _markers[size_t(i)]);
    _marker_node->set_buffer(rows);
}

// Takes over the viewport size and, in a system, the fit distance that depends on it. `step` calls
// this when the size changes.
void GalaxyWorld::_apply_lens() {
    if (!viewport()) return;
    _lens_size = viewport()->size();
    _rig.set_viewport(_lens_size);
    if (_mode == "system" && _built) {
        // Saved before `_update_fit` overwrites it, as the test below needs to know whether the
        // camera stood at the old fit.
        const double old_fit = _sys_fit;
        _update_fit();
        // Within 6 % of the old fit the camera moves to the new one; farther off, the zoom counts
        // as the player's own choice. With an old fit of 100, a distance of 95 is moved and 90 is
        // kept. A followed planet or a running transition also blocks the move.
        if (!in_transition() && _follow_pos == 0 && std::abs(_rig.distance() - old_fit) <= old_fit * 0.06) {
            _rig.set_distance(_sys_fit);
            _rig.cancel_glide();
        }
    }
}

void GalaxyWorld::_sync_camera() {
    _camera->set_perspective(float(_rig.vertical_fov()), float(GalaxyCamera::NEAR), float(GalaxyCamera::FAR));
    _camera->set_position(_rig.eye());
    _camera->look_at(_rig.target());
}

void GalaxyWorld::_map_update(double dt) {
    if (_fog_fade < 1) {
        _fog_fade = std::min(_fog_fade + dt / FOG_FADE_SECONDS, 1.0);
        for (auto& m : _fog_mats)
            m->set_param("fade", float(_fog_fade));
    }
    const double d = _rig.distance();
    // Stars grow with camera distance so they stay visible from afar: the factor is about 1 at
    // distance 30 and stops at 2.7 from about 166 on.
    _star_mat->set_param("size_scale", float(std::clamp(0.62 + d * 0.0125, 0.62, 2.7)));
    _mote_mat->set_param("size_scale", float(std::clamp(0.5 + d * 0.006, 0.5, 1.6)));
    const float marker_scale = float(std::clamp(0.5 + d * 0.024, 0.6, 2.7));
    // Full marker detail up to distance 55, half at 82.5 and none from 110 on.
    const float detail = float(1 - smoothstep(55, 110, d));
    for (auto& m : {_marker_mat, _focus_mat}) {
        m->set_param("size_scale", marker_scale);
        m->set_param("detail", detail);
    }
    // The beacon is 4.8 units tall at distance 30, between limits of 2.2 and 22. Its blades stand
    // on their lower edge, so scaling stretches them upward from the system.
    const float h = float(std::clamp(d * 0.16, 2.2, 22.0));
    _beacon->set_scale(QVector3D(0.22f * h, h, 0.22f * h));
    _move_routes();
    // The focused system is the one nearest the camera target, and 0 when the camera is too far
    // out or a transition runs. Gestures read it to learn which system to open.
    _focus_sys = d < GalaxyCamera::FOCUS_DIST && !in_transition()
                     ? galaxy_map::nearest_system(_grid, _sys_pos, _rig.target())
                     : 0;
    _focus->set_visible(_focus_sys > 0);
    if (_focus_sys > 0) {
        QMatrix4x4 t;
        t.translate(system_pos(_focus_sys) - QVector3D(0, 0.02f, 0));
        t.scale(1.9f, 1, 1.9f);
        _focus->set_instance_transform(0, t);
    }
}

// The order carries data forward: size and stale data first, then the transition or camera motion,
// then the shown mode, which reads the new distance, and the camera node last.
void GalaxyWorld::step(double dt) {
    if (!_built || !_camera) return;
    if (viewport() && viewport()->size() != _lens_size) _apply_lens();
    if (_stars_dirty) _rebuild_stars();
    if (_fleets_dirty) _rebuild_routes();
    if (in_transition()) {
        _advance_transition(dt);
    } else {
        // The follow point comes from the planet's place in the previous frame, because the scene
        // is updated further down. Position 0 means that no planet is followed.
        const auto followed = _scene.planets().find(_follow_pos);
        if (_follow_pos > 0 && followed != _scene.planets().end())
            _rig.set_follow_point(followed->second.world);
        _rig.motion(dt);
        // The rig can stop following by itself during its motion, so the world's own record is
        // cleared to match.
        if (!_rig.following()) _follow_pos = 0;
    }
    // Tested after the transition has advanced, because that call may have switched the mode in
    // this very frame.
    if (_mode == "map")
        _map_update(dt);
    else
        _scene.update(dt, _rig.distance(), WallClock::now());
    _rig.update();
    _sync_camera();
}

void GalaxyWorld::center_on(int system) {
    if (_mode != "map" || in_transition() || system < 1 || system > _grid.count) return;
    // Comes closer but does not back away: from distance 80 the camera glides to 34, from 20 it
    // stays at 20.
    _rig.glide_to(system_pos(system), std::min(_rig.distance(), 34.0));
}

void GalaxyWorld::zoom_step(double f) {
    _rig.zoom_step(f);
}

// Phase 0 is a press, 1 a move and anything else a release. A move can zoom in far enough to open
// the focused system; the rig then returns its number, reported through the same signal as a tap.
void GalaxyWorld::touch(int phase, int id, const QPointF& pos, double scale) {
    const QPointF at = pos * scale;
    int open = 0;
    if (phase == 0)
        _rig.touch_press(id, at);
    else if (phase == 1)
        open = _rig.touch_move(id, at, focus_system());
    else
        _rig.touch_release(id);
    if (open > 0) emit system_tapped(open);
}

void GalaxyWorld::handle_input(QEvent* event, double scale) {
    int open = 0;
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        for (const QEventPoint& p : static_cast<QTouchEvent*>(event)->points()) {
            if (p.state() == QEventPoint::Pressed)
                touch(0, p.id(), p.position(), scale);
            else if (p.state() == QEventPoint::Released || event->type() == QEvent::TouchCancel)
                touch(2, p.id(), p.position(), scale);
            else if (p.state() == QEventPoint::Updated)
                touch(1, p.id(), p.position(), scale);
        }
        return;
    case QEvent::NativeGesture: {
        auto* g = static_cast<QNativeGestureEvent*>(event);
        if (g->gestureType() == Qt::ZoomNativeGesture)
            open = _rig.magnify(1.0 + g->value(), focus_system());
        else if (g->gestureType() == Qt::PanNativeGesture)
            _rig.pan_gesture(g->delta() * scale);
        break;
    }
    case QEvent::Wheel: {
        const int dy = static_cast<QWheelEvent*>(event)->angleDelta().y();
        // Only the direction of the wheel counts, not the size of the turn. Purely sideways
        // scrolling has a `dy` of 0 and is ignored.
        if (dy != 0) open = _rig.wheel(dy > 0, focus_system());
        break;
    }
    default:
        break;
    }
    if (open > 0) emit system_tapped(open);
}

// Adds tap detection in front of the normal touch path. The first finger's press point is kept,
// dropped once a move strays beyond the slop, and measured again on release, since a finger can
// lift far away without a move in between.
void GalaxyWorld::standalone_touch(int phase, int id, const QPointF& pos) {
    if (phase == 0) {
        if (_down == 0) _tap_start = pos;
        ++_down;
    } else if (phase == 1) {
        if (_tap_start && QLineF(*_tap_start, pos).length() >= TAP_SLOP) _tap_start.reset();
    } else {
        // Held at 0 so that a release without a matching press cannot upset the count, which
        // decides when a new tap may begin.
        _down = std::max(_down - 1, 0);
        if (_tap_start && QLineF(*_tap_start, pos).length() < TAP_SLOP) tap_at(pos);
        _tap_start.reset();
    }
    // The scale is 1 because the caller has already converted the position.
    touch(phase, id, pos, 1.0);
}

void GalaxyWorld::standalone_input(QEvent* event, double scale) {
    if (_embedded) return;
    const auto type = event->type();
    if (type == QEvent::TouchBegin || type == QEvent::TouchUpdate || type == QEvent::TouchEnd ||
        type == QEvent::TouchCancel) {
        // Positions are scaled before the tap test, so the slop is measured in the same pixels
        // that the rig and the picking use.
        for (const QEventPoint& p : static_cast<QTouchEvent*>(event)->points()) {
            if (p.state() == QEventPoint::Pressed)
                standalone_touch(0, p.id(), p.position() * scale);
            else if (p.state() == QEventPoint::Released || type == QEvent::TouchCancel)
                standalone_touch(2, p.id(), p.position() * scale);
            else if (p.state() == QEventPoint::Updated)
                standalone_touch(1, p.id(), p.position() * scale);
        }
        return;
    }
    handle_input(event, scale);
}

void GalaxyWorld::tap_at(const QPointF& pos) {
    if (in_transition()) return;
    if (_mode == "system") {
        std::vector<galaxy_system::ScreenBody> bodies;
        for (const auto& [p, planet] : _scene.planets()) {
            const PlanetScreen at = planet_screen_pos(p);
            bodies.push_back({p, at.pos, at.front, at.radius});
        }
        const int hit = galaxy_system::pick_planet(pos, bodies, _rig.viewport());
        if (hit > 0) {
            select_planet(hit);
            emit planet_tapped(hit);
        } else if (_scene.selected() > 0) {
            select_planet(0);
            emit planet_tapped(0);
        }
        return;
    }
    const int s = _rig.pick_system(pos, _sys_pos);
    if (s == 0) return;
    // From far out, a tap first glides towards the system, and only a tap from close by opens it.
    if (_rig.distance() > GalaxyCamera::TAP_OPEN_DIST)
        _rig.glide_to(system_pos(s), 30);
    else
        emit system_tapped(s);
}

std::pair<QPointF, bool> GalaxyWorld::system_screen_pos(int system) const {
    if (!_camera || system < 1 || system > _grid.count) return {QPointF(), false};
    return _rig.project(system_pos(system));
}

std::vector<int> GalaxyWorld::label_systems(int limit) const {
    if (_mode != "map" || in_transition()) return {};
    return _rig.label_systems(
        limit, _own_system, [this](int s) { return is_revealed(s); },
        [this](int s) { return _by_system.contains(s); });
}

// Replaces all route nodes from the stored fleets, hiding the old ones because their deletion is
// deferred. Fleets for which `route_for` finds no route are left out, though they may still yield
// a marker.
void GalaxyWorld::_rebuild_routes() {
    _fleets_dirty = false;
    for (RouteNode& r : _route_nodes) {
        r.node->set_visible(false);
        r.node->deleteLater();
    }
    _route_nodes.clear();
    const QVector2D half(_grid.cols / 2.0f, _grid.rows / 2.0f);
    for (const QJsonValue& v : _fleets) {
        auto route = galaxy_routes::route_for(v.toObject(), _grid, _sys_pos);
        if (!route) continue;
        RouteNode r;
        r.route = *route;
        r.node = new Node3D(_routes);
        // A route can consist of several pieces, and each gets its own tube. All the materials are
        // kept so that `_move_routes` can write the progress to every one.
        for (const galaxy_routes::Piece& piece : r.route.pieces) {
            auto mesh = std::make_shared<Mesh>();
            mesh->add_surface(galaxy_routes::tube_arrays(galaxy_routes::arc_path(piece, r.route.steps)));
            auto mat = _material("galaxy_route", 6);
            mat->set_param("color", r.route.color);
            mat->set_param("length_units", r.route.length);
            mat->set_param("map_half", half);
            auto* tube = new MeshNode(mesh, r.node);
            tube->set_material_override(mat);
            tube->set_cast_shadow(GeometryNode::ShadowCasting::Off);
            tube->set_extra_cull_margin(6);
            r.tubes.push_back(tube);
            r.mats.push_back(mat);
        }
        r.ship = make_ship(r.route.color, r.node, _ship_parts);
        // A starting value for `fleet_markers` until `_move_routes` places the ship.
        r.pos = system_pos(r.route.from);
        _route_nodes.push_back(std::move(r));
    }
    _apply_markers();
}

void GalaxyWorld::_move_routes() {
    const double now = WallClock::now();
    const QVector2D half(_grid.cols / 2.0f, _grid.rows / 2.0f);
    const float ship_scale = float(std::clamp(_rig.distance() * 0.021, 0.22, 2.6));
    for (RouteNode& r : _route_nodes) {
        const double progress = galaxy_routes::progress_at(r.route.flight, now);
        r.rest = r.route.flight.t1 - now;
        for (const auto& mat : r.mats)
            mat->set_param("progress", float(progress));
        const auto place = galaxy_routes::place_ship(r.route, progress, half);
        r.shown = place.has_value();
        r.ship->set_visible(r.shown);
        // Without a place the ship is hidden and `r.pos` keeps its last value; `shown` tells
        // `fleet_markers` not to present it as visible.
        if (!place) continue;
        r.pos = place->position;
        r.ship->set_transform(world_parts::facing(place->position, place->forward, ship_scale));
    }
}

// Galaxy numbers start at 1, which is also the answer when there is no game state.
int GalaxyWorld::_planet_galaxy() const {
    if (!GameState::exists()) return 1;
    return int(std::max<qint64>(jint(GameState::instance().planet, "galaxy", 1), 1));
}

double GalaxyWorld::_system_fit_for(int positions) const {
    return galaxy_system::fit_distance(positions, _rig.lens().tan_h, _rig.lens().tan_v);
}

// Has to run after the position count or the lens changes, since the fit and the rig's limits
// derive from both.
void GalaxyWorld::_update_fit() {
    _sys_fit = _system_fit_for(_scene.positions());
    _rig.set_system(GalaxyCamera::SystemView{_sys_fit, galaxy_system::target_bound(_scene.positions())});
}

// Following ends with a rebuild, because the followed planet has been replaced. The update with a
// zero time step places the new nodes without advancing their orbits.
void GalaxyWorld::_build_planets() {
    _scene.build_planets(_planet_galaxy(), _instant_pop);
    _follow_pos = 0;
    _rig.follow(false);
    _update_fit();
    _scene.update(0, _rig.distance(), WallClock::now());
}

void GalaxyWorld::show_system(int system, bool animate) {
    if (!_built || system < 1) return;
    // A running transition is completed first, so `_mode` and the camera are settled before the
    // tests below and the new start pose read them.
    if (in_transition()) _finish_transition();
    if (_mode == "system" && _scene.system() == system) return;
    _start_transition(_mode == "map" ? "in" : "hop", system);
    // Without animation the run is started and finished in one go, so both ways pass through the
    // same scene switch.
    if (!animate) _finish_transition();
}

void GalaxyWorld::show_map(bool animate) {
    if (!_built) return;
    if (in_transition()) _finish_transition();
    if (_mode == "map") return;
    _start_transition("out", _scene.system());
    if (!animate) _finish_transition();
}

void GalaxyWorld::_start_transition(const QString& kind, int system) {
    _trans.kind = kind;
    _trans.t = 0;
    _trans.duration = galaxy_transition::duration_of(kind);
    _trans.switched = false;
    _trans.freeze = -1;
    _trans.start = {_rig.yaw(), _rig.distance(), _rig.target()};
    _trans.system = system;
    _trans.star = system_pos(system);
    _rig.stop_motion();
    _follow_pos = 0;
    // Saved only when leaving the map, so a hop between systems keeps the map view to return to.
    // The floor of 12 avoids coming back to an extreme close-up.
    if (_mode == "map") _map_cam = {_rig.yaw(), std::max(_rig.distance(), 12.0), _rig.target()};
    const QVector4D star = StarLook::color(system);
    _flash_mat->set_param("color", star.toVector3D() + (QVector3D(1, 1, 1) - star.toVector3D()) * 0.45f);
    // Keeps the rig locked while the pose drives the camera; `_end_transition` releases it.
    _rig.set_locked(true);
}

void GalaxyWorld::_advance_transition(double dt) {
    _trans.t += dt / _trans.duration;
    // A freeze value of 0 or more holds the run at that fraction and, through the test at the end,
    // keeps it from finishing.
    if (_trans.freeze >= 0) _trans.t = std::min(_trans.t, _trans.freeze);
    const double u = std::clamp(_trans.t, 0.0, 1.0);
    // Comes before the pose, because the switch computes the fit distance that the second part of
    // the run eases towards.
    if (!_trans.switched && u >= galaxy_transition::CUT) _switch_scene();
    const auto pose =
        galaxy_transition::pose_at(_trans.kind, u, _trans.start, _trans.star, _sys_fit, _map_cam.dist);
    _rig.set_distance(pose.dist);
    // After the cut, the target chosen by `_switch_scene` stands.
    if (pose.target && !_trans.switched) _rig.set_target(*pose.target);
    if (pose.yaw) _rig.set_yaw(*pose.yaw);
    _flash->set_visible(pose.flash > 0.002);
    _flash_mat->set_param("amount", float(pose.flash));
    if (u >= 1 && _trans.freeze < 0) _end_transition();
}

void GalaxyWorld::_switch_scene() {
    _trans.switched = true;
    if (_trans.kind == "out") {
        // Read before `leave` resets it. The map then centres on the system just left, which after
        // a hop may not be the one first entered, and falls back to the saved target if the number
        // is off the grid.
        const int left = _scene.system();
        _mode = "map";
        _scene.root()->set_visible(false);
        _map->set_visible(true);
        _rig.set_system(std::nullopt);
        _rig.set_target(left >= 1 && left <= _grid.count ? system_pos(left) : _map_cam.target);
        _rig.set_yaw(_map_cam.yaw);
        _scene.leave();
    } else {
        _mode = "system";
        _map->set_visible(false);
        _scene.root()->set_visible(true);
        // Has to come before `_update_fit`, which reads the position count of the prepared system.
        _scene.prepare(_trans.system, _planet_galaxy());
        _follow_pos = 0;
        _rig.follow(false);
        _update_fit();
        if (!_scene.planets().empty()) _scene.update(0, _rig.distance(), WallClock::now());
        _rig.set_target(QVector3D());
        _rig.set_distance(_sys_fit);
    }
    _rig.release_pitch();
    _far_nebula->set_visible(_mode == "system");
    // Sent last, so listeners find the mode, scene and camera already switched.
    emit mode_changed(_mode);
}

// Jumps to the end from any point of the run, doing the switch first if the cut was not reached.
// It sets the distance the animation would have ended on and, in a system, completes the pop-in.
void GalaxyWorld::_finish_transition() {
    if (!_trans.switched) _switch_scene();
    if (_mode == "system") {
        _rig.set_distance(_sys_fit);
        _rig.set_target(QVector3D());
        _scene.set_grow(1);
    } else {
        _rig.set_distance(_map_cam.dist);
    }
    _end_transition();
}

void GalaxyWorld::_end_transition() {
    _trans.kind.clear();
    _trans.freeze = -1;
    _flash->set_visible(false);
    _flash_mat->set_param("amount", 0.0f);
    _rig.set_locked(false);
}

void GalaxyWorld::set_system_slots(int system, const QJsonArray& slot_list, qint64 positions, bool revealed,
                                   const QJsonArray& fleets) {
    // Stored even when the system is not on screen, so data that arrives before the cut of a
    // transition is there for `prepare` to build.
    _scene.store({system, slot_list, positions, revealed, fleets});
    if (!_built || _mode != "system" || system != _scene.system()) return;
    _build_planets();
    // The new data may change the number of orbits and so the fit. During a transition no glide is
    // needed, as the pose reads the new fit by itself.
    if (!in_transition()) _rig.glide_to(QVector3D(), _sys_fit);
}

void GalaxyWorld::select_planet(int place, bool focus) {
    const auto& planets = _scene.planets();
    // Zero clears the selection; a position without a planet leaves everything as it was.
    if (place < 0 || (place > 0 && !planets.count(place))) return;
    _scene.select(place);
    if (!focus || in_transition()) return;
    if (place > 0) {
        const auto& planet = planets.at(place);
        _follow_pos = place;
        _rig.follow(true);
        _rig.set_follow_point(planet.world);
        // Glides to 15 body radii, or stays if already closer: a radius of 2 gives 30 at most.
        _rig.glide_to(planet.world, std::min(15 * planet.body.radius, _rig.distance()));
    } else {
        _follow_pos = 0;
        _rig.follow(false);
        _rig.glide_to(QVector3D(), _sys_fit);
    }
}

std::vector<int> GalaxyWorld::planet_positions() const {
    std::vector<int> out;
    for (const auto& [p, planet] : _scene.planets())
        out.push_back(p);
    return out;
}

QJsonObject GalaxyWorld::planet_slot(int place) const {
    const auto it = _scene.planets().find(place);
    return it == _scene.planets().end() ? QJsonObject() : it->second.slot;
}

GalaxyWorld::PlanetScreen GalaxyWorld::planet_screen_pos(int place) const {
    const auto it = _scene.planets().find(place);
    if (!_camera || _mode != "system" || it == _scene.planets().end()) return {};
    const auto& planet = it->second;
    const auto [centre, front] = _rig.project(planet.world);
    const double yaw = _rig.yaw();
    // The camera's sideways direction in the orbit plane, (1, 0, 0) at yaw 0. Projecting a point
    // one displayed radius along it gives the planet's edge, and its distance from the projected
    // centre is the radius in pixels.
    const QVector3D right(float(std::cos(yaw)), 0, float(-std::sin(yaw)));
    const auto [edge, _] = _rig.project(planet.world + right * float(planet.body.radius * planet.disp));
    return {centre, front, QLineF(centre, edge).length()};
}

// Reads the places and remaining times left by the last update of the shown mode. The list is
// empty during a transition, while the camera is moving between the two scenes.
std::vector<GalaxyWorld::FleetMarker> GalaxyWorld::fleet_markers() const {
    std::vector<FleetMarker> out;
    if (in_transition() || !_camera) return out;
    if (_mode == "map") {
        for (const RouteNode& r : _route_nodes) {
            const auto [pos, front] = _rig.project(r.pos);
            out.push_back({pos, r.rest, r.route.color, r.shown && front});
        }
    } else {
        for (const auto& f : _scene.fleets()) {
            const auto [pos, front] = _rig.project(f.world);
            out.push_back({pos, f.rest, f.fleet.color, front});
        }
    }
    return out;
}
