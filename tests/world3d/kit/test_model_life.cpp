// Model life on trees built in code, stepped by hand: the name table of lights and moving parts,
// the shipyard bay cycle, idle models, the spark and arc rhythm and the model bounds rule.
#include "animation_player.h"
#include "kit_random.h"
#include "kit_test_util.h"
#include "model_life.h"
#include "particle_emitter.h"
#include "point_light.h"
#include "test_support.h"
#include "text_hash.h"
#include "viewport.h"

namespace {
// Builds bare node trees whose child names act as markers, attaches a life to them and advances
// time by calling process with chosen steps, so phases can be checked one step before and exactly
// at their end. Rig holds the tree and the life, and the helpers read turns, movers and emitters
// back out. The tests add their named nodes before attaching, and a life must be attached before
// Rig::run is used. Random waits come from a shared generator that is reseeded before each test.
constexpr double STEP = 0.125; // exact in binary, so phase ends fall on a step

// A viewport (no drawing needed) holding one model tree.
struct Rig {
    std::unique_ptr<Viewport> viewport = std::make_unique<Viewport>();
    Node3D* model = new Node3D();
    ModelLife* life = nullptr;

    Rig() {
        model->set_name("model");
        viewport->root()->add_child(model);
    }
    Node3D* add(const QString& name, Node3D* parent = nullptr, const QVector3D& at = {}) {
        auto* n = new Node3D(parent ? parent : model);
        n->set_name(name);
        n->set_position(at);
        return n;
    }
    // Keeps the pointer for run, which uses it without a null test and so needs this call first.
    ModelLife* attach() { return life = ModelLife::attach(model); }
    // Runs `seconds` of frames of `dt`; `each` runs after every frame.
    void run(double seconds, double dt = STEP, const std::function<void()>& each = {}) {
        // Rounds to the nearest frame, so a quotient just under a whole number does not lose one.
        // 1.5 - STEP gives 1.375 / 0.125 = 11 frames.
        const int frames = int(std::lround(seconds / dt));
        for (int i = 0; i < frames; ++i) {
            life->process(dt);
            if (each) each();
        }
    }
};

// A turn has no sign in axis and angle form: -30° about +y can come back as 30° about -y. The sign
// is taken from the axis, so the result is meaningful for turns about y.
float turn_degrees(const QQuaternion& q) {
    float angle = 0;
    QVector3D axis;
    q.getAxisAndAngle(&axis, &angle);
    return axis.y() < 0 ? -angle : angle;
}

// Returns a pointer into the list, or null without a match. When the list is a temporary, the
// result may be read only within the same expression.
const AssetMaterials::Mover* mover_of(const std::vector<AssetMaterials::Mover>& list, const QString& name) {
    for (const auto& m : list)
        if (m.node && m.node->name() == name) return &m;
    return nullptr;
}

// An unknown name gives a zero vector.
QVector3D glow_colour(const QString& name) {
    for (const auto& [n, glow] : AssetMaterials::GLOWS)
        if (n == name) return glow.color;
    return {};
}

std::shared_ptr<Animation> still_animation() {
    Animation::Track track;
    // The track moves the arm alone. A marker placed beside the arm stays where it is unless the
    // test moves it.
    track.target = "arm";
    track.times = {0, 2};
    track.values = {QVector4D(0, 0, 0, 0), QVector4D(0, 1, 0, 0)};
    return std::make_shared<Animation>("work", std::vector<Animation::Track>{track});
}

// Counts the frames in which the emitter emits, moving its marker at `speed` units a second; the
// first second settles the smoothed speed and is not counted.
int emitting_frames(Rig& rig, Node3D* marker, const ModelLife::Emitter& e, double speed, int frames,
                    bool* flash_ok = nullptr) {
    int on = 0;
    const double dt = 1.0 / 30.0;
    // Starts at -30 because 30 frames of 1/30 s make up the uncounted second.
    for (int i = -30; i < frames; ++i) {
        // The marker moves before process runs, so each frame sees a fresh step: a speed of 0.3
        // gives 0.01 units per frame.
        marker->set_position(marker->position() + QVector3D(float(speed * dt), 0, 0));
        rig.life->process(dt);
        if (i < 0) continue;
        const float energy = e.flash->energy();
        if (e.node->emitting()) {
            ++on;
            // The flag is only ever cleared here, so the caller must start it at true. A lit flash
            // has to lie between 1.2 and 3.2, and a dark one must be exactly 0.
            if (flash_ok && (energy < 1.2f || energy > 3.2f)) *flash_ok = false;
        } else if (flash_ok && energy != 0.0f) {
            *flash_ok = false;
        }
    }
    return on;
}
} // namespace

class TestModelLife : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Resources::set_root(SOURCE_RES); }
    void init() {
        use_options({});
        kit_random().reseed(7);
    }

    void lights_follow_the_name_table() {
        Rig rig;
        // Makes ranges follow the model: 30 in a name means 3.0 units, which become 6.0 in the
        // scaled model.
        rig.model->set_scale(2.0f);
        rig.add("light_warmdim_30_5");
        rig.add("light_amber_30_5");
        rig.add("light_cyan_45");
        rig.add("light_cyan_45_12_a");
        auto* mesh = new MeshNode(boxes({"steel_dark"}), rig.model);
        // Two of the four markers yield a light; the others have an unknown colour or lack the
        // energy number.
        QCOMPARE(AssetMaterials::add_lights(rig.model), 2);
        QVERIFY(mesh->layer_enabled(AssetMaterials::MODEL_LAYER));

        auto light_under = [&](const QString& name) -> PointLight* {
            Node3D* n = rig.model->find(name);
            // A light hangs below the marker that named it, so searching the marker's children
            // also shows where it was placed.
            for (Node3D* c : n->child_nodes())
                if (auto* l = qobject_cast<PointLight*>(c)) return l;
            return nullptr;
        };
        PointLight* warm = light_under("light_warmdim_30_5");
        QVERIFY(warm);
        // The colour word warmdim has no glow of that same name here; it takes the colour of
        // glow_warm.
        QCOMPARE(warm->color(), glow_colour("glow_warm"));
        QCOMPARE(warm->range(), 6.0f); // 3 x model scale 2
        QCOMPARE(warm->energy(), 0.5f);
        QCOMPARE(warm->attenuation(), 1.3f);
        QVERIFY(!warm->shadow_enabled());
        // Layers count from 1 and mask bits from 0, hence the minus one. The mask holds just the
        // layer given to the mesh above, so the light reaches model geometry alone.
        QCOMPARE(warm->cull_mask(), 1u << (AssetMaterials::MODEL_LAYER - 1));
        PointLight* cyan = light_under("light_cyan_45_12_a");
        QVERIFY(cyan);
        // Tenths again: 45 gives 4.5, doubled by the scale to 9.0, and 12 gives an energy of 1.2.
        // The trailing letter has no effect on either.
        QCOMPARE(cyan->range(), 9.0f);
        QCOMPARE(cyan->energy(), 1.2f);
        QVERIFY(!light_under("light_amber_30_5")); // no such glow
        QVERIFY(!light_under("light_cyan_45"));    // too few parts
    }

    void movers_follow_the_name_table() {
        Rig rig;
        struct Case {
            QString name;
            AssetMaterials::Mover::Kind kind;
            float swing_degrees, speed, travel;
        };
        using K = AssetMaterials::Mover::Kind;
        // The number after the double underscore sets the extent. A swing of 120 is the whole arc,
        // so 60 to each side, with 45 when it is absent. A slide of 50 is 0.5 units and the
        // default is 1.0, but 1 gives 0.05 instead of 0.01, so very short slides are raised to a
        // minimum. Turrets swing, while the dish turns without end.
        const QList<Case> cases = {
            {"swing_door__120", K::Swinging, 60, 0, 0}, {"swing_door", K::Swinging, 45, 0, 0},
            {"turn_turret_a", K::Swinging, 55, 0, 0},   {"turn_turm", K::Swinging, 55, 0, 0},
            {"turn_dish", K::Turning, 0, 0.35f, 0},     {"spin_rotor", K::Turning, 0, 2.4f, 0},
            {"slide_piston__50", K::Sliding, 0, 0, 0.5f}, {"slide_piston__1", K::Sliding, 0, 0, 0.05f},
            {"slide_rod", K::Sliding, 0, 0, 1.0f},
        };
        for (const Case& c : cases)
            rig.add(c.name);
        rig.add("plain_part");
        const auto list = AssetMaterials::movers(rig.model);
        // Equal counts show that plain_part produced no mover.
        QCOMPARE(int(list.size()), cases.size());
        for (const Case& c : cases) {
            const AssetMaterials::Mover* m = mover_of(list, c.name);
            QVERIFY2(m, qPrintable(c.name));
            QVERIFY2(m->kind == c.kind, qPrintable(c.name));
            // Swings are stored in radians, while the table is written in degrees.
            QVERIFY2(std::abs(qRadiansToDegrees(m->swing) - c.swing_degrees) < 1e-3f, qPrintable(c.name));
            QCOMPARE(m->speed, c.speed);
            QCOMPARE(m->slide, c.travel);
        }
        // Phases come from the name alone: the same name starts at the same place in every model.
        const AssetMaterials::Mover* door = mover_of(list, "swing_door__120");
        // The remainder divided by 100 lies between 0 and 6.27, just inside one full turn in
        // radians: a remainder of 314 gives 3.14.
        QCOMPARE(door->t, float(text_hash(QString("swing_door__120")) % 628) / 100.0f);
        Rig other;
        other.add("swing_door__120");
        QCOMPARE(mover_of(AssetMaterials::movers(other.model), "swing_door__120")->t, door->t);
    }

    void swings_and_slides_reach_their_extents() {
        Rig rig;
        Node3D* wide = rig.add("swing_door__120");
        Node3D* plain = rig.add("swing_door");
        Node3D* piston = rig.add("slide_piston__50", nullptr, QVector3D(1, 2, 3));
        piston->set_rotation_degrees(QVector3D(0, 0, 90)); // its up axis points along -x
        auto list = AssetMaterials::movers(rig.model);
        float wide_max = 0, plain_max = 0, travel_max = 0;
        int jumps = 0;
        float last_travel = 0;
        const double dt = 0.01;
        for (int i = 0; i < 950; ++i) { // 9.5 s, more than one full swing
            AssetMaterials::animate(list, dt);
            wide_max = std::max(wide_max, std::abs(turn_degrees(wide->rotation())));
            plain_max = std::max(plain_max, std::abs(turn_degrees(plain->rotation())));
            const QVector3D off = piston->position() - QVector3D(1, 2, 3);
            // Travel has to follow the piston's own up axis and start from its placed position, so
            // y and z stay put and x can only fall.
            QVERIFY(std::abs(off.y()) < 1e-5f && std::abs(off.z()) < 1e-5f && off.x() <= 1e-5f);
            const float travel = off.length();
            travel_max = std::max(travel_max, travel);
            // The slide runs outward and then snaps back to its start, so a fall in travel marks
            // one completed stroke.
            if (travel < last_travel) ++jumps;
            last_travel = travel;
        }
        QVERIFY(std::abs(wide_max - 60.0f) < 0.1f);
        QVERIFY(std::abs(plain_max - 45.0f) < 0.1f);
        // Each step moves 0.9 x 0.01 = 0.009 units, so the furthest sample falls a little short of
        // 0.5 before the snap.
        QVERIFY(travel_max < 0.5f && travel_max > 0.49f);
        QCOMPARE(jumps, 17); // one every 0.5 / 0.9 = 0.56 s
    }

    void the_bay_builds_holds_launches_and_pauses() {
        Rig rig;
        rig.model->set_scale(2.0f);
        Node3D* bay = rig.add("mount_ship", nullptr, QVector3D(0, 1, 0));
        ModelLife* life = rig.attach();
        QVERIFY(life->started());
        QCOMPARE(life->bay(), bay);
        // Stops one step before the first ship is due at 1.5 s; the single step that follows has
        // to produce it.
        rig.run(1.5 - STEP);
        QVERIFY(!life->ship());
        rig.run(STEP);
        QVERIFY(life->ship());
        QVERIFY(life->ghost());
        QCOMPARE(life->ship()->parent_node(), bay);
        QVERIFY(life->bay_phase() == ModelLife::BayPhase::Build);
        QVERIFY(!life->clip_materials().empty());
        const Aabb placed = ModelLife::_bounds(life->ship());
        // Measured in the bay's own frame: the ship is fitted by its longer ground side to 4.4,
        // set with its base at 0 and centred on the mount.
        QVERIFY(std::abs(std::max(placed.size().x(), placed.size().z()) - 4.4f) < 1e-3f);
        QVERIFY(std::abs(placed.position().y()) < 1e-4f);
        QVERIFY(std::abs(placed.center().x()) < 1e-4f && std::abs(placed.center().z()) < 1e-4f);
        const float h = life->ship_height();
        QVERIFY(std::abs(h - placed.size().y() * 2.0f) < 1e-4f); // the bay stands at world scale 2
        // World height of the bay: its local y of 1 times the model scale of 2. Cut heights are
        // world values, so they start from here.
        const float floor = 2.0f;
        auto cut = [&] { return std::get<float>(life->clip_materials().front()->param("clip_y")); };
        auto strength = [&] { return std::get<float>(life->hologram()->param("strength")); };
        // The cut begins 2 % of the ship's height above the floor, so a thin slice is already
        // visible.
        QVERIFY(std::abs(cut() - (floor + h * 0.02f)) < 1e-4f);
        QCOMPARE(strength(), 0.5f);
        rig.run(12.0);
        // Half of the 24 s build: the cut stands at 0.02 + 1.03 x 0.5 = 0.535 of the height. At
        // the end it would reach 1.05, just past the top.
        QVERIFY(std::abs(cut() - (floor + h * (0.02f + 1.03f * 0.5f))) < 1e-4f);
        QCOMPARE(strength(), 0.5f);
        rig.run(12.0 - STEP);
        // The hologram keeps its strength through the first half of the build and has almost faded
        // by the last step, so removing the ghost afterwards is barely visible.
        QVERIFY(strength() < 0.01f);
        QVERIFY(life->ghost());
        rig.run(STEP);
        // Once built, the ship must not be clipped during its lift, so the cut is moved far above
        // it.
        QCOMPARE(cut(), 100000.0f);
        QVERIFY(!life->ghost());
        QVERIFY(life->bay_phase() == ModelLife::BayPhase::Hold);
        // The lift is added to the resting height, so both resting values are kept for comparison.
        const float rest = life->ship()->position().y();
        const float z_at_rest = life->ship()->position().z();
        rig.run(2.5);
        QVERIFY(life->bay_phase() == ModelLife::BayPhase::Launch);
        rig.run(0.875); // before the run starts: only the lift
        // The lift eases in and out over 1.2 s. After 0.875 s the share is u = 0.729, u² x (3 -
        // 2u) is about 0.82, and 0.55 times that gives a rise of about 0.45.
        QVERIFY(std::abs(life->ship()->position().y() - rest - 0.55f * float(0.875 * 0.875 / 1.44 * (3 - 2 * 0.875 / 1.2))) < 1e-3f);
        const float z_before = life->ship()->position().z();
        QCOMPARE(z_before, z_at_rest);
        rig.run(1.0);
        QVERIFY(life->ship()->position().z() < z_before - 0.1f); // speeding out along -z
        // 0.875 + 1.0 = 1.875 s of the 4.5 s launch have passed, so this runs to one step before
        // its end.
        rig.run(4.5 - 1.875 - STEP);
        QVERIFY(life->ship());
        rig.run(STEP);
        QVERIFY(!life->ship());
        QVERIFY(life->bay_phase() == ModelLife::BayPhase::Pause);
        QCOMPARE(bay->child_nodes().size(), size_t(0));
        // Later pauses last 3 s, twice the wait before the first ship.
        rig.run(3.0 - STEP);
        QVERIFY(!life->ship());
        rig.run(STEP);
        QVERIFY(life->ship());
    }

    void switching_off_mid_build_clears_the_bay() {
        Rig rig;
        Node3D* bay = rig.add("mount_ship");
        ModelLife* life = rig.attach();
        // Stops 8 s into the build, when both the ship and its ghost hang in the bay.
        rig.run(1.5 + 8.0);
        QVERIFY(life->ship() && life->ghost());
        life->set_active(false);
        QVERIFY(!life->ship());
        QVERIFY(!life->ghost());
        QVERIFY(bay->child_nodes().empty());
        QVERIFY(life->bay_phase() == ModelLife::BayPhase::Pause);
        QCOMPARE(life->bay_clock(), 0.0);
        rig.run(10.0); // idle: the bay rests
        QVERIFY(!life->ship());
        life->set_active(true);
        life->set_active(true); // a repeat changes nothing
        // Waking starts a full 3 s pause from zero, not the shorter first wait and not the build
        // that was cut off.
        rig.run(3.0 - STEP);
        QVERIFY(!life->ship());
        rig.run(STEP);
        QVERIFY(life->ship());
    }

    void bay_speed_seven_runs_the_cycle_in_about_five_seconds() {
        Rig rig;
        rig.add("mount_ship");
        ModelLife* life = rig.attach();
        life->bay_speed = 7.0;
        // A power of two, so adding it up in t brings no rounding error.
        const double dt = 1.0 / 128.0;
        double t = 0, first = -1, second = -1;
        Node3D* seen = nullptr;
        while (t < 12 && second < 0) {
            life->process(dt);
            t += dt;
            if (life->ship() && life->ship() != seen) {
                if (seen || first >= 0) second = t;
                else first = t;
                seen = life->ship();
            }
            // Forgets the departed ship, because a new one may be allocated at the same address
            // and would otherwise look like the old one.
            if (!life->ship()) seen = nullptr;
        }
        QVERIFY(std::abs(first - 1.5 / 7.0) < 0.02);
        // A cycle is 24 s build, 2.5 s hold, 4.5 s launch and 3 s pause, 34 s in all; divided by 7
        // that is about 4.86 s. The margin allows for phases that end between two frames.
        QVERIFY2(second - first > 4.82 && second - first < 4.93, qPrintable(QString::number(second - first)));
    }

    void a_missing_ship_is_retried() {
        Rig rig;
        rig.add("mount_ship");
        ModelLife* life = rig.attach();
        // An unknown name, a path to an existing ship and an empty key must each leave the bay in
        // its pause without a ship.
        for (const QString& key : {QString("no_such_ship"), QString("../models/light_fighter"), QString()}) {
            life->ship_key = key;
            rig.run(3.0);
            QVERIFY2(!life->ship(), qPrintable(key));
            QVERIFY(life->bay_phase() == ModelLife::BayPhase::Pause);
        }
        // The same life recovers as soon as the key names a ship, without being attached again.
        life->ship_key = "cruiser";
        rig.run(3.0);
        QVERIFY(life->ship());
        QVERIFY(life->ship()->name().contains("cruiser"));
    }

    void a_model_without_bay_never_loads_a_ship() {
        Rig rig;
        ModelLife* life = rig.attach();
        // Longer than the first wait plus one whole cycle, 1.5 + 34 = 35.5 s, so a ship would have
        // had time to appear.
        rig.run(40.0);
        QVERIFY(!life->bay());
        QVERIFY(rig.model->child_nodes().size() == 1); // the life alone
    }

    void idle_models_only_turn_plain_turn_nodes() {
        Rig rig;
        Node3D* dish = rig.add("turn_dish");
        Node3D* rotor = rig.add("spin_rotor");
        Node3D* turret = rig.add("turn_turret_a");
        Node3D* door = rig.add("swing_door");
        Node3D* piston = rig.add("slide_piston__50");
        rig.add("fx_steam");
        ModelLife* life = rig.attach();
        life->set_active(false);
        rig.run(1.0);
        // One second at 0.35 radians per second is about 20°, the same speed as in an active
        // model.
        QVERIFY(std::abs(turn_degrees(dish->rotation()) - qRadiansToDegrees(0.35f)) < 0.01f);
        // The rotor rests although it is a turning mover like the dish, so the kind alone does not
        // decide what moves while idle.
        for (Node3D* still : {rotor, turret, door})
            QCOMPARE(still->rotation(), QQuaternion());
        QCOMPARE(piston->position(), QVector3D());
        QVERIFY(!life->emitters().front().node->emitting());
        life->set_active(true);
        // Steam resumes within set_active itself; no frame has run in between.
        QVERIFY(life->emitters().front().node->emitting());
        rig.run(1.0);
        QVERIFY(rotor->rotation() != QQuaternion());
        QVERIFY(piston->position() != QVector3D());
    }

    void emitters_follow_their_marker_names() {
        Rig rig;
        // The bare fx_ shows the fallback: a marker with no kind in its name becomes smoke.
        for (const char* name : {"fx_sparks", "fx_arc", "fx_steam", "fx_smoke_a", "fx_"})
            rig.add(name);
        ModelLife* life = rig.attach();
        using K = ModelLife::Emitter::Kind;
        const QList<K> kinds = {K::Sparks, K::Arc, K::Steam, K::Smoke, K::Smoke};
        QCOMPARE(int(life->emitters().size()), kinds.size());
        // Emitters keep the order in which the markers were added, which lets the tests address
        // them by index.
        for (int i = 0; i < kinds.size(); ++i) {
            const ModelLife::Emitter& e = life->emitters()[size_t(i)];
            QVERIFY(e.kind == kinds[i]);
            // Particles live in world space, so those already released do not follow a moving
            // marker.
            QVERIFY(e.node->local_coords() == false);
            QCOMPARE(e.node->cast_shadow(), GeometryNode::ShadowCasting::Off);
            const bool flashing = e.kind == K::Sparks || e.kind == K::Arc;
            QCOMPARE(bool(e.flash), flashing);
            QCOMPARE(e.node->emitting(), !flashing); // steam and smoke from the start
            if (flashing) {
                QVERIFY(e.t >= 0 && e.t < 2);
                QCOMPARE(e.flash->energy(), 0.0f);
            }
        }
        QCOMPARE(life->emitters()[0].node->amount(), 18);
        QCOMPARE(life->emitters()[2].node->lifetime(), 2.0f);
    }

    void sparks_weld_only_while_the_tool_moves_slowly() {
        Rig rig;
        rig.add("arm");
        Node3D* marker = rig.add("fx_sparks");
        rig.add("fx_arc");
        auto* player = new AnimationPlayer(rig.model);
        player->add_animation(still_animation());
        ModelLife* life = rig.attach();
        // Nothing here calls play, so attaching must have started the player and made its
        // animation loop.
        QVERIFY(player->is_playing());
        QVERIFY(player->looping("work"));
        // A copy of the record is enough, because its node and flash still refer to the live
        // objects.
        const ModelLife::Emitter sparks = life->emitters()[0];
        const ModelLife::Emitter arc = life->emitters()[1];

        bool flash_ok = true;
        const int slow = emitting_frames(rig, marker, sparks, 0.3, 600, &flash_ok);
        // 600 frames are 20 s. Welding has to fill more than half of them, while the upper limit
        // proves that there are gaps.
        QVERIFY2(slow > 300 && slow < 590, qPrintable(QString::number(slow))); // welding, with short gaps
        QVERIFY(flash_ok);
        QCOMPARE(emitting_frames(rig, marker, sparks, 2.0, 600), 0); // moving fast: no weld
        QCOMPARE(emitting_frames(rig, marker, sparks, 0.0, 600), 0); // standing: no weld

        // Paused animation (as in the bay's hold and launch): no sparks, but arcs still blink.
        player->pause();
        int arc_on = 0;
        // The marker moves at the welding speed again, so the paused player alone accounts for the
        // silence.
        const int paused = emitting_frames(rig, marker, sparks, 0.3, 600);
        for (int i = 0; i < 300; ++i) {
            life->process(1.0 / 30.0);
            arc_on += arc.node->emitting() ? 1 : 0;
        }
        QCOMPARE(paused, 0);
        QVERIFY(arc_on > 0 && arc_on < 300);

        // Idle: everything dark.
        player->play();
        life->set_active(false);
        QVERIFY(!player->is_playing());
        QCOMPARE(player->position(), 0.0f);
        QCOMPARE(emitting_frames(rig, marker, sparks, 0.3, 300), 0);
        QVERIFY(!arc.node->emitting());
        QCOMPARE(arc.flash->energy(), 0.0f);
    }

    void sparks_without_animation_blink() {
        Rig rig;
        Node3D* marker = rig.add("fx_sparks");
        ModelLife* life = rig.attach();
        bool flash_ok = true;
        // Without a player the speed rule does not apply: the marker stands still for 30 s and the
        // sparks must still come and go.
        const int on = emitting_frames(rig, marker, life->emitters()[0], 0.0, 900, &flash_ok);
        QVERIFY2(on > 100 && on < 800, qPrintable(QString::number(on)));
        QVERIFY(flash_ok);
    }

    void bounds_count_hidden_meshes_in_the_parents_frame() {
        Node3D root;
        auto* model = new Node3D(&root);
        model->set_position(QVector3D(10, 0, 0));
        model->set_scale(2.0f);
        auto* a = new MeshNode(Primitives::box(QVector3D(1, 1, 1)), model);
        auto* b = new MeshNode(Primitives::box(QVector3D(1, 1, 1)), model);
        b->set_position(QVector3D(0, 3, 0));
        b->set_visible(false);
        auto* empty = new Node3D(model);
        new MeshNode(nullptr, empty);
        Q_UNUSED(a);
        // The two boxes span y from -0.5 to 3.5. Scaled by 2 that is 8 units from -1, and x starts
        // at 10 - 1 = 9.
        const Aabb box = ModelLife::_bounds(model);
        QVERIFY((box.position() - QVector3D(9, -1, -1)).length() < 1e-5f);
        QVERIFY((box.size() - QVector3D(2, 8, 2)).length() < 1e-5f);
        QMatrix4x4 lift;
        lift.translate(0, 5, 0);
        // The extra transform applies outside the model's own scale, so the base moves from -1 to
        // 4; applied inside, a lift of 5 would count double.
        QVERIFY((ModelLife::_bounds(model, lift).position() - QVector3D(9, 4, -1)).length() < 1e-5f);
        // A mesh node without a mesh adds nothing, and bounds without content report no size.
        QVERIFY(!ModelLife::_bounds(empty).has_size());
    }

    void soft_dot_is_made_once() {
        const TexturePtr dot = ModelLife::_soft_dot();
        QVERIFY(dot);
        // Compares pointers, so the second call has to hand out the same texture.
        QCOMPARE(ModelLife::_soft_dot(), dot);
    }
};

ORBANEL_TEST_MAIN(TestModelLife)
#include "test_model_life.moc"
