/*
 * Takes a battle report to a running scene. setup makes the plan, and _build_battle clears the old
 * battle and queues the new one as small steps, of which step runs one per frame. The last queued
 * step places the units and marks the battle as built; from then on step advances the timeline,
 * copies unit poses to their nodes or instance slots, and feeds sound and camera. The scene's
 * units and _views share one index, and the timeline works on the scene held here.
 */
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
#include "world_parts.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QTouchEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace Battle {

namespace {
constexpr float NEAR_PLANE = 0.6f;
constexpr float FAR_PLANE = 9000.0f;

// The basis vectors become columns and the origin the fourth one, while the constructor takes its
// values row by row.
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

// Twelve floats per transform: three rows of four, with the position at the end of each row. The
// constant last row is left out.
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

// Unknown arguments are ignored, and the last of several equal ones wins. A value that is no
// number leaves the earlier setting: after a valid yaw, a malformed one changes nothing.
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
            // The look point counts only with exactly three valid numbers; 1,2 or 1,x,3 leaves it
            // unset.
            if (parts.size() == 3) {
                for (int i = 0; i < 3; ++i)
                    n[std::size_t(i)] = number(parts[i]);
                if (n[0] && n[1] && n[2]) o.look = QVector3D(float(*n[0]), float(*n[1]), float(*n[2]));
            }
        }
    }
    // Splitting at commas keeps blanks, so "a, b" needs this to match the key b.
    for (QString& key : o.missing)
        key = key.trimmed();
    return o;
}

BattleWorld::BattleWorld(Node3D* parent) : Node3D(parent) {
    set_name("BattleWorld");
    _sound = new BattleSoundNode(this);
    connect(this, &Node3D::exiting_tree, _sound, [this] { _sound->audio().left_tree(); });
    // Building waits until the node first enters a tree. The camera check keeps a later re-entry
    // from building everything twice.
    connect(this, &Node3D::entered_tree, this, [this] {
        if (!_camera) _construct();
    });
}

BattleWorld::~BattleWorld() = default;

bool BattleWorld::noise_ready() const {
    return _noise && _planet_noise && _noise->ready() && _planet_noise->ready();
}

// Makes the parts that outlive a single battle: backdrop, camera, effects node and lens fit. The
// effects node must exist before setup, because the timeline reaches it through _fx_playback. When
// embedded it stops after these parts and waits for a call to setup; standalone it reads the
// options and starts a demo battle.
void BattleWorld::_construct() {
    if (!_embedded) _options = BattleOptions::read(UserArgs::all());
    _noise = world_parts::noise(256, 0.012f, 5, 811);
    _planet_noise = world_parts::noise(512, 0.006f, 6, 2027);
    _models.side_shader();
    _backdrop.build(this, _noise, _planet_noise);
    _camera = new Camera3D(this);
    _camera->set_name("Kamera");
    _camera->set_perspective(40, NEAR_PLANE, FAR_PLANE);
    _camera->make_current();
    _apply_aspect();
    _fx = new BattleFxNode(AssetMaterials::get_material("steel_dark"), this);
    _director.set_fit([this](double hx, double hy) { return fit_distance(hx, hy); });
    if (_embedded) return;
    _models.pretend_missing = _options.missing;
    // A screenshot run is silent and jumps to the requested time below.
    if (!_options.shot.isEmpty()) _sound->audio().enabled = false;
    setup(Demo::body(_options.report));
    if (!_options.shot.isEmpty()) seek(_options.time);
    // Comes after setup, so the options have the last word on the camera. An option not given
    // takes yaw 0, pitch 0.2, distance 130 or the origin.
    if (_options.has_camera())
        set_free_camera(_options.yaw.value_or(0.0), _options.pitch.value_or(0.2),
                        _options.dist.value_or(130.0), _options.look.value_or(QVector3D()));
}

double BattleWorld::view_aspect() const {
    const QSize s = _camera ? _camera->viewport_size() : QSize(1, 1);
    // The floor of 1 keeps a viewport of height 0 from dividing by zero.
    return double(s.width()) / std::max(s.height(), 1);
}

void BattleWorld::_apply_aspect() {
    if (!_camera) return;
    const QSize s = _camera->viewport_size();
    // The lens depends only on the viewport size, so this can run each frame and costs nothing
    // until the size changes.
    if (s == _lens_size) return;
    _lens_size = s;
    const Lens l = lens();
    _camera->set_fov(float(l.fov));
    _camera->set_keep_width(l.spans_width);
}

int BattleWorld::round_now() const {
    return _plan ? Plan::round_at(*_plan, time()) : 0;
}

qint64 BattleWorld::side_count(int side) const {
    return _plan && (side == ATT || side == DEF) ? Plan::side_count(*_plan, side, time()) : 0;
}

// Side is checked before it is used as an index; an unknown side or a battle without a plan
// reports 0.
qint64 BattleWorld::side_start(int side) const {
    return _plan && (side == ATT || side == DEF) ? _plan->sides[side].start : 0;
}

// Kept here as well as in the timeline, because each battle gets a new timeline that _build_battle
// sets from these fields.
void BattleWorld::set_paused(bool on) {
    _paused = on;
    if (_timeline) _timeline->set_paused(on);
}

void BattleWorld::set_speed(double factor) {
    // A value that is not finite becomes normal speed; others are held between 0.25 and 8, so 0
    // gives 0.25 and 20 gives 8.
    _speed = std::isfinite(factor) ? std::clamp(factor, 0.25, 8.0) : 1.0;
    if (_timeline) _timeline->set_speed(_speed);
}

void BattleWorld::skip() {
    if (!_is_built) return;
    _timeline->skip();
    // Read back so that the flag here agrees with the timeline after the jump.
    _paused = _timeline->paused();
}

void BattleWorld::restart() {
    if (!_is_built) return;
    _director.cut_to_auto();
    _timeline->restart();
}

// Needs only the timeline, which exists as soon as setup returns. That lets _construct seek before
// the build queue has run, unlike skip and restart.
void BattleWorld::seek(double t) {
    if (!_timeline) return;
    _timeline->seek(t);
    _paused = false;
}

void BattleWorld::set_auto_camera(bool on) {
    _director.set_auto(on);
}

void BattleWorld::set_free_camera(double yaw, double pitch, double dist, const QVector3D& target) {
    // Automatic control goes off first, then the pose is written directly into the director,
    // without limits applied here.
    _director.set_auto(false);
    _director.yaw = yaw;
    _director.pitch = pitch;
    _director.dist = dist;
    _director.target = target;
}

// The built flag falls before the rebuild, so input, markers and playback stay off until the new
// finishing step.
void BattleWorld::setup(const QJsonObject& body) {
    _plan = std::make_unique<BattlePlan>(Plan::build(body));
    _is_built = false;
    _build_battle();
}

// Clears what belongs to the old battle, then queues the new one. May be called while an earlier
// build is still running.
void BattleWorld::_build_battle() {
    // deleteLater keeps the old nodes alive for a while, but the raw pointers to them in _views,
    // _pad_mms and _dome are cleared below so that nothing reaches them afterwards.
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
    // Steps left from an earlier build carry side and group numbers of the old plan and must not
    // run against the new one.
    _build_steps.clear();
    // The old timeline goes before _scene is overwritten, because it was set up on that scene.
    _timeline.reset();
    _scene = BattleScene::for_plan(*_plan, view_aspect());
    _sound->audio().stop_all();
    // Effects go to the effects node, which exists before the first playback step.
    _timeline = std::make_unique<BattleTimeline>(_scene, _fx_playback, _sound->audio(),
                                                 static_cast<PlaybackStage&>(*this));
    _timeline->set_paused(_paused);
    _timeline->set_speed(_speed);
    _timeline->on_round = [this](int r) { emit round_changed(r); };
    _timeline->on_finished = [this] { emit finished(); };
    _timeline->on_jump = [this] { _director.end_blend(); };
    _timeline->reset_clock();
    // One view per unit, found by the unit's index. A view stays empty until _step_place fills it.
    _views.assign(_scene.units.size(), UnitView());

    // The order matters: the layout needs the measured sizes of every group, and placing needs the
    // heroes the layout chose. With three groups against two, the queue holds 5 + 1 + 5 + 1 = 12
    // steps, one per frame.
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
    // A group's visible units lie next to each other in the scene from g.first on, and all of them
    // share the size of their type.
    for (int i = g.first; i < g.first + g.visible; ++i)
        _scene.units[std::size_t(i)].set_half(info.half);
}

// Runs when all sizes are known. Both sides are laid out before the platform, then the heroes are
// chosen and the platform is drawn.
void BattleWorld::_step_layout() {
    _formation.layout_side(_scene, ATT);
    _formation.layout_side(_scene, DEF);
    _formation.layout_platform(_scene);
    for (int side = 0; side < 2; ++side) {
        const auto& groups = _plan->sides[side].groups;
        std::vector<int> order(groups.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        // Longest types first; the stable sort keeps the plan's order among equal lengths, so the
        // choice does not vary between runs.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return groups[std::size_t(a)].def.len > groups[std::size_t(b)].def.len;
        });
        for (int g : order) {
            if (int(_heroes[side].size()) >= HEROES_PER_SIDE) break;
            // A group without a model is passed over and takes up no hero place, so the next
            // shorter type moves up.
            if (_models.type_info(groups[std::size_t(g)].def).scene) _heroes[side].insert(g);
        }
    }
    _draw_platform();
}

void BattleWorld::_draw_platform() {
    if (!_scene.has_platform) return;
    const int side = _scene.platform_side;
    // Pads and keels share these rows, so a pad number addresses the same instance in both nodes;
    // show_unit relies on that.
    const std::vector<float> rows = rows_of(_scene.pad_xf);
    const int count = int(_scene.pad_xf.size());
    MeshPtr pad;
    // The pad file is looked up directly: pretending a unit model missing leaves it alone.
    if (ModelScenePtr scene = AssetMaterials::model_scene("build_pad")) {
        QMatrix4x4 root;
        root.scale(float(PAD_SCALE));
        pad = _models.merge_scene(*scene, root, side, {"rock"});
    } else {
        // No pad model: a generated mesh takes its place, so the platform still has a deck.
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
        // The instance rows are relative to the platform, and the node's own transform puts the
        // whole platform in place.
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

// Gives every visible unit of the group something to draw. With five units and a hero, the first
// unit becomes the hero and the other four take instances 0 to 3. A hero group of one unit needs
// no instanced node.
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
    // The type info is fetched again here and not kept from the measuring step, because its
    // reference may not outlast further lookups.
    mm->set_mesh(_models.merged_mesh(info, side, g.role, g.def.len));
    mm->set_cast_shadow(GeometryNode::ShadowCasting::Off);
    // A fixed box of 1800 by 800 by 1200 around the origin, so the bounds do not depend on where
    // the copies have moved.
    mm->set_custom_bounds(Aabb(QVector3D(-900, -400, -600), QVector3D(1800, 800, 1200)));
    mm->set_instance_count(copies);
    // Copies draw nothing until the finishing step has put them at their start pose.
    mm->set_visible_instance_count(0);
    for (int k = 0; k < copies; ++k) {
        UnitView& v = _views[std::size_t(g.first + (hero ? 1 : 0) + k)];
        v.mm = mm;
        v.mi = k;
    }
}

// Builds a separate node tree for one unit. The pivot carries the unit's pose, while the model
// below it holds the scale and the shift that bring its middle to the pivot.
void BattleWorld::_make_hero(BattleUnit& u, TypeInfo& info) {
    auto* pivot = new Node3D(_battle_root);
    pivot->set_name(QString("Held %1 %2").arg(u.side).arg(u.key));
    pivot->set_visible(false); // until the finishing step
    Node3D* model = info.scene->instantiate();
    pivot->add_child(model);
    model->set_scale(float(info.scale));
    model->set_position(-info.center);
    const bool turret = is_platform_role(u.role);
    // The order counts: library materials first, since apply_side goes by their names, and the
    // rock override last, so that the side look does not cover it again.
    AssetMaterials::apply(model);
    _models.apply_side(model, u.side, turret);
    if (turret) BattleModels::hide_rock(model);
    ModelLife* life = ModelLife::attach(model);
    if (life) life->set_active(false);
    // Heroes neither light the scene with their own point lights nor cast shadows.
    model->visit([](Node3D* n) {
        if (auto* light = qobject_cast<PointLight*>(n)) light->set_visible(false);
        if (auto* geometry = qobject_cast<GeometryNode*>(n))
            geometry->set_cast_shadow(GeometryNode::ShadowCasting::Off);
    });
    // A hero's view has a node and no instance, a copy's the reverse; _sync_unit and show_unit
    // tell them apart by this.
    _views[std::size_t(u.index)].node = pivot;
    _views[std::size_t(u.index)].life = life;
}

// Brings the scene to its start pose and only then shows it. The timeline is built first, the
// units are posed next, and the camera director sees the finished scene.
void BattleWorld::_step_finish() {
    _backdrop.place_planet(_plan->coords);
    _timeline->build();
    update_fleet(_scene);
    update_units(_scene, 0);
    for (const UnitView& v : _views)
        if (v.mm) v.mm->set_visible_instance_count(-1);
    // Covers dead units too, which step leaves out, so they also get their collapsed matrix once.
    for (const BattleUnit& u : _scene.units)
        _sync_unit(u);
    _director.build(_scene);
    _is_built = true;
    // Sent after the flag is set, so a listener can already ask for markers or move the camera.
    emit built();
    _sound->audio().start();
}

void BattleWorld::_sync_unit(const BattleUnit& u) {
    const UnitView& v = _views[std::size_t(u.index)];
    // A dead unit gets zero axes but keeps its position, which shrinks a copy to a point. An
    // instance has no visibility of its own, so this is how a single one disappears.
    const QMatrix4x4 m = u.alive ? matrix(u.xf)
                                 : QMatrix4x4(0, 0, 0, u.xf.origin.x(), 0, 0, 0, u.xf.origin.y(), 0, 0, 0,
                                              u.xf.origin.z(), 0, 0, 0, 1);
    if (v.node) {
        v.node->set_transform(m);
        v.node->set_visible(u.alive);
    }
    if (v.mm) v.mm->set_instance_transform(v.mi, m);
}

void BattleWorld::set_processing(bool on) {
    // Repeated calls with the same value stop here, so the audio hears only real changes.
    if (on == _processing) return;
    _processing = on;
    _sound->audio().set_processing(on);
}

// One frame: lens, at most one build step, playback, then camera. The camera also runs during the
// build, so the backdrop is seen from a valid position while units are still being prepared.
void BattleWorld::step(double delta) {
    if (!_camera || !_processing) return;
    _apply_aspect();
    _real_time += delta;
    if (!_build_steps.empty()) {
        // Taken off the queue before it runs: the finishing step emits built, and a listener that
        // calls setup refills the queue at that moment.
        auto next = std::move(_build_steps.front());
        _build_steps.pop_front();
        next();
    }
    if (_is_built) {
        // dt is battle time as the timeline gives it; sound and camera keep getting the real frame
        // time.
        const double dt = _timeline->step_length(delta);
        _sound->audio().sync(_timeline->sound_paused(), _timeline->speed());
        _timeline->advance(dt);
        // Dead units are skipped, so the hidden matrix written by show_unit stays in place.
        for (const BattleUnit& u : _scene.units)
            if (u.alive) _sync_unit(u);
        _sound->audio().frame(delta);
    }
    _update_camera(delta);
}

void BattleWorld::_update_camera(double delta) {
    double calm = 0;
    // Before a timeline exists, a local zero serves as the shake.
    const CamView v = _director.update(delta, time(), _is_built, _real_time, _timeline ? _timeline->shake() : calm);
    _camera->set_position(v.pos);
    // With camera and look point closer than 0.1 there is no usable direction, so the camera keeps
    // its last one.
    if ((v.pos - v.look).length() > 0.1f) _camera->look_at(v.look, UP);
}

QVector3D BattleWorld::camera_position() const {
    return _camera ? _camera->position() : QVector3D();
}

bool BattleWorld::is_behind(const QVector3D& p) const {
    // Without a camera every point counts as behind, so callers do not place anything on screen.
    return !_camera || _camera->is_position_behind(p);
}

QPointF BattleWorld::screen_position(const QVector3D& p) const {
    return _camera ? _camera->project(p) : QPointF();
}

double BattleWorld::viewport_width() const {
    return _camera ? _camera->viewport_size().width() : 1.0;
}

// Shows or hides a unit together with the pad it stands on. Switching a copy on writes nothing
// here: the next _sync_unit restores its pose if the unit is alive.
void BattleWorld::show_unit(const BattleUnit& u, bool on) {
    const UnitView& v = _views[std::size_t(u.index)];
    const QMatrix4x4 hidden(0, 0, 0, u.xf.origin.x(), 0, 0, 0, u.xf.origin.y(), 0, 0, 0, u.xf.origin.z(), 0, 0, 0, 1);
    if (v.node) v.node->set_visible(on);
    else if (v.mm && !on) v.mm->set_instance_transform(v.mi, hidden);
    // Units without a pad have a negative number and are done at this point.
    if (u.pad < 0 || u.pad >= int(_scene.pad_xf.size())) return;
    const Xform& pad = _scene.pad_xf[std::size_t(u.pad)];
    const QMatrix4x4 m = on ? matrix(pad)
                            : QMatrix4x4(0, 0, 0, pad.origin.x(), 0, 0, 0, pad.origin.y(), 0, 0, 0, pad.origin.z(), 0,
                                         0, 0, 1);
    for (InstancedMeshNode* mm : _pad_mms)
        if (mm) mm->set_instance_transform(u.pad, m);
}

void BattleWorld::show_dome(const DomeLook& look) {
    if (!_dome || !_dome_mat) return;
    _dome->set_visible(look.visible);
    _dome_mat->set_param("base", float(look.base));
    _dome_mat->set_param("flash", float(look.flash));
    // The shader takes its hits as four separate parameters, hit0 to hit3.
    for (int i = 0; i < 4; ++i)
        _dome_mat->set_param(QString("hit%1").arg(i), look.hits[std::size_t(i)]);
}

std::vector<GroupMarker> BattleWorld::markers() const {
    // Empty until the finishing step, because the director learns the scene only there.
    return _is_built ? _director.group_markers(*this) : std::vector<GroupMarker>();
}

QVariantList BattleWorld::group_markers() const {
    QVariantList out;
    for (const GroupMarker& m : markers())
        out << QVariantMap{{"side", m.side},   {"group", m.group},     {"key", m.key},
                           {"start", m.start}, {"count", m.count},     {"pos", m.pos},
                           {"visible", m.visible}, {"dist", m.dist}, {"models", m.models}};
    return out;
}

// Translates window events into director calls, and ignores them until the battle is built. The
// event type decides each cast.
void BattleWorld::handle_input(QEvent* event, double scale) {
    if (!_is_built || !event) return;
    const double width = viewport_width();
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        // One event can carry several fingers in different states, so each point is handled by its
        // own state; resting fingers are skipped.
        for (const QEventPoint& p : static_cast<QTouchEvent*>(event)->points()) {
            if (p.state() == QEventPoint::Pressed) _director.touch(p.id(), p.position(), true, scale);
            else if (p.state() == QEventPoint::Released) _director.touch(p.id(), p.position(), false, scale);
            else if (p.state() == QEventPoint::Updated)
                _director.drag(p.id(), p.position(), p.position() - p.lastPosition(), scale, width);
        }
        break;
    }
    case QEvent::TouchCancel:
        _director.cancel_touches();
        break;
    case QEvent::Wheel: {
        const int dy = static_cast<QWheelEvent*>(event)->angleDelta().y();
        // Only the direction counts: 120 and 15 are both one step. Purely sideways scrolling has
        // dy 0 and does nothing.
        if (dy != 0) _director.wheel(dy > 0);
        break;
    }
    case QEvent::NativeGesture: {
        auto* e = static_cast<QNativeGestureEvent*>(event);
        // The gesture reports a change, not a factor: 0.05 becomes 1.05.
        if (e->gestureType() == Qt::ZoomNativeGesture) _director.magnify(1.0 + e->value());
        else if (e->gestureType() == Qt::PanNativeGesture) _director.pan_gesture(e->delta());
        break;
    }
    default:
        break;
    }
}

void BattleWorld::standalone_key(QKeyEvent* event) {
    // Embedded, the host handles the keys. Auto-repeat is ignored so that holding the space bar
    // does not flip the pause over and over.
    if (_embedded || event->isAutoRepeat()) return;
    switch (event->key()) {
    case Qt::Key_Space:
        set_paused(!_paused);
        break;
    case Qt::Key_R:
        restart();
        break;
    case Qt::Key_S:
        skip();
        break;
    case Qt::Key_C:
        set_auto_camera(true);
        break;
    default:
        break;
    }
}

QString BattleWorld::camera_info() const {
    if (!_director.is_auto()) return QStringLiteral("freie Kamera");
    return _is_built ? _director.info(time()) : QString("Einstellung 1");
}

// One status line for display. Without a viewport it uses default statistics, and without an
// effects node its counts are 0.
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
