// The crews' model marks on small stand-in models: the crane without a hook is refused with one
// line, missing marks degrade, the timeline is posed and never played, the tool offset composes.
#include "colony_crane_model.h"

#include "colony_crane.h"
#include "colony_drones.h"

#include "animation_player.h"
#include "colony_node_fixtures.h"
#include "node_3d.h"
#include "test_support.h"

#include <QtTest>

using namespace ColonyCrewModels;

namespace {

// A crane stand-in: two wheels, a light, a hook whose height follows the timeline (1 at 4, 3 at 8.8).
Node3D* stand_in_crane(bool with_hook) {
    // The caller owns the returned root. One wheel hangs under an extra axle node, so rigging has
    // to search the whole tree and not just the root's children. Without the hook the timeline
    // still carries its track.
    auto* root = new Node3D;
    root->set_name("crane");
    child(root, "roll_front");
    child(child(root, "axle"), "roll_back");
    child(root, "blink_warn");
    child(root, "mount_stack", {6, 0, 0});
    if (with_hook) child(root, "mount_hook");
    auto* player = new AnimationPlayer(root);
    // Times and values pair up in order: height 1 at 4.0 and 3 at 8.8, with x steady at 4.27
    // between them. The tests pose at these two times, so they expect key values and not
    // interpolated ones.
    Animation::Track lift{"mount_hook", Animation::Path::Translation, Animation::Interpolation::Linear,
                          {0.0f, 4.0f, 8.8f, 14.0f}, {{0, 0, 0, 0}, {4.27f, 1, 0, 0}, {4.27f, 3, 0, 0}, {0, 0, 0, 0}}};
    player->add_animation(std::make_shared<Animation>("work", std::vector<Animation::Track>{lift}));
    return root;
}
} // namespace

class TestColonyCraneModel : public QObject {
    Q_OBJECT
private slots:
    void a_crane_without_hook_is_no_crane_model() {
        std::unique_ptr<Node3D> good(stand_in_crane(true)), bad(stand_in_crane(false));
        StderrCapture err;
        QVERIFY(crane_model_usable(good.get(), "world3d/models/build_crane.glb"));
        QVERIFY(!crane_model_usable(bad.get(), "world3d/models/build_crane.glb"));
        QVERIFY(!crane_model_usable(nullptr, "world3d/models/build_crane.glb"));
        const QStringList lines = err.text().split('\n', Qt::SkipEmptyParts);
        // The three checks may write two lines in all, and the first has to name both the file and
        // the missing mark. A null model is refused as well.
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].contains("world3d/models/build_crane.glb"));
        QVERIFY(lines[0].contains("mount_hook"));
    }

    void the_timeline_is_posed_not_played() {
        std::unique_ptr<Node3D> model(stand_in_crane(true));
        const CraneRig rig = rig_crane(model.get());
        QCOMPARE(int(rig.wheels.size()), 2);
        QVERIFY(rig.blink && rig.hook && rig.stack_mark && rig.player);
        // The player has to stand still, since pose() takes the time from the crane's anim_t.
        // Setting 4.0 and then 8.8 moves the hook straight to those heights with no time passing.
        QVERIFY(!rig.player->is_playing());
        ColonyCrane::Crane crane;
        crane.anim_t = 4.0;
        pose(rig, crane);
        QVERIFY(std::abs(rig.hook->position().y() - 1.0f) < 1e-4f);
        crane.anim_t = 8.8;
        pose(rig, crane);
        QVERIFY(std::abs(rig.hook->position().y() - 3.0f) < 1e-4f);
        QVERIFY(std::abs(rig.hook->position().x() - 4.27f) < 1e-4f);
        blink(rig, 0.05);
        QVERIFY(rig.blink->visible());
        blink(rig, 0.2);
        QVERIFY(!rig.blink->visible());
    }

    void the_node_follows_the_crane() {
        std::unique_ptr<Node3D> model(stand_in_crane(true));
        const CraneRig rig = rig_crane(model.get());
        ColonyCrane::Crane crane;
        crane.vehicle.heading = M_PI / 2; // facing −x
        crane.anim_t = 8.8;
        // One call applies scale, heading, timeline pose and visibility. grow still has its
        // default here, which gives the starting scale of 0.05.
        show(rig, crane);
        QCOMPARE(model->scale(), QVector3D(0.05f, 0.05f, 0.05f));
        // The model faces −z; a turn of π/2 about the y axis takes that to −x.
        QVERIFY((model->rotation().rotatedVector(QVector3D(0, 0, -1)) - QVector3D(-1, 0, 0)).length() < 1e-5f);
        QVERIFY(std::abs(rig.hook->position().y() - 3.0f) < 1e-4f);
        QVERIFY(model->visible());
        crane.grow = 1.0;
        crane.state = ColonyCrane::K_GONE;
        show(rig, crane);
        QCOMPARE(model->scale(), QVector3D(1, 1, 1));
        // Full size and hidden at once: the state hides the node, not a scale shrunk to nothing.
        QVERIFY(!model->visible());
    }

    void missing_marks_degrade() {
        Node3D bare;
        const CraneRig crane = rig_crane(&bare);
        QVERIFY(crane.wheels.empty() && !crane.blink && !crane.stack_mark && !crane.player);
        blink(crane, 0.05); // nothing to flash
        pose(crane, ColonyCrane::Crane{});
        // A player without animations counts as none.
        new AnimationPlayer(&bare);
        QVERIFY(!rig_crane(&bare).player);

        const DroneRig drone = rig_drone(&bare);
        // Without marks the model itself stands in for both, so neither pointer is null. The
        // offsets fall back differently: the tool to a fixed constant, the load to zero.
        QCOMPARE(drone.tool, &bare);
        QCOMPARE(drone.load_mark, &bare);
        QCOMPARE(tool_offset(&bare), ColonyDrones::TOOL_OFFSET);
        QCOMPARE(load_offset(&bare), QVector3D());

        // With the marks: offsets compose every transform up to the model's root.
        Node3D drone_model;
        child(&drone_model, "spin_a");
        child(&drone_model, "spin_b");
        Node3D* arm = child(&drone_model, "arm", {0, 0.1f, -0.4f});
        // The scale on the parent shows whether offsets pass through every transform or are merely
        // added up.
        arm->set_scale(2.0f);
        child(arm, "mount_tool", {0, 0.05f, -0.2f});
        child(&drone_model, "mount_load", {0, -0.3f, 0});
        QCOMPARE(int(rig_drone(&drone_model).rotors.size()), 2);
        // The arm doubles the mark's (0, 0.05, −0.2) and adds its own (0, 0.1, −0.4), which gives
        // (0, 0.2, −0.8). Ignoring the scale would give (0, 0.15, −0.6).
        QVERIFY((tool_offset(&drone_model) - QVector3D(0, 0.2f, -0.8f)).length() < 1e-5f);
        QCOMPARE(load_offset(&drone_model), QVector3D(0, -0.3f, 0));
    }
};

ORBANEL_TEST_MAIN(TestColonyCraneModel)
#include "test_colony_crane_model.moc"
