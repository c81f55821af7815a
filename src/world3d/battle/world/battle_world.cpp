#include "battle_world.h"

#include "battle_demo.h"
#include "battle_look.h"
#include "battle_motion.h"

#include "asset_materials.h"
#include "camera_3d.h"
#include "instanced_mesh_node.h"
#include "mesh_node.h"
#include "model_life.h"
#include "point_light.h"
#include "primitives.h"
#include "user_args.h"
#include "viewport.h"

#include <algorithm>
#include <cmath>

namespace Battle {

namespace {
constexpr float NEAR_PLANE = 0.6f;
constexpr float FAR_PLANE = 9000.0f;

NoiseTexturePtr noise(int size, float frequency, int octaves, quint32 seed) {
    NoiseParams p;
    p.width = p.height = size;
    p.seed = seed;
    p.frequency = frequency;
    p.octaves = octaves;
    p.gain = 0.52f;
    p.seamless = true;
    p.mipmaps = true;
    return NoiseTexture::create(p);
}

QMatrix4x4 matrix(const Xform& x) {
    const Basis& b = x.basis;
    const QVector3D& o = x.origin;
    return QMatrix4x4(b.x.x(), b.y.x(), b.z.x(), o.x(), b.x.y(), b.y.y(), b.z.y(), o.y(), b.x.z(), b.y.z(),
                      b.z.z(), o.z(), 0, 0, 0, 1);
}

std::optional<double> number(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

std::vector<float> rows_of(const std::vector<Xform>& xfs) {
    std::vector<float> out;
    out.reserve(xfs.size() * 12);
    for (const Xform& x : xfs) {
        const QMatrix4x4 m = matrix(x);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                out.push_back(m(r, c));
    }
    return out;
}

MeshPtr keel_to_mesh(const KeelMesh& keel, MaterialPtr material) {
    SurfaceArrays a;
    a.positions = keel.positions;
    a.normals = keel.normals;
    a.colors = keel.colors;
    auto mesh = std::make_shared<Mesh>();
    mesh->add_surface(std::move(a), std::move(material), keel.surface);
    return mesh;
}
} // namespace

BattleOptions BattleOptions::read(const QStringList& args) {
    BattleOptions o;
    for (const QString& arg : args) {
        const auto value = [&](const char* prefix) -> std::optional<QString> {
            const QString p = QLatin1String(prefix);
            return arg.startsWith(p) ? std::optional<QString>(arg.mid(p.size())) : std::nullopt;
        };
        if (auto v = value("--shot="))
            o.shot = *v;
        else if (auto v = value("--time="))
            o.time = number(*v).value_or(o.time);
        else if (auto v = value("--report="))
            o.report = *v;
        else if (auto v = value("--missing="))
            o.missing = v->split(',', Qt::SkipEmptyParts);
        else if (auto v = value("--yaw="))
            o.yaw = number(*v).has_value() ? number(*v) : o.yaw;
        else if (auto v = value("--pitch="))
            o.pitch = number(*v).has_value() ? number(*v) : o.pitch;
        else if (auto v = value("--dist="))
            o.dist = number(*v).has_value() ? number(*v) : o.dist;
        else if (auto v = value("--look=")) {
            const QStringList parts = v->split(',');
            std::array<std::optional<double>, 3> n;
            if (parts.size() == 3) {
                for (int i = 0; i < 3; ++i)
                    n[std::size_t(i)] = number(parts[i]);
                if (n[0] && n[1] && n[2]) o.look = QVector3D(float(*n[0]), float(*n[1]), float(*n[2]));
            }
        }
    }
    for (QString& key : o.missing)
        key = key.trimmed();
    return o;
}

BattleWorld::BattleWorld(Node3D* parent) : Node3D(parent) {
    set_name("BattleWorld");
    connect(this, &Node3D::entered_tree, this, [this] {
        if (!_camera) _construct();
    });
}

BattleWorld::~BattleWorld() = default;

bool BattleWorld::noise_ready() const {
    return _noise && _planet_noise && _noise->ready() && _planet_noise->ready();
}

void BattleWorld::_construct() {
    if (!_embedded) _options = BattleOptions::read(UserArgs::all());
    _noise = noise(256, 0.012f, 5, 811);
    _planet_noise = noise(512, 0.006f, 6, 2027);
    _models.side_shader();
    _backdrop.build(this, _noise, _planet_noise);
    _camera = new Camera3D(this);
    _camera->set_name("Kamera");
    _camera->set_perspective(40, NEAR_PLANE, FAR_PLANE);
    _camera->make_current();
    _apply_aspect();
    _fx = new BattleFxNode(AssetMaterials::get_material("steel_dark"), this);
    if (_embedded) return;
    _models.pretend_missing = _options.missing;
    setup(Demo::body(_options.report));
    set_time(_options.time);
    if (_options.has_camera())
        set_free_camera(_options.yaw.value_or(0.0), _options.pitch.value_or(0.2),
                        _options.dist.value_or(130.0), _options.look.value_or(QVector3D()));
}

double BattleWorld::view_aspect() const {
    const QSize s = _camera ? _camera->viewport_size() : QSize(1, 1);
    return double(s.width()) / std::max(s.height(), 1);
}

void BattleWorld::_apply_aspect() {
    if (!_camera) return;
    const QSize s = _camera->viewport_size();
    if (s == _lens_size) return;
    _lens_size = s;
    const Lens l = lens();
    _camera->set_fov(float(l.fov));
    _camera->set_keep_width(l.spans_width);
}

int BattleWorld::round_now() const {
    return _plan ? Plan::round_at(*_plan, _time) : 0;
}

void BattleWorld::set_time(double t) {
    _time = std::isfinite(t) ? std::max(t, 0.0) : 0.0;
    if (_is_built) _stand_units();
}

void BattleWorld::set_free_camera(double yaw, double pitch, double dist, const QVector3D& target) {
    _yaw = yaw;
    _pitch = pitch;
    _dist = dist;
    _target = target;
    _camera_set = true;
}

void BattleWorld::setup(const QJsonObject& body) {
    _plan = std::make_unique<BattlePlan>(Plan::build(body));
    _is_built = false;
    _time = 0;
    _build_battle();
}

void BattleWorld::_build_battle() {
    if (_battle_root) {
        remove_child(_battle_root);
        _battle_root->deleteLater();
    }
    _battle_root = new Node3D(this);
    _battle_root->set_name("Schlacht");
    _models.clear_types();
    _views.clear();
    _heroes = {};
    _pad_mms = {};
    _dome = nullptr;
    _dome_mat.reset();
    if (_fx) {
        _fx->clear();
        _fx->reseed(int(_plan->seed));
    }
    _build_steps.clear();
    _shots.reset();
    _scene = BattleScene::for_plan(*_plan, view_aspect());
    if (_fx)
        _shots =
            std::make_unique<BattleShots>(_scene, _fx->fx(), _muted, static_cast<BattleWorldLink&>(*this));
    _views.assign(_scene.units.size(), UnitView());

    for (int side = 0; side < 2; ++side)
        for (int g = 0; g < int(_plan->sides[side].groups.size()); ++g)
            _build_steps.push_back([this, side, g] { _step_measure(side, g); });
    _build_steps.push_back([this] { _step_layout(); });
    for (int side = 0; side < 2; ++side)
        for (int g = 0; g < int(_plan->sides[side].groups.size()); ++g)
            _build_steps.push_back([this, side, g] { _step_place(side, g); });
    _build_steps.push_back([this] { _step_finish(); });
}

void BattleWorld::_step_measure(int side, int group) {
    const Group& g = _plan->sides[side].groups[std::size_t(group)];
    const TypeInfo& info = _models.type_info(g.def);
    for (int i = g.first; i < g.first + g.visible; ++i)
        _scene.units[std::size_t(i)].set_half(info.half);
}

void BattleWorld::_step_layout() {
    _formation.layout_side(_scene, ATT);
    _formation.layout_side(_scene, DEF);
    _formation.layout_platform(_scene);
    for (int side = 0; side < 2; ++side) {
        const auto& groups = _plan->sides[side].groups;
        std::vector<int> order(groups.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return groups[std::size_t(a)].def.len > groups[std::size_t(b)].def.len;
        });
        for (int g : order) {
            if (int(_heroes[side].size()) >= HEROES_PER_SIDE) break;
            if (_models.type_info(groups[std::size_t(g)].def).scene) _heroes[side].insert(g);
        }
    }
    _draw_platform();
}

void BattleWorld::_draw_platform() {
    if (!_scene.has_platform) return;
    const int side = _scene.platform_side;
    const std::vector<float> rows = rows_of(_scene.pad_xf);
    const int count = int(_scene.pad_xf.size());
    MeshPtr pad;
    // The pad file is looked up directly: pretending a unit model missing leaves it alone.
    if (ModelScenePtr scene = AssetMaterials::model_scene("build_pad")) {
        QMatrix4x4 root;
        root.scale(float(PAD_SCALE));
        pad = _models.merge_scene(*scene, root, side, {"rock"});
    } else {
        pad = keel_to_mesh(BattleFormation::keel_mesh(true), _models.side_material("deck", side));
    }
    const MeshPtr keel =
        keel_to_mesh(BattleFormation::keel_mesh(false), _models.side_material("steel_dark", side));
    const QStringList names{"Plattformen", "Kiele"};
    const MeshPtr meshes[2] = {pad, keel};
    for (int i = 0; i < 2; ++i) {
        auto* mm = new InstancedMeshNode(_battle_root);
        mm->set_name(names[i]);
        mm->set_mesh(meshes[i]);
        mm->set_cast_shadow(GeometryNode::ShadowCasting::Off);
        mm->set_instance_count(count);
        mm->set_buffer(rows);
        mm->set_transform(matrix(_scene.platform_xf));
        _pad_mms[std::size_t(i)] = mm;
    }
    if (!_scene.has_dome) return;
    _dome_mat = BattleBackdrop::shader_mat("battle_shield", 1);
    _dome_mat->set_param("color", SIDE_SHIELD[side]);
    _dome_mat->set_param("cells", 16.0f);
    _dome_mat->set_param("hit_gain", 0.45f);
    _dome_mat->set_param("hit_focus", 60.0f);
    _dome = new MeshNode(Primitives::sphere(1, 48, 24), _battle_root);
    _dome->set_name("Schutzkuppel");
    _dome->set_material_override(_dome_mat);
    _dome->set_cast_shadow(GeometryNode::ShadowCasting::Off);
    _dome->set_transform(matrix(_scene.dome_xf));
}

void BattleWorld::_step_place(int side, int group) {
    const Group& g = _plan->sides[side].groups[std::size_t(group)];
    if (g.visible <= 0) return;
    TypeInfo& info = _models.type_info(g.def);
    const bool hero = _heroes[side].count(group) > 0;
    if (hero) _make_hero(_scene.units[std::size_t(g.first)], info);
    const int copies = g.visible - (hero ? 1 : 0);
    if (copies <= 0) return;
    auto* mm = new InstancedMeshNode(_battle_root);
    mm->set_name(QString("Gruppe %1 %2").arg(side).arg(g.key));
    mm->set_mesh(_models.merged_mesh(info, side, g.role, g.def.len));
    mm->set_cast_shadow(GeometryNode::ShadowCasting::Off);
    mm->set_custom_bounds(Aabb(QVector3D(-900, -400, -600), QVector3D(1800, 800, 1200)));
    mm->set_instance_count(copies);
    for (int k = 0; k < copies; ++k) {
        UnitView& v = _views[std::size_t(g.first + (hero ? 1 : 0) + k)];
        v.mm = mm;
        v.mi = k;
    }
}

void BattleWorld::_make_hero(BattleUnit& u, TypeInfo& info) {
    auto* pivot = new Node3D(_battle_root);
    pivot->set_name(QString("Held %1 %2").arg(u.side).arg(u.key));
    Node3D* model = info.scene->instantiate();
    pivot->add_child(model);
    model->set_scale(float(info.scale));
    model->set_position(-info.center);
    const bool turret = is_platform_role(u.role);
    AssetMaterials::apply(model);
    _models.apply_side(model, u.side, turret);
    if (turret) BattleModels::hide_rock(model);
    ModelLife* life = ModelLife::attach(model);
    if (life) life->set_active(false);
    model->visit([](Node3D* n) {
        if (auto* light = qobject_cast<PointLight*>(n)) light->set_visible(false);
        if (auto* geometry = qobject_cast<GeometryNode*>(n))
            geometry->set_cast_shadow(GeometryNode::ShadowCasting::Off);
    });
    _views[std::size_t(u.index)].node = pivot;
    _views[std::size_t(u.index)].life = life;
}

void BattleWorld::_step_finish() {
    _backdrop.place_planet(_plan->coords);
    _is_built = true;
    _stand_units();
    if (!_camera_set) _frame_start_view();
    emit built();
}

void BattleWorld::_stand_units() {
    _scene.time = _time;
    for (BattleUnit& u : _scene.units) {
        const PlanUnit& r = _plan->units[std::size_t(u.index)];
        u.alive = r.death > _time;
        u.dying = u.alive && !r.alive_at(_time);
    }
    update_fleet(_scene);
    update_units(_scene, 0);
    for (const BattleUnit& u : _scene.units)
        _sync_unit(u);
    _spawn_shots_in_flight();
}

void BattleWorld::_spawn_shots_in_flight() {
    if (!_shots) return;
    _shots->clear();
    for (const Shot& shot : _plan->shots) {
        if (shot.t > _time) break;
        const Weapon* weapon = weapon_of(shot.weapon);
        const double end = weapon && weapon->dur > 0 ? shot.t + weapon->dur : shot.hit;
        if (_time < end) _shots->spawn_shot(shot);
    }
}

Heard BattleWorld::heard(const QVector3D&) const {
    return {};
}

void BattleWorld::_sync_unit(const BattleUnit& u) {
    const UnitView& v = _views[std::size_t(u.index)];
    const QMatrix4x4 m = u.alive ? matrix(u.xf)
                                 : QMatrix4x4(0, 0, 0, u.xf.origin.x(), 0, 0, 0, u.xf.origin.y(), 0, 0, 0,
                                              u.xf.origin.z(), 0, 0, 0, 1);
    if (v.node) {
        v.node->set_transform(m);
        v.node->set_visible(u.alive);
    }
    if (v.mm) v.mm->set_instance_transform(v.mi, m);
}

void BattleWorld::_frame_start_view() {
    // The whole battle as it stands, seen from a little to the attacker's side and above.
    QVector3D lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
    const auto take = [&](const QVector3D& p, float r) {
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], p[k] - r);
            hi[k] = std::max(hi[k], p[k] + r);
        }
    };
    for (const BattleUnit& u : _scene.units)
        if (u.alive) take(u.xf.origin, u.half.length());
    if (_scene.has_platform) take(_scene.platform_xf.origin, float(_scene.platform_radius));
    if (lo.x() > hi.x()) lo = hi = QVector3D();
    const QVector3D half = (hi - lo) * 0.5f + QVector3D(2, 2, 2);
    const bool portrait = _scene.aspect < 0.9;
    const double yaw = -0.3, pitch = 0.2 + (portrait ? 0.2 : 0.0);
    const double hx = std::hypot(half.x() * std::cos(yaw), half.z() * std::sin(yaw));
    const double deep = std::hypot(half.x() * std::sin(yaw), half.z() * std::cos(yaw));
    const double hy = std::hypot(half.y() * std::cos(pitch), deep * std::sin(pitch));
    _yaw = yaw;
    _pitch = pitch;
    _dist = fit_distance(1.2 * hx, 1.2 * hy);
    _target = (lo + hi) * 0.5f;
}

void BattleWorld::_update_camera() {
    _pitch = std::clamp(_pitch, -0.35, 1.35);
    _dist = std::clamp(_dist, 10.0, 520.0);
    const QVector3D pos =
        _target + float(_dist) * QVector3D(float(std::sin(_yaw) * std::cos(_pitch)), float(std::sin(_pitch)),
                                           float(std::cos(_yaw) * std::cos(_pitch)));
    _camera->set_position(pos);
    if ((pos - _target).length() > 0.1f) _camera->look_at(_target, UP);
}

void BattleWorld::step(double dt) {
    if (!_camera) return;
    _apply_aspect();
    if (!_build_steps.empty()) {
        auto next = std::move(_build_steps.front());
        _build_steps.pop_front();
        next();
    }
    _update_camera();
    _fx->begin_frame(_is_built ? dt : 0.0, _camera->position());
    if (_is_built && _shots) {
        _shots->update_shots();
        _shots->draw_engines();
    }
    _fx->update_shields(dt, [this](int i) {
        return _shots ? _shots->shield_center(i) : Xform{Basis{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {}};
    });
    _fx->end_frame();
}

QString BattleWorld::render_info() const {
    const Viewport* vp = viewport();
    const RenderStats stats = vp ? vp->stats() : RenderStats();
    return QString("%1 · %2 Modelle, %3 Zeichenaufrufe, %4 Dreiecke, %5 Lichtflecken, %6 Strahlen")
        .arg(camera_info())
        .arg(_scene.units.size())
        .arg(stats.draw_calls())
        .arg(stats.triangles())
        .arg(_fx ? _fx->fx().live_sprites() : 0)
        .arg(_fx ? _fx->fx().live_beams() : 0);
}

} // namespace Battle
