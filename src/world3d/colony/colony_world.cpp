/*
 * Builds the whole colony scene in one go from a seeded height noise, then moves it each frame.
 * Entering the tree starts the noise textures, and once the height noise is ready _build bakes
 * water and roads, creates the nodes and applies the look of the chosen planet. Ground heights,
 * the baked water field and the materials are shared by the later build steps, so their order
 * matters. State that arrives early, such as planet, slot marks or viewport size, is stored and
 * used when its part is built. After that, step drives construction, traffic, slot rings and the
 * camera rig, whose result is copied to the camera node.
 */
#include "colony_world.h"

#include "colony_input.h"
#include "colony_layout.h"
#include "colony_picking.h"
#include "colony_scatter.h"
#include "colony_traffic.h"
#include "colony_water_surface.h"

#include "asset_materials.h"
#include "camera_3d.h"
#include "console.h"
#include "directional_light.h"
#include "instanced_mesh_node.h"
#include "mesh_node.h"
#include "model_scene.h"
#include "particle_emitter.h"
#include "particle_quads.h"
#include "point_light.h"
#include "primitives.h"
#include "render_list.h"
#include "sky.h"
#include "standard_material.h"
#include "user_args.h"
#include "viewport.h"
#include "world_parts.h"

#include <QElapsedTimer>
#include <cmath>

namespace {
constexpr double TAU = 2.0 * M_PI;
const QString SHADERS = QStringLiteral("world3d/shaders/");
const QString TEXTURES = QStringLiteral("world3d/textures/");

// Turns any picture format into tightly packed 8-bit heights, one byte per texel, row after row
// with no gaps.
HeightImage height_image(const QImage& picture) {
    HeightImage out;
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    out.width = grey.width();
    out.height = grey.height();
    out.texels.resize(size_t(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        // QImage pads its scan lines to a multiple of four bytes, so one copy of the whole buffer
        // would shear pictures of other widths. Each row is therefore fetched by its own address.
        const uchar* line = grey.constScanLine(y);
        std::copy(line, line + out.width, out.texels.begin() + qsizetype(y) * out.width);
    }
    return out;
}

// White, fading to transparent at the rim.
TexturePtr soft_dot(int size) {
    QImage dot(size, size, QImage::Format_RGBA8888);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples at pixel centres and maps them to -1..1, which keeps the dot symmetric. For
            // size 48 the first pixel lands at 0.5 / 48 * 2 - 1 = -0.979 and the last at +0.979.
            const double dx = (x + 0.5) / size * 2.0 - 1.0, dy = (y + 0.5) / size * 2.0 - 1.0;
            // In the corners the distance exceeds 1, so the difference goes negative and the clamp
            // makes them fully transparent.
            const double a = std::clamp(1.0 - std::hypot(dx, dy), 0.0, 1.0);
            // Squaring softens the falloff: halfway to the rim a is 0.5, which gives an alpha of
            // int(63.75) = 63 instead of 127.
            dot.setPixelColor(x, y, QColor(255, 255, 255, int(a * a * 255)));
        }
    return Texture::from_image(dot);
}

// Unshaded, so the lamps and the sun do not change it. Callers pass colours with channels above 1,
// for example 1.0 * 2.6, to get past the glow threshold of 1.0 set in _build_environment.
StandardMaterialPtr glowing(QVector3D color) {
    auto m = StandardMaterial::create();
    m->set_unshaded(true);
    m->set_albedo(color);
    return m;
}

// One node draws all copies of a mesh. A null material leaves the mesh without an override, which
// happens when a shader failed to load, and an empty list gives a node with zero instances.
InstancedMeshNode* instanced(Node3D* parent, const QString& name, MeshPtr mesh, MaterialPtr material,
                             const std::vector<QMatrix4x4>& copies, bool shadows) {
    auto* node = new InstancedMeshNode(parent);
    node->set_name(name);
    node->set_mesh(std::move(mesh));
    if (material) node->set_material_override(std::move(material));
    node->set_cast_shadow(shadows ? GeometryNode::ShadowCasting::On : GeometryNode::ShadowCasting::Off);
    // The count has to be set before the transforms, since they are written by index into the
    // instances it creates.
    node->set_instance_count(int(copies.size()));
    for (size_t i = 0; i < copies.size(); ++i)
        node->set_instance_transform(int(i), copies[i]);
    return node;
}

// Walks the model depth first and sorts its rock meshes by name: rock_a, rock_b and rock_c are
// big, any other rock_ part is small. The order found is kept, and the scatter buffers and the
// dressing address the meshes by that index.
void collect_meshes(Node3D* node, std::vector<MeshPtr>& big, std::vector<MeshPtr>& small) {
    if (auto* mesh = qobject_cast<MeshNode*>(node); mesh && mesh->mesh() && node->name().startsWith("rock_")) {
        const QString part = node->name().mid(5);
        (part == "a" || part == "b" || part == "c" ? big : small).push_back(mesh->mesh());
    }
    for (Node3D* child : node->child_nodes())
        collect_meshes(child, big, small);
}

// Plan positions are 2D, and their y is the world's z. Mixing the two up would mirror the layout
// across the diagonal.
QVector3D on_ground(QVector2D p, double height) {
    return QVector3D(p.x(), float(height), p.y());
}
} // namespace

ColonyWorld::ColonyWorld(Node3D* parent) : Node3D(parent) {
    set_name("ColonyWorld");
    // Starting waits for the tree because _start asks for the viewport. The flag keeps a node that
    // is taken out and put back from starting a second time.
    connect(this, &Node3D::entered_tree, this, [this] {
        if (!_started) _start();
    });
}

ColonyWorld::~ColonyWorld() = default;

double ColonyWorld::slot_radius(int index) {
    return Colony::slot_radius(index);
}

void ColonyWorld::_start() {
    _started = true;
    _start_clock.start();
    _options = ColonyOptions::parse(UserArgs::all());
    // When embedded, the host decides: the screenshot request and the planet class from the
    // command line are dropped, so that the biome given to set_planet stands.
    if (_embedded) {
        _options.shot.clear();
        _options.klasse.reset();
    }
    // Overwrites a biome set before the start; a later set_planet call replaces it again.
    if (_options.klasse) _biome = *_options.klasse;
    // Hosted or standalone, the world's viewport takes the level-of-detail threshold.
    if (_options.lod && viewport()) viewport()->set_mesh_lod_threshold(float(*_options.lod));

    ColonyCameraStart start;
    start.yaw = _options.yaw;
    start.pitch = _options.pitch;
    start.distance = _options.dist;
    if (_options.pan) start.look_at = QVector3D(_options.pan->x(), 2.0f, _options.pan->y());
    // A close-up of the first building in the list wins over the pan given above, because it
    // writes the same look_at afterwards. A slot name that is not found aims at the origin.
    if (_options.bau_nah && !_options.bau.isEmpty()) {
        start.distance = *_options.bau_nah;
        const int i = Colony::slot_index(_options.bau.front());
        const QVector2D at = i >= 0 ? Colony::SLOTS[size_t(i)].pos : QVector2D();
        start.look_at = QVector3D(at.x(), 2.0f, at.y());
    }
    // The camera circles by itself only in a standalone run without a screenshot, as a moving view
    // would make the pictures differ.
    start.auto_orbit = !_embedded && _options.shot.isEmpty();
    _rig = ColonyCamera(start);

    // The seeds are fixed, so the same terrain comes out on every start. Everything placed by
    // height relies on that to stay in the same spot.
    _height_noise = world_parts::noise(512, 0.0052f, 5, 20260811);
    _detail_noise = world_parts::noise(512, 0.02f, 4, 77);
    _sky_noise = world_parts::noise(1024, 0.004f, 5, 4242);
    // Connected before the ready check below, so a texture that finishes later still triggers the
    // build. The _built test ignores further change signals.
    connect(_height_noise.get(), &Texture::changed, this, [this] {
        if (!_built) _build();
    });
    if (_height_noise->ready()) _build();
}

// Before _start all three textures are null. They are assigned together, so testing the first
// pointer covers the other two.
bool ColonyWorld::noise_ready() const {
    return _height_noise && _height_noise->ready() && _detail_noise->ready() && _sky_noise->ready();
}

// Can be reached from the change signal, from _start and from step. The guard makes it run once,
// and not before the height picture exists. Detail and sky noise are not waited for; their
// textures are handed over as they are.
void ColonyWorld::_build() {
    if (_built || !_height_noise || !_height_noise->ready()) return;
    _ground.set_image(height_image(_height_noise->image()));
    const HeightImage& image = _ground.image();
    std::vector<ColonyWater::Circle> dry_slots;
    // Each slot's circle is 1.55 wider than the slot radius: a radius of 6 is passed to the water
    // bake as 7.55.
    for (int i = 0; i < Colony::SLOT_COUNT; ++i)
        dry_slots.emplace_back(Colony::SLOTS[size_t(i)].pos, Colony::slot_radius(i) + 1.55);
    std::vector<ColonyWater::Segment> dry_roads;
    for (const auto& road : Colony::ROADS)
        dry_roads.emplace_back(Colony::SLOTS[size_t(road[0])].pos, Colony::SLOTS[size_t(road[1])].pos);
    // The bake reads the raw height picture. The finished water is attached to the ground only
    // afterwards, so the bake cannot depend on its own result.
    _water.bake([&image](QVector2D uv) { return image.sample(uv); }, dry_slots, dry_roads);
    _ground.set_water(&_water);
    _water_field = ColonyWaterSurface::field_texture(_water);
    // Has to precede _build_terrain, which uploads this map as a texture.
    _road_map = bake_colony_road_map();

    // The order carries dependencies: the terrain needs the water field and road map, and the
    // dressing reuses the rock meshes, rock material and crystal material of the two steps before
    // it. The look comes after all of these because it writes into the materials, lights and dust
    // they create.
    _build_environment();
    _build_terrain();
    _build_camera();
    _build_rocks();
    _build_crystals();
    _build_dressing();
    _build_slots();
    _build_dust();
    _choose_look();
    _apply_look();
    _build_traffic();

    // From here on step advances the world and set_planet applies a new look at once instead of
    // only choosing it.
    _built = true;
    if (!_embedded) _set_demo_levels();
    _apply_state();
    _show_demo_forces();
    _hand_over_jobs();
    // Emitted after state and jobs have been handed over, so a listener finds a world it can query
    // straight away.
    emit built();
    console_line(QStringLiteral("AUFBAU ms=%1").arg(_start_clock.elapsed()));
}

// Many colours and energies here are only starting values that _apply_look replaces. Tonemap,
// glow, colour adjustments and the specular shares of the side lights are not touched there, so
// this is the place to change them.
void ColonyWorld::_build_environment() {
    _sun = new DirectionalLight(this);
    _sun->set_name("Sun");
    _sun->set_rotation_degrees(QVector3D(-40, 37, 0));
    _sun->set_color(QVector3D(1.0f, 0.88f, 0.74f));
    _sun->set_energy(1.7f);
    _sun->set_shadow_enabled(true);
    _sun->set_shadow_blur(1.4f);
    _sun->set_shadow_splits(2);
    _sun->set_shadow_max_distance(330);
    // Zero turns the shadows off, 1 and 2 are taken as the number of splits, and any other value
    // becomes 4, so 3 gives 4 splits.
    if (_options.schatten) {
        const int n = *_options.schatten;
        _sun->set_shadow_enabled(n != 0);
        if (n != 0) _sun->set_shadow_splits(n == 1 || n == 2 ? n : 4);
    }

    auto* rim = _rim = new DirectionalLight(this);
    rim->set_name("Rim");
    rim->set_rotation_degrees(QVector3D(-18, 153, 0));
    rim->set_color(QVector3D(0.45f, 0.65f, 1.0f));
    rim->set_energy(0.9f);
    rim->set_specular(0.25f);
    // Rim and fill are kept out of the sky, which leaves the sun as the only directional light
    // that counts there.
    rim->set_lights_sky(false);

    auto* fill = _fill = new DirectionalLight(this);
    fill->set_name("Fill");
    fill->set_rotation_degrees(QVector3D(-28, -62, 0));
    fill->set_color(QVector3D(0.62f, 0.72f, 1.0f));
    fill->set_energy(0.42f);
    fill->set_specular(0.0f);
    fill->set_lights_sky(false);

    _environment = std::make_shared<Environment>();
    Environment& e = *_environment;
    _sky_mat = ShaderMaterial::load(SHADERS + "sky");
    if (_sky_mat) {
        _sky_mat->set_param("noise_tex", TexturePtr(_sky_noise));
        _sky_mat->set_param("giant_dir", QVector3D(0.7f, 0.22f, -0.68f));
        _sky_mat->set_param("giant_size", 0.11f);
        auto sky = Sky::from_material(_sky_mat);
        sky->set_radiance_size(128);
        e.background = Environment::Background::Sky;
        e.sky = sky;
        e.reflections_from_sky = true;
    } else {
        // Without the sky shader a flat background takes over. It has the same colour as the
        // starting fog below, so distant ground fades into it.
        e.background_color = QVector3D(0.07f, 0.1f, 0.18f);
    }
    // Ambient light comes from a plain colour rather than from the sky, so each planet's look can
    // set it directly.
    e.ambient_source = Environment::AmbientSource::Color;
    e.ambient_color = QVector3D(0.22f, 0.27f, 0.38f);
    e.ambient_energy = 0.6f;
    e.tonemap = Environment::Tonemap::Aces;
    e.exposure = 1.05f;
    e.white = 6.0f;
    e.glow.enabled = true;
    e.glow.intensity = 0.75f;
    e.glow.strength = 1.05f;
    e.glow.bloom = 0.08f;
    e.glow.hdr_threshold = 1.0f;
    e.glow.blend = Environment::GlowBlend::Screen;
    e.fog.enabled = true;
    e.fog.color = QVector3D(0.07f, 0.1f, 0.18f);
    e.fog.density = 0.0021f;
    // Fog would otherwise cover the sky completely at its distance; at zero the sky keeps its own
    // colours.
    e.fog.sky_affect = 0.0f;
    e.fog.sun_scatter = 0.25f;
    e.adjustments.enabled = true;
    e.adjustments.contrast = 1.08f;
    e.adjustments.saturation = 1.12f;
}

void ColonyWorld::_build_terrain() {
    _terrain_mat = ShaderMaterial::load(SHADERS + "terrain");
    // Without the shader there are no tiles at all. Users of _terrain_mat and of the tile list
    // must cope with null and empty.
    if (!_terrain_mat) return;
    ShaderMaterial& m = *_terrain_mat;
    m.set_param("height_map", TexturePtr(_height_noise));
    m.set_param("detail_map", TexturePtr(_detail_noise));
    m.set_param("height_scale", float(Colony::HEIGHT_SCALE));
    m.set_param("world_size", float(Colony::WORLD_SIZE));
    m.set_param("plateau_radius", float(Colony::PLATEAU_RADIUS));
    m.set_param("plateau_fade", float(Colony::PLATEAU_FADE));
    m.set_param("rim_inner", float(Colony::RIM_INNER));
    m.set_param("rim_outer", float(Colony::RIM_OUTER));
    // Only the colour pictures are marked as sRGB. Normal maps hold directions, and decoding them
    // as colours would bend the normals, so they load with default options.
    TextureOptions colour;
    colour.srgb = true;
    const std::pair<const char*, const char*> pictures[] = {{"ground_tex", "ground_basalt.png"},
                                                            {"cliff_tex", "rock_cliff.png"}};
    for (const auto& [name, file] : pictures)
        if (auto t = Texture::load(TEXTURES + file, colour)) m.set_param(name, t);
    const std::pair<const char*, const char*> normals[] = {{"ground_nrm", "ground_basalt_n.png"},
                                                           {"cliff_nrm", "rock_cliff_n.png"}};
    for (const auto& [name, file] : normals)
        if (auto t = Texture::load(TEXTURES + file)) m.set_param(name, t);
    // Clamping stops roads at one edge of the map from bleeding in at the opposite edge.
    TextureOptions road;
    road.mipmaps = false;
    road.wrap = TextureWrap::Clamp;
    m.set_param("road_map", Texture::from_floats(Colony::ROAD_TEX, Colony::ROAD_TEX, 2, _road_map, true, road));
    m.set_param("road_extent", float(Colony::ROAD_EXTENT));
    // Changed only after the road map was made, so that one keeps its default filter. The ring map
    // is read without blending between neighbouring texels.
    road.filter = TextureFilter::Nearest;
    m.set_param("ring_map", Texture::from_floats(Colony::ROAD_TEX, Colony::ROAD_TEX, 2,
                                                 bake_ring_map(colony_rings()), true, road));
    ColonyWaterSurface::attach_terrain(m, _water_field);

    // One 256-cell grid a side, cut into tiles so that each view and shadow cascade draws only
    // the tiles it sees; each tile's box spans the heights its vertices are displaced to.
    _terrain = new Node3D(this);
    _terrain->set_name("Terrain");
    const QVector2D size(float(Colony::WORLD_SIZE), float(Colony::WORLD_SIZE));
    // N inner subdivisions make N + 1 cells. The tile count must divide the cells evenly, as the
    // integer division would otherwise drop the last rows and columns: 256 cells in 8 tiles would
    // give 32 each.
    const int cells = TERRAIN_SUBDIVISION + 1, per_tile = cells / TERRAIN_TILES;
    for (int row = 0; row < TERRAIN_TILES; ++row)
        for (int column = 0; column < TERRAIN_TILES; ++column) {
            SurfaceArrays part = Primitives::plane_part_arrays(size, TERRAIN_SUBDIVISION, TERRAIN_SUBDIVISION,
                                                               QRect(column * per_tile, row * per_tile, per_tile, per_tile));
            // The vertices stay flat in the mesh and are lifted in the shader, so a box taken from
            // the mesh alone would be flat and hills would be culled while still in view.
            // height_at repeats the displacement on the CPU.
            std::vector<QVector3D> displaced;
            displaced.reserve(part.positions.size());
            for (const QVector3D& p : part.positions)
                displaced.emplace_back(p.x(), float(height_at(QVector2D(p.x(), p.z()))), p.z());
            const Aabb box = Aabb::from_points(displaced.data(), int(displaced.size()));
            auto mesh = std::make_shared<Mesh>();
            mesh->add_surface(std::move(part));
            auto* tile = new MeshNode(mesh, _terrain);
            tile->set_name(QStringLiteral("Tile_%1_%2").arg(column).arg(row));
            tile->set_material_override(_terrain_mat);
            // One unit of slack below and one above, hence 2 on the height: a tile spanning 3 to 7
            // gets a box from 2 to 8.
            tile->set_custom_bounds(Aabb(box.position() - QVector3D(0, 1, 0), box.size() + QVector3D(0, 2, 0)));
            tile->set_light_limit(TERRAIN_LIGHTS);
            _terrain_tiles.push_back(tile);
        }
    // Marks may have been set before the material existed; this delivers the stored ones.
    _push_slot_marks();
}

void ColonyWorld::_build_camera() {
    _pivot = new Node3D(this);
    _pivot->set_name("Pivot");
    _camera = new Camera3D(_pivot);
    _camera->set_name("Camera");
    _camera->make_current();
    _rig.set_height_at([this](QVector2D p) { return height_at(p); });
    // The lookup runs on demand, so it may be installed before the slots exist. Until then, and
    // for unknown keys, the record has no root and the rig gets no frame.
    _rig.set_slot_lookup([this](const QString& key) -> std::optional<ColonyCamera::SlotFrame> {
        const ColonySlotRecord r = slot_record(key);
        if (!r.root) return std::nullopt;
        return ColonyCamera::SlotFrame{r.root->position(), r.size, r.top};
    });
    _rig.make(QSizeF(_viewport_size));
    _sync_camera();
}

void ColonyWorld::_build_rocks() {
    // The vent cones take the rock material too, with or without the rocks model.
    _rock_mat = AssetMaterials::get_material("rock");
    // A private copy, because _apply_look tints this material for the planet and the tint must not
    // spread to other users of the rock material.
    if (auto shader = std::dynamic_pointer_cast<ShaderMaterial>(_rock_mat)) _rock_mat = shader->duplicate();
    const ModelScenePtr scene = ModelScene::load(AssetMaterials::MODEL_DIR + "rocks.glb");
    if (!scene) return;
    // The model is only a carrier and is destroyed on return. The collected mesh pointers keep the
    // geometry alive.
    std::unique_ptr<Node3D> model(scene->instantiate());
    collect_meshes(model.get(), _big_rocks, _small_rocks);
    const auto buffers = ColonyScatter::rocks(int(_big_rocks.size()), int(_small_rocks.size()),
                                              [this](QVector2D p) { return height_at(p); });
    auto* rocks = new Node3D(this);
    rocks->set_name("Rocks");
    for (size_t i = 0; i < buffers.size(); ++i) {
        // Buffers come with the big meshes first, then the small ones: with 3 big rocks, buffer 4
        // belongs to small rock 1. There must be no more buffers than meshes, or the index runs
        // past the end.
        const MeshPtr& mesh = i < _big_rocks.size() ? _big_rocks[i] : _small_rocks[i - _big_rocks.size()];
        instanced(rocks, QStringLiteral("Rocks_%1").arg(i), mesh, _rock_mat, buffers[i], true);
    }
    _rock_buffers = int(buffers.size());
}

void ColonyWorld::_build_crystals() {
    _crystal_mat = ShaderMaterial::load(AssetMaterials::CRYSTAL_SHADER_PATH);
    if (_crystal_mat) {
        _crystal_mat->set_param("use_mesh_height", 1.0f);
        // Offset and span belong to the cone height of 3.0 used here and for the crystal field,
        // 1.5 being half of it. Change these numbers together.
        _crystal_mat->set_param("y_offset", 1.5f);
        _crystal_mat->set_param("y_span", 3.0f);
    }
    const auto crystals = ColonyScatter::crystals([this](QVector2D p) { return height_at(p); });
    _crystals = instanced(this, "Crystals", Primitives::cone(0.42f, 3.0f, 6, 1), _crystal_mat, crystals.shards, false);
    for (const auto& light : crystals.lights)
        _crystal_lights.push_back(_light(light.position, QVector3D(0.3f, 0.85f, 1.0f), 2.4f, float(light.range), 1.6f));
}

// Each point light goes into _lights. Callers that want it recoloured with the planet also add it
// to _crystal_lights; the vent light stays out and keeps its orange.
PointLight* ColonyWorld::_light(const QVector3D& at, QVector3D color, float energy, float range, float attenuation) {
    auto* light = new PointLight(this);
    light->set_position(at);
    light->set_color(color);
    light->set_energy(energy);
    light->set_range(range);
    light->set_attenuation(attenuation);
    _lights.push_back(light);
    return light;
}

void ColonyWorld::_build_dressing() {
    const auto heights = [this](QVector2D p) { return height_at(p); };
    // The two flags tell the scatter which rock sizes exist. The same tests guard the nodes below,
    // so missing models simply leave those groups out.
    const auto dressing = ColonyScatter::dressing(
        !_big_rocks.empty(), !_small_rocks.empty(), heights,
        [this](double angle, double offset) { return _water.shore_point(angle, offset); });
    if (!_big_rocks.empty()) {
        // With a single big rock the second group falls back to the first mesh.
        const MeshPtr& second = _big_rocks.size() > 1 ? _big_rocks[1] : _big_rocks[0];
        instanced(this, "Ore", _big_rocks[0], AssetMaterials::get_material("ore"), dressing.ore_a, true);
        instanced(this, "OreRocks", second, _rock_mat, dressing.ore_b, true);
        instanced(this, "Stones", _big_rocks[0], _rock_mat, dressing.stones, true);
    }
    instanced(this, "CrystalField", Primitives::cone(0.42f, 3.0f, 6, 1), _crystal_mat, dressing.crystal_field, false);
    for (const QVector3D& at : dressing.crystal_lights)
        _crystal_lights.push_back(_light(at, QVector3D(0.3f, 0.85f, 1.0f), 2.6f, 15.0f, 1.6f));

    _water_node = ColonyWaterSurface::build_surface(this, _water_field, _detail_noise);
    // An unchecked cast: the surface node must carry a ShaderMaterial as its override.
    if (_water_node) _water_mat = std::static_pointer_cast<ShaderMaterial>(_water_node->material_override());
    if (!_small_rocks.empty())
        instanced(this, "ShoreStones", _small_rocks[0], _rock_mat, dressing.shore_stones, true);

    const TexturePtr steam_dot = soft_dot(48);
    const auto mouth_mat = glowing(QVector3D(1.0f, 0.42f, 0.08f) * 2.6f);
    for (size_t i = 0; i < dressing.vents.size(); ++i) {
        const ColonyScatter::Vent& v = dressing.vents[i];
        const float s = float(v.scale);
        const double h = height_at(v.pos);
        auto* vent = new Node3D(this);
        vent->set_name(QStringLiteral("Vent_%1").arg(i));
        vent->set_position(on_ground(v.pos, h));
        auto* cone = new MeshNode(Primitives::cylinder(0.55f * s, 1.9f * s, 1.3f * s, 9), vent);
        cone->set_position(QVector3D(0, 0.55f * s, 0));
        cone->set_rotation_degrees(QVector3D(0, float(qRadiansToDegrees(v.turn)), 0));
        if (_rock_mat) cone->set_material_override(_rock_mat);
        auto* mouth = new MeshNode(Primitives::cylinder(0.46f * s, 0.46f * s, 0.05f, 9), vent);
        mouth->set_position(QVector3D(0, 1.22f * s, 0));
        mouth->set_material_override(mouth_mat);
        mouth->set_cast_shadow(GeometryNode::ShadowCasting::Off);
        auto* steam = new ParticleEmitter(vent);
        steam->set_name("Steam");
        steam->set_position(QVector3D(0, 1.4f * s, 0));
        steam->set_amount(14);
        steam->set_lifetime(3.6f);
        // As long as the lifetime, so the plume is already full when it first shows instead of
        // growing from nothing.
        steam->set_preprocess(3.6f);
        steam->set_direction(QVector3D(0.25f, 1.0f, 0.1f));
        steam->set_spread(12);
        steam->set_gravity(QVector3D(0.25f, 0.5f, 0.0f));
        steam->set_velocity(1.0f, 2.0f);
        steam->set_quad_size(QVector2D(1, 1));
        steam->set_scale_range(1.6f * s, 3.6f * s);
        steam->set_color(QVector4D(0.85f, 0.9f, 1.0f, 0.16f));
        steam->set_alpha_peak(0.2f);
        // A seed of its own for each vent, so neighbouring plumes do not puff in step.
        steam->set_seed(quint32(31 + i));
        steam->set_material_override(particle_quads(steam_dot, false));
        steam->set_cast_shadow(GeometryNode::ShadowCasting::Off);
        _steam.push_back(steam);
    }
    _light(dressing.vent_light, QVector3D(1.0f, 0.45f, 0.14f), 2.2f, 14.0f, 1.5f);

    // The landing deck with its marker rings and amber lamps.
    const QVector2D pad = Colony::SITE_PAD;
    const double ground = height_at(pad);
    auto* deck = new Node3D(this);
    deck->set_name("LandingDeck");
    deck->set_position(on_ground(pad, ground));
    auto* plate = new MeshNode(Primitives::cylinder(8.0f, 8.4f, 0.12f, 10), deck);
    plate->set_position(QVector3D(0, 0.05f, 0));
    auto plate_mat = StandardMaterial::create();
    plate_mat->set_albedo(QVector3D(0.07f, 0.078f, 0.095f));
    plate_mat->set_metallic(0.35f);
    plate_mat->set_roughness(0.62f);
    plate->set_material_override(plate_mat);
    plate->set_cast_shadow(GeometryNode::ShadowCasting::Off);
    const auto ring_mat = glowing(QVector3D(0.2f, 0.85f, 1.0f) * 1.8f);
    const std::pair<float, float> rings[] = {{6.88f, 0.07f}, {3.2f, 0.05f}};
    // Radius and half width become inner and outer radius: 6.88 and 0.07 give a ring from 6.81 to
    // 6.95.
    for (const auto& [radius, half] : rings) {
        auto* ring = new MeshNode(Primitives::torus(radius - half, radius + half, 64, 6), deck);
        ring->set_position(QVector3D(0, 0.13f, 0));
        ring->set_material_override(ring_mat);
        ring->set_cast_shadow(GeometryNode::ShadowCasting::Off);
    }
    std::vector<QMatrix4x4> lamps;
    for (int i = 0; i < 10; ++i) {
        // Ten lamps, 36 degrees apart, at radius 7.76, just inside the plate's smaller radius of
        // 8.
        const double a = TAU * i / 10.0;
        QMatrix4x4 m;
        m.translate(float(std::cos(a) * 7.76), 0.17f, float(std::sin(a) * 7.76));
        lamps.push_back(m);
    }
    instanced(deck, "Lamps", Primitives::box(QVector3D(0.22f, 0.1f, 0.22f)),
              glowing(QVector3D(1.0f, 0.62f, 0.18f) * 2.2f), lamps, false);
}

// Records are appended in the order of Colony::SLOTS, and both slot_record and pick_slot rely on
// equal indices in the two lists.
void ColonyWorld::_build_slots() {
    auto ring_mat = StandardMaterial::create();
    ring_mat->set_unshaded(true);
    ring_mat->set_albedo(QVector3D(1.0f, 0.72f, 0.25f));
    ring_mat->set_emission_enabled(true);
    ring_mat->set_emission(QVector3D(1.0f, 0.62f, 0.18f));
    ring_mat->set_emission_energy(3.0f);
    auto* holder = new Node3D(this);
    holder->set_name("Slots");
    for (int i = 0; i < Colony::SLOT_COUNT; ++i) {
        const Colony::Slot& slot = Colony::SLOTS[size_t(i)];
        ColonySlotRecord r;
        r.root = new Node3D(holder);
        r.root->set_name(QStringLiteral("Slot_") + slot.key);
        r.root->set_position(on_ground(slot.pos, height_at(slot.pos)));
        r.site = new Node3D(r.root);
        r.site->set_name("Site");
        for (int k = 0; k < 2; ++k) {
            // A slot of size 10 gets rings with inner radii 5.0 and 5.5, at heights 1.2 and 3.4.
            // step turns the first two children of the site node, so the rings must stay its first
            // children.
            const float inner = float(slot.size * (0.5 + 0.05 * k));
            auto* ring = new MeshNode(Primitives::torus(inner, inner + 0.14f, 48, 6), r.site);
            ring->set_name(QStringLiteral("Ring_%1").arg(k));
            ring->set_position(QVector3D(0, 1.2f + 2.2f * float(k), 0));
            ring->set_material_override(ring_mat);
            ring->set_cast_shadow(GeometryNode::ShadowCasting::Off);
        }
        r.site->set_visible(false);
        r.size = slot.size;
        // The assumed height used for framing and picking, 4.5 for a slot of size 10.
        r.top = slot.size * 0.45;
        _slots.push_back(r);
    }
}

void ColonyWorld::_build_dust() {
    _dust = new ParticleEmitter(this);
    _dust->set_name("Dust");
    _dust->set_position(QVector3D(0, 10, 0));
    _dust->set_amount(DUST_PARTICLES);
    _dust->set_lifetime(14);
    _dust->set_preprocess(14);
    _dust->set_emission_box(QVector3D(90, 10, 90));
    _dust->set_gravity(QVector3D(0, 0, 0));
    _dust->set_direction(QVector3D(1.0f, 0.1f, 0.3f));
    _dust->set_spread(30);
    _dust->set_velocity(0.3f, 1.1f);
    _dust->set_quad_size(QVector2D(0.34f, 0.34f));
    _dust->set_color(QVector4D(0.75f, 0.82f, 1.0f, 0.22f));
    _dust->set_seed(220);
    _dust->set_material_override(particle_quads(soft_dot(32), true));
    _dust->set_cast_shadow(GeometryNode::ShadowCasting::Off);
}

void ColonyWorld::set_planet(const QString& surface, const std::array<int, 3>& place) {
    // An unchanged planet returns early, which avoids a needless restart of the dust.
    if (surface == _biome && place == _place) return;
    _biome = surface;
    _place = place;
    _choose_look();
    if (_built) _apply_look();
}

void ColonyWorld::_choose_look() {
    _look = ColonyLook::choose(_biome, _place, _options);
    console_line(ColonyLook::welt_line(_look, _biome));
}

// Can run again for every planet change, so values are set outright and never built on the
// previous look. Each part is tested first because shaders and models may be missing.
void ColonyWorld::_apply_look() {
    const BiomeRow& row = PlanetVariant::biome(_look.variant);
    const ColonyLook::Values v = ColonyLook::values(_look);
    if (_sun) {
        _sun->set_color(v.sun_color);
        _sun->set_energy(v.sun_energy);
        // Height above the horizon becomes a downward pitch: 40 turns into -40.
        _sun->set_rotation_degrees(QVector3D(float(-_look.sun.height), float(_look.sun.turn), 0));
        _sun->set_shadow_blur(v.shadow_blur);
    }
    if (_rim) {
        _rim->set_color(v.rim_color);
        _rim->set_energy(v.rim_energy);
    }
    if (_fill) _fill->set_color(v.fill_color);
    if (_environment) {
        _environment->ambient_color = v.ambient_color;
        _environment->ambient_energy = v.ambient_energy;
        _environment->fog.color = v.fog_color;
        _environment->fog.density = v.fog_density;
    }
    if (_sky_mat) {
        _sky_mat->set_param("horizon_color", v.horizon);
        _sky_mat->set_param("haze_falloff", row.haze);
        _sky_mat->set_param("nebula_a", row.nebula_a);
        _sky_mat->set_param("nebula_b", row.nebula_b);
        _sky_mat->set_param("giant_a", row.giant_a);
        _sky_mat->set_param("giant_b", row.giant_b);
        _sky_mat->set_param("giant_size", row.giant_size);
    }
    if (_terrain_mat) {
        ShaderMaterial& m = *_terrain_mat;
        m.set_param("ground_tint", row.ground_tint);
        m.set_param("ground_desat", row.ground_desat);
        m.set_param("ground_gain", row.ground_gain);
        m.set_param("cliff_tint", row.cliff_tint);
        m.set_param("cliff_gain", row.cliff_gain);
        m.set_param("cliff_bands", row.cliff_bands);
        m.set_param("cover_color", row.cover_color);
        m.set_param("cover_color_b", row.cover_color_b);
        m.set_param("cover_mix", row.cover_mix);
        m.set_param("cover_amount", row.cover_amount);
        m.set_param("cover_plateau", row.cover_plateau);
        m.set_param("cover_cliff", row.cover_cliff);
        m.set_param("cover_alt", row.cover_alt);
        m.set_param("cover_rough", row.cover_rough);
        m.set_param("vein_color", row.vein_color);
        m.set_param("vein_strength", row.vein_strength);
        m.set_param("vein_width", row.vein_width);
    }
    if (auto rock = std::dynamic_pointer_cast<ShaderMaterial>(_rock_mat)) {
        // Tints are multiplied onto the surface table's values, not onto the material's current
        // ones; otherwise each planet change would darken or shift the rock further.
        for (const auto& [name, def] : AssetMaterials::SURFACES)
            if (name == QLatin1String("rock")) {
                rock->set_param("tint", def.tint * row.rock_tint);
                rock->set_param("wear_color", def.wear_color * row.rock_tint);
            }
    }
    if (_crystal_mat) {
        _crystal_mat->set_param("base_color", row.crystal_base);
        _crystal_mat->set_param("glow_color", row.crystal_glow);
        _crystal_mat->set_param("core_color", row.crystal_core);
        _crystal_mat->set_param("glow", row.crystal_power);
    }
    // Hides surplus shards without touching their transforms, so a later planet can show them
    // again. The minimum keeps the count within the instances that exist.
    if (_crystals) _crystals->set_visible_instance_count(std::min(v.crystal_shards, _crystals->instance_count()));
    for (PointLight* light : _crystal_lights)
        light->set_color(row.crystal_light);
    ColonyWaterSurface::apply_biome(_look.variant, _water_mat.get(), _terrain_mat.get(), v.air_tint);
    if (_dust) {
        _dust->set_color(row.dust_color);
        _dust->set_direction(row.dust_dir.normalized());
        _dust->set_gravity(row.dust_gravity);
        // Scales the base range from _build_dust: a dust_speed of 2 gives 0.6 to 2.2.
        _dust->set_velocity(0.3f * row.dust_speed, 1.1f * row.dust_speed);
        _dust->set_scale_range(row.dust_size, 1.6f * row.dust_size);
        _dust->set_amount(v.dust_particles);
        // Particles already in flight would keep drifting with the old settings, so the emitter
        // starts afresh.
        _dust->restart();
    }
}

ColonySlotRecord ColonyWorld::slot_record(const QString& key) const {
    const int i = Colony::slot_index(key);
    // An unknown key, or a call before the slots are built, yields an empty record. Callers test
    // its root for null.
    if (i < 0 || size_t(i) >= _slots.size()) return {};
    return _slots[size_t(i)];
}

void ColonyWorld::set_slot_marks(const QHash<QString, int>& marks) {
    _marks = marks;
    _push_slot_marks();
}

void ColonyWorld::_push_slot_marks() {
    if (!_terrain_mat) return;
    std::vector<QVector4D> rows;
    for (int i = 0; i < Colony::SLOT_COUNT; ++i) {
        const Colony::Slot& slot = Colony::SLOTS[size_t(i)];
        // Slots without an entry count as 0, and values outside 0 to 3 are pulled in, so 7 becomes
        // 3.
        const int mark = std::clamp(_marks.value(QString::fromLatin1(slot.key), 0), 0, 3);
        // The row layout is a contract with the terrain shader: x, z, radius, mark. All slots are
        // sent each time, in slot order.
        rows.emplace_back(slot.pos.x(), slot.pos.y(), float(Colony::slot_radius(i)), float(mark));
    }
    _terrain_mat->set_param("slot_marks", rows);
}

void ColonyWorld::set_viewport_size(QSize pixels) {
    // At least one pixel each way, since a minimised window can report zero and the aspect ratio
    // would divide by it. The size is stored even before the rig is made, and _build_camera then
    // picks it up.
    _viewport_size = QSize(std::max(pixels.width(), 1), std::max(pixels.height(), 1));
    if (_rig.is_made()) {
        _rig.set_viewport(QSizeF(_viewport_size));
        _sync_camera();
    }
}

void ColonyWorld::set_view_shift(QVector2D shift, double free_v, double free_h) {
    // Only the rig changes here; the camera node follows at the next _sync_camera.
    _rig.set_view_shift(shift, free_v, free_h);
}

void ColonyWorld::focus_slot(const QString& key) {
    if (_camera) _rig.focus_slot(key);
}

void ColonyWorld::restore_view() {
    _rig.restore_view();
}

void ColonyWorld::handle_input(QEvent* event, double scale) {
    handle_colony_input(_rig, event, scale);
}

QString ColonyWorld::pick_slot(QPointF pos) const {
    if (!_camera) return {};
    std::vector<PickSlot> candidates;
    for (int i = 0; i < int(_slots.size()); ++i) {
        const ColonySlotRecord& r = _slots[size_t(i)];
        candidates.push_back({QString::fromLatin1(Colony::SLOTS[size_t(i)].key), {r.root->position(), r.size, r.top}});
    }
    // The leading colons are needed, as the member of the same name hides the free function.
    return ::pick_slot(_rig, candidates, pos);
}

// The flag is false for unknown slots and before the camera exists, and the point then carries no
// meaning.
std::pair<QPointF, bool> ColonyWorld::slot_screen_pos(const QString& key) const {
    const ColonySlotRecord r = slot_record(key);
    if (!_camera || !r.root) return {QPointF(), false};
    return ::slot_screen_pos(_rig, {r.root->position(), r.size, r.top});
}

void ColonyWorld::set_quality(int level) {
    // Levels build on each other: 0 has no lamps, 1 switches them on, 2 and 3 add sun shadows.
    _quality = std::clamp(level, 0, 3);
    if (_construction) _construction->set_quality(_quality);
    if (_sun) _sun->set_shadow_enabled(_quality >= 2);
    _apply_lamp_rule(this);
}

// Walks every descendant, so it reaches point lights that were not made by _light. Directional
// lights are left alone.
void ColonyWorld::_apply_lamp_rule(Node3D* subtree) const {
    const bool on = _quality >= 1 && !_options.ohne_lampen;
    if (auto* light = qobject_cast<PointLight*>(subtree)) light->set_visible(on);
    for (Node3D* child : subtree->child_nodes())
        _apply_lamp_rule(child);
}

void ColonyWorld::step(double dt) {
    // Retries the build each frame until the height noise is ready. The world clock does not
    // advance meanwhile, so animation starts at zero.
    if (!_built) {
        _build();
        return;
    }
    _clock += dt;
    _check_probe();
    if (_construction) {
        _construction->frame(dt);
        // A focus that is not finite means there is nothing to follow, and the camera keeps its
        // target.
        const QVector3D focus = _construction->debug_focus();
        if (!_embedded && !_options.bau.isEmpty() && _options.bau_kran && std::isfinite(focus.x()))
            _rig.set_look_at(focus);
    }
    if (_traffic) _traffic->step(dt);
    for (const ColonySlotRecord& r : _slots) {
        if (!r.site || !r.site->visible()) continue;
        // The rings sway by 0.1 radians, about 5.7 degrees, and spin in opposite directions at 0.9
        // and 1.3 radians per second, about 52 and 74 degrees. Hidden sites are skipped; as the
        // angles come from the clock, they show the right pose when they reappear.
        for (int k = 0; k < 2 && k < int(r.site->child_nodes().size()); ++k)
            r.site->child_nodes()[size_t(k)]->set_rotation_degrees(
                QVector3D(float(qRadiansToDegrees(0.1 * std::sin(1.3 * _clock + 1.7 * k))),
                          float(qRadiansToDegrees(_clock * (k == 0 ? 0.9 : -1.3))),
                          float(qRadiansToDegrees(0.1 * std::cos(1.1 * _clock + 2.1 * k)))));
    }
    // Runs after construction, which may have moved the look-at point, so the camera shows this
    // frame's target and not the last one's.
    _rig.step(dt);
    _sync_camera();
    ++_frame;
    // A probe held at a construction time is shot at least 39 frames after its clock gets there.
    if (!_embedded && !_options.bau.isEmpty() && _options.bau_zeit && _construction &&
        _construction->clock() < *_options.bau_zeit)
        _frame = std::min(_frame, _options.frames - 40);
}

void ColonyWorld::_sync_camera() {
    if (!_camera) return;
    // Position first, because look_at turns the camera from where it stands.
    _camera->set_position(_rig.position());
    _camera->look_at(_rig.look_at());
    // The four edges are passed separately, so the window need not be centred on the view axis.
    const ColonyCamera::NearWindow w = _rig.near_window();
    _camera->set_frustum(float(w.left), float(w.right), float(w.bottom), float(w.top), float(ColonyCamera::NEAR),
                         float(ColonyCamera::FAR));
    // Far-swap nodes measure screen sizes by this lens.
    _camera->set_fov(float(_rig.field_of_view()));
    _camera->set_fit_width(_rig.fit_width());
}
