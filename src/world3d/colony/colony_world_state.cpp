// The colony world's planet state: slot content, the defence ring, the hand-over to traffic and
// construction, the standalone demonstration data and the construction probe.
#include "colony_world.h"

#include "colony_layout.h"
#include "colony_slot_content.h"
#include "colony_traffic.h"

#include "asset_materials.h"
#include "far_swap.h"
#include "mesh_node.h"
#include "model_life.h"
#include "primitives.h"
#include "resources.h"
#include "standard_material.h"

#include <QQuaternion>
#include <QtMath>
#include <cmath>

namespace {
// The pad is fitted to 96 % of the slot size, models are lowered by SINK, and EMPTY_TOP is the
// height noted for a slot that shows no building.
constexpr double PAD_SHARE = 0.96, SINK = 0.12, EMPTY_TOP = 2.2;
constexpr double PICTURE_WIDTH = 1.05, PICTURE_RISE = 0.46, PICTURE_TOP = 0.95;
constexpr double PROBE_LIVE = 1.2, PROBE_STEP = 0.25;

// Deletion waits for the event loop, so the node is hidden at once; otherwise old and new content
// could be drawn together.
void free_node(Node3D* node) {
    if (!node) return;
    node->set_visible(false);
    node->deleteLater();
}

// The quad keeps the image's aspect ratio. For size 10 and a 200 x 100 image it is 10.5 wide and
// 5.25 high, with its position raised by 4.6. The image must not be null, since its width is a
// divisor.
MeshNode* picture(const QImage& image, double size, Node3D* parent) {
    const float w = float(PICTURE_WIDTH * size);
    auto* node = new MeshNode(Primitives::quad(QVector2D(w, w * float(image.height()) / float(image.width()))), parent);
    node->set_name("Picture");
    auto m = StandardMaterial::create();
    Texture::Options options;
    options.mipmaps = true;
    options.filter = TextureFilter::Linear;
    m->set_albedo_texture(Texture::from_image(image, options));
    m->set_unshaded(true);
    m->set_billboard(StandardMaterial::Billboard::Enabled);
    m->set_transparency(StandardMaterial::Transparency::AlphaDepthPrePass);
    node->set_material_override(m);
    node->set_position(QVector3D(0, float(PICTURE_RISE * size), 0));
    return node;
}

const QHash<QString, int> DEMO_DEFENSES{
    {"rocket_launcher", 20}, {"light_laser", 40}, {"heavy_laser", 8}, {"gauss_cannon", 5},
    {"ion_cannon", 4},       {"plasma_turret", 2}, {"emp", 1},        {"tesla_coil", 1},
    {"small_shield_dome", 1}, {"large_shield_dome", 1}};
const QHash<QString, int> DEMO_FLEET{{"battleship", 12}, {"cruiser", 30}, {"light_fighter", 240}, {"large_cargo", 8},
                                     {"destroyer", 3},   {"carrier", 1},  {"recycler", 4}};
} // namespace

void ColonyWorld::set_state(const QHash<QString, int>& levels, const QSet<QString>& running) {
    _levels = levels;
    _running = running;
    if (_built) _apply_state();
}

void ColonyWorld::set_work(const QHash<QString, bool>& work, const QString& ship_key) {
    _work = work;
    // An empty key keeps the ship chosen before.
    if (!ship_key.isEmpty()) _ship_key = ship_key;
    if (_built) _apply_state();
}

void ColonyWorld::set_jobs(const ColonyJobs& jobs) {
    _jobs = jobs;
    // The current levels go along with the jobs, so a caller that changes both should set the
    // levels first.
    if (_built && _construction) _construction->set_jobs(_jobs, _levels);
}

void ColonyWorld::set_fleet(const QHash<QString, int>& counts) {
    if (_traffic) _traffic->set_fleet(counts);
}

void ColonyWorld::_build_traffic() {
    _traffic = new ColonyTraffic(this);
    _traffic->setup(this);
}

void ColonyWorld::_apply_state() {
    if (_traffic) _traffic->set_levels(_levels);
    // The second bound keeps the loop within the slot records that exist.
    for (int i = 0; i < Colony::SLOT_COUNT && size_t(i) < _slots.size(); ++i) {
        const QString key = QString::fromLatin1(Colony::SLOTS[size_t(i)].key);
        ColonySlotRecord& r = _slots[size_t(i)];
        const QString wanted = ColonySlotContent::wanted(key, _levels.value(key, 0));
        // Content is rebuilt only when the wanted state string changes, so repeated calls with
        // equal levels keep the nodes and their animation.
        if (wanted != r.state) _replace_content(r, key, wanted);
        r.site->set_visible(_running.contains(key));
        if (r.life) {
            r.life->ship_key = _ship_key;
            // A building without an entry in `_work` counts as working.
            r.life->set_active(_work.value(key, true));
        }
    }
}

// Everything drawn in the slot hangs below one content node, so the old content goes in one step.
// Life and top are reset first because a pad, a picture or a model that fails to load may not set
// them again.
void ColonyWorld::_replace_content(ColonySlotRecord& r, const QString& key, const QString& wanted) {
    free_node(r.content);
    r.content = new Node3D(r.root);
    r.content->set_name("Content");
    r.state = wanted;
    r.life = nullptr;
    r.top = EMPTY_TOP;

    const bool building = wanted.startsWith(QLatin1String("model"));
    // "model" has five letters and "sprite" six, so what remains is the tier suffix. For "pad" the
    // result is empty. Whatever is not a building loads the pad model, also under a picture.
    const QString suffix = wanted.mid(building ? 5 : 6);
    const QString model_key = building ? key + suffix : QStringLiteral("build_pad");
    if (ModelScenePtr scene = AssetMaterials::model_scene(model_key)) {
        if (Node3D* model = scene->instantiate()) {
            r.content->add_child(model);
            AssetMaterials::apply(model);
            const Aabb box = ColonySlotContent::fit(model, building ? r.size : PAD_SHARE * r.size);
            // The sink is taken off after fitting, because it is relative to the position the
            // model has by then.
            model->set_position(model->position() - QVector3D(0, float(SINK), 0));
            if (building) {
                // Box height times model scale: a box 4 high at scale 1.5 gives a top of 6.
                r.top = box.size().y() * model->scale().y();
                r.life = ModelLife::attach(model);
                _apply_lamp_rule(model);
                AssetMaterials::add_shadow_proxy(model, model_key);
            }
        }
    }
    // The picture stands on the pad loaded above. Without a path or a readable image the bare pad
    // stays, with the top for empty slots.
    if (wanted.startsWith(QLatin1String("sprite"))) {
        const QString path = ColonySlotContent::picture_path(key, suffix);
        const QImage image = path.isEmpty() ? QImage() : Resources::image(path);
        if (!image.isNull()) {
            picture(image, r.size, r.content);
            r.top = PICTURE_TOP * r.size;
        }
    }
}

void ColonyWorld::set_defenses(const QHash<QString, int>& counts) {
    const QStringList list = ColonySlotContent::defense_list(counts);
    const QString stamp = list.join(',');
    // The joined list serves as a fingerprint: equal lists keep the ring that stands, any change
    // rebuilds it whole. Before the build the stamp is left untouched, so the same list still
    // takes effect later.
    if (!_built || stamp == _defense_stamp) return;
    _defense_stamp = stamp;
    free_node(_defense_root);
    _defense_root = new Node3D(this);
    _defense_root->set_name("DefenseRing");
    const auto places = ColonySlotContent::defense_ring(list, [this](QVector2D p) { return _water.sdf(p); });
    for (const ColonySlotContent::RingPlace& place : places) {
        FarSwap* swap = FarSwap::create(place.key, [this](Node3D* model) { _apply_lamp_rule(model); });
        _defense_root->add_child(swap);
        const QVector2D p = place.point;
        // A layout point's y becomes the world's z. Each piece stands 0.05 below the ground
        // height.
        swap->set_position(QVector3D(p.x(), float(height_at(p) - 0.05), p.y()));
        // Turned so that its +z axis points away from the centre.
        swap->set_rotation(QQuaternion::fromAxisAndAngle(0, 1, 0, float(qRadiansToDegrees(std::atan2(p.x(), p.y())))));
    }
}

void ColonyWorld::_set_demo_levels() {
    const QString demo = _options.demo.value_or(QString());
    const bool every = demo == QLatin1String("all") || demo == QLatin1String("build");
    for (const Colony::Slot& slot : Colony::SLOTS) {
        const QString key = QString::fromLatin1(slot.key);
        // Without "all" or "build", only slots that have a building model get level 1.
        if (every || ColonySlotContent::has_model(key)) _levels.insert(key, 1);
    }
    // Removing these keys puts the probed buildings back to level 0, so they start as new ones.
    if (_options.bau_neu)
        for (const QString& key : _options.bau)
            _levels.remove(key);
    // Shows both cases side by side: the university is running without a level, the metal mine
    // while it already has level 1.
    if (demo == QLatin1String("build")) {
        _levels.remove("university");
        _running = {"university", "metal_mine"};
    }
}

// The probe goes before the "build" demonstration, and an embedded world skips both and passes on
// the jobs its host has set.
void ColonyWorld::_hand_over_jobs() {
    if (!_embedded && !_options.bau.isEmpty()) {
        _start_probe();
        return;
    }
    if (!_embedded && _options.demo == QLatin1String("build")) {
        ColonyJobs jobs;
        for (const QString& key : _running)
            jobs.insert(key, {"vorfuehrung", 600.0, 3600.0});
        set_jobs(jobs);
        return;
    }
    set_jobs(_jobs);
}

void ColonyWorld::_start_probe() {
    ColonyJobs jobs;
    for (const QString& key : _options.bau) {
        // Keys that name no slot are dropped here, so `_probe_keys` holds only real slots.
        if (Colony::slot_index(key) < 0) continue;
        _running.insert(key);
        jobs.insert(key, {"probe", _options.bau_sofort ? 600.0 : 0.0, 3600.0});
    }
    _probe_keys = jobs.keys();
    _apply_state();
    set_jobs(jobs);
    if (!_construction) return;
    // Runs the construction clock ahead and leaves the last 1.2 seconds to live frames. With a
    // time of 5 the target is 3.8, reached in fifteen steps of 0.25 and one of 0.05. A missing or
    // shorter time gives 0 and no steps. The 0.0001 margin stops the loop from running on a
    // rounding remainder.
    const double target = std::max(_options.bau_zeit.value_or(PROBE_LIVE) - PROBE_LIVE, 0.0);
    for (double done = 0.0; target - done > 0.0001;) {
        const double step = std::min(PROBE_STEP, target - done);
        _construction->advance(step);
        done += step;
        // Checking after each step finishes the jobs at most one step past their end, not after
        // the whole advance.
        _check_probe();
    }
    _hold_probe();
}

void ColonyWorld::_hold_probe() {
    if (!_options.bau_zeit || !_construction) return;
    // A pending end within the live run holds the clock there first, so that one long frame
    // cannot carry the clock past the end to the held time before the jobs are finished.
    const bool end_ahead = !_probe_done && _options.bau_ende && *_options.bau_ende < *_options.bau_zeit;
    // With an end of 4.5 and a time of 5 the clock is held at 4.5 until the jobs are finished,
    // then at 5.
    _construction->hold_at = end_ahead ? *_options.bau_ende : *_options.bau_zeit;
}

void ColonyWorld::_check_probe() {
    if (_probe_done || _probe_keys.isEmpty() || !_options.bau_ende || !_construction) return;
    if (_construction->clock() < *_options.bau_ende) return;
    // Set before `_hold_probe` runs, which reads it to move the hold on to the final time. It also
    // keeps the levels from being raised twice.
    _probe_done = true;
    for (const QString& key : _probe_keys) {
        _levels[key] = _levels.value(key, 0) + 1;
        _running.remove(key);
    }
    // The raised levels are applied before the jobs are cleared, so the finished buildings already
    // stand when construction gets the empty list.
    _apply_state();
    set_jobs({});
    _hold_probe();
}

void ColonyWorld::_show_demo_forces() {
    if (_embedded || !_options.demo) return;
    // Both setters drop their data when called too early, so this has to run after the build and
    // once the traffic exists.
    set_defenses(DEMO_DEFENSES);
    set_fleet(DEMO_FLEET);
}
