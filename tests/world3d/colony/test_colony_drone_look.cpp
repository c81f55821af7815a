// Drone looks on stand-in nodes: sparks leave along the tool, the node follows the record, rotors
// turn, the glow flickers and the weld light sits at the welding drone's tool.
#include "colony_drone_look.h"

#include "colony_node_fixtures.h"
#include "node_3d.h"
#include "particle_emitter.h"
#include "point_light.h"
#include "test_support.h"

#include <QtTest>

using namespace ColonyDroneLook;

class TestColonyDroneLook : public QObject {
    Q_OBJECT
private slots:
    void sparks_leave_along_the_tool() {
        // A tool turned a quarter turn about the vertical: its (0, 0.7, 1) is (1, 0.7, 0) in the world.
        Node3D drone;
        drone.set_position({5, 2, 0});
        drone.set_rotation(QQuaternion::fromAxisAndAngle(0, 1, 0, 90.0f));
        Node3D* tool = child(&drone, "mount_tool");
        ParticleEmitter* sparks = make_sparks(tool, 3);
        QCOMPARE(sparks->amount(), 12);
        QCOMPARE(make_sparks(tool, 0)->amount(), 7);
        QVERIFY(!sparks->emitting());
        sparks->set_emitting(true);
        for (int i = 0; i < 30; ++i)
            sparks->process(1.0 / 120.0);
        const std::vector<QVector3D> at = sparks->particle_positions();
        QVERIFY(at.size() >= 5);
        QVector3D mean;
        for (const QVector3D& p : at)
            mean += (p - QVector3D(5, 2, 0)).normalized();
        // Gravity bends them down; across the ground they keep to the tool's direction, +x.
        const QVector3D across = QVector3D(mean.x(), 0, mean.z()).normalized();
        QVERIFY(across.x() > std::cos(0.35f));
        QVERIFY(mean.y() > 0.0f);
    }

    void the_node_follows_the_drone_and_the_light_its_welder() {
        Node3D site;
        site.set_position({10, 0, 0});
        auto* node = child(&site, "drone");
        child(node, "spin_a");
        child(node, "mount_tool", {0, 0.15f, -0.74f});
        Look look{node, ColonyCrewModels::rig_drone(node), nullptr, child(node, "glow")};
        look.sparks = make_sparks(look.rig.tool, 3);

        ColonyDrones::Crew crew;
        crew.drones.resize(1);
        ColonyDrones::Drone& d = crew.drones[0];
        d.state = ColonyDrones::D_WELD;
        d.shown = d.sparks_on = d.glow_on = true;
        d.xf.translate(12, 3, 1);
        d.xf.rotate(90.0f, 0, 1, 0);
        d.xf.scale(1.3f);
        show(look, d);
        QVERIFY(node->visible() && look.glow->visible() && look.sparks->emitting());
        QVERIFY((node->world_position() - QVector3D(12, 3, 1)).length() < 1e-5f);
        QVERIFY((node->scale() - QVector3D(1.3f, 1.3f, 1.3f)).length() < 1e-5f);

        auto* light = new PointLight(&site);
        crew.light_owner = 0;
        cosmetics({look}, crew, light, 3, 0.1);
        QVERIFY(light->visible());
        QVERIFY((light->world_position() - look.rig.tool->world_position()).length() < 1e-4f);
        QVERIFY(light->energy() >= 1.4f && light->energy() <= 3.6f);
        QVERIFY(look.glow->scale().x() >= 0.55f && look.glow->scale().x() <= 1.25f);
        const QVector3D side = look.rig.rotors[0]->rotation().rotatedVector(QVector3D(1, 0, 0));
        QVERIFY(std::abs(std::atan2(-side.z(), side.x()) - 3.8f) < 1e-3f ||
                std::abs(std::atan2(-side.z(), side.x()) - (3.8f - 2 * float(M_PI))) < 1e-3f);
        // Quality 0 keeps the light out; a drone without glow gives it up too.
        cosmetics({look}, crew, light, 0, 0.1);
        QVERIFY(!light->visible());
        d.glow_on = d.sparks_on = false;
        show(look, d);
        cosmetics({look}, crew, light, 3, 0.1);
        QVERIFY(!light->visible());
        QVERIFY(!look.sparks->emitting());
        // A waiting drone's rotors stand still.
        d.state = ColonyDrones::D_WAIT;
        const QQuaternion before = look.rig.rotors[0]->rotation();
        cosmetics({look}, crew, nullptr, 3, 0.1);
        QCOMPARE(look.rig.rotors[0]->rotation(), before);
    }
};

ORBANEL_TEST_MAIN(TestColonyDroneLook)
#include "test_colony_drone_look.moc"
