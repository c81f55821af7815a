/*
 * Writes one small machine model as binary and text glTF, loads it back and compares names,
 * hierarchy, materials, vertex data, animation and detail levels with the numbers that went in. Qt
 * Test runs initTestCase first; it fills a temporary folder and makes it the resource root, and
 * the tests then load by relative path. Changing machine() therefore means changing the expected
 * values in the tests as well.
 */
#include "animation_player.h"
#include "frame_loop.h"
#include "gltf_fixture.h"
#include "model_scene.h"
#include "render_test_util.h"
#include "resources.h"
#include "test_support.h"

#include <QSignalSpy>
#include <QTemporaryDir>

namespace {
// base (box: steel_dark, glow_cyan) > arm (box: paint_red) > tip; ball (a fine sphere);
// animation "work" moves arm from y 1 to y 3 over 2 s and turns it half round.
FixtureModel machine() {
    FixtureModel m;
    SurfaceArrays top = Primitives::box_arrays(QVector3D(2, 0.5f, 2));
    SurfaceArrays bottom = Primitives::box_arrays(QVector3D(1, 0.5f, 1));
    // Both boxes are 0.5 high and centred, so lowering this one by 0.5 puts its top at y = -0.25,
    // exactly against the underside of the other.
    for (QVector3D& p : bottom.positions)
        p += QVector3D(0, -0.5f, 0);
    // Nodes refer to meshes by their position in this list: 0 is the two-part base, 1 the arm and
    // 2 the ball. Reordering the calls would swap the shapes.
    m.meshes.push_back(
        {{top, "steel_dark", {0.1f, 0.1f, 0.12f, 1}}, {bottom, "glow_cyan", {0.2f, 0.85f, 1, 1}}});
    m.meshes.push_back(
        {{Primitives::box_arrays(QVector3D(0.3f, 1, 0.3f)), "paint_red", {0.42f, 0.05f, 0.04f, 1}}});
    m.meshes.push_back({{Primitives::sphere_arrays(1.0f, 64, 32), "rock", {0.5f, 0.5f, 0.5f, 1}}});
    // The fields are name, parent index, translation relative to the parent, and mesh index.
    // Parent -1 makes a top node and mesh -1 a node without geometry, such as the tip.
    m.nodes = {{"base", -1, {}, 0},
               {"arm", 0, {0, 1, 0}, 1},
               {"tip", 1, {0, 0.5f, 0}, -1},
               {"ball", -1, {4, 0, 0}, 2}};
    m.animation_name = "work";
    // Node 1 is the arm. Translations use x, y and z of the four values and leave the last at 0.
    m.tracks.push_back({1, false, {0, 2}, {{0, 1, 0, 0}, {0, 3, 0, 0}}});
    // Rotations are quaternions in the order x, y, z, w: from no turn, (0, 0, 0, 1), to 180
    // degrees about y, (0, 1, 0, 0).
    m.tracks.push_back({1, true, {0, 2}, {{0, 0, 0, 1}, {0, 1, 0, 0}}});
    return m;
}
} // namespace

class TestGltf : public QObject {
    Q_OBJECT
    QTemporaryDir _dir;

private slots:
    // If a check fails here, Qt Test skips the test functions, which depend on these files.
    void initTestCase() {
        QVERIFY(QDir(_dir.path()).mkpath("world3d/models"));
        QVERIFY(write_gltf_fixture(machine(), _dir.filePath("world3d/models/machine.glb")));
        QVERIFY(write_gltf_fixture(machine(), _dir.filePath("machine_text.gltf")));
        QFile broken(_dir.filePath("world3d/models/broken.glb"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // The first four letters match the signature of a real .glb, so the loader has to look
        // further than those to reject the file.
        broken.write("glTF not really");
        broken.close();
        Resources::set_root(_dir.path());
    }

    void keeps_names_hierarchy_materials_and_vertex_data() {
        auto scene = ModelScene::load("world3d/models/machine.glb");
        QVERIFY(scene);
        // Compares the pointers, not the contents: a second load must return the very same scene
        // object.
        QCOMPARE(ModelScene::load("world3d/models/machine.glb"), scene); // cached
        // instantiate() hands out a new node tree, and the unique_ptr takes charge of deleting it.
        // The root is named after the file without its extension.
        std::unique_ptr<Node3D> root(scene->instantiate());
        QCOMPARE(root->name(), QString("machine"));
        Node3D* base = root->find("base");
        Node3D* arm = root->find("arm");
        QVERIFY(base && arm && root->find("tip"));
        QCOMPARE(arm->parent_node(), base);
        QCOMPARE(root->find("tip")->parent_node(), arm);
        QCOMPARE(arm->position(), QVector3D(0, 1, 0));
        auto* base_mesh = qobject_cast<MeshNode*>(base);
        QVERIFY(base_mesh && base_mesh->mesh());
        const MeshPtr mesh = base_mesh->mesh();
        QCOMPARE(mesh->surface_count(), 2);
        QCOMPARE(mesh->surface_name(0), QString("steel_dark"));
        QCOMPARE(mesh->surface_material(1)->name(), QString("glow_cyan"));
        // A box has 6 faces with 4 corners of their own, 24 vertices, because corners shared
        // between faces could not hold different normals. Two triangles a face give 6 * 2 * 3 = 36
        // indices.
        QCOMPARE(mesh->arrays(0).vertex_count(), 24);
        QCOMPARE(mesh->arrays(0).index_count(), 36);
        QCOMPARE(int(mesh->arrays(0).normals.size()), 24);
        // The number after # is the mesh's index in the file, which tells apart several meshes
        // from one path.
        QVERIFY(mesh->resource_path().endsWith("machine.glb#0"));
        auto red = std::dynamic_pointer_cast<StandardMaterial>(
            qobject_cast<MeshNode*>(arm)->mesh()->surface_material(0));
        QVERIFY(red);
        // FixtureSurface has a colour but no metallic field, so the 0.25 expected here is not set
        // in machine().
        QVERIFY(std::fabs(red->albedo().x() - 0.42f) < 1e-5f && std::fabs(red->metallic() - 0.25f) < 1e-5f);
        QVERIFY(qFuzzyCompare(mesh->bounds().size().x(), 2.0f));
        // The text form reads the same.
        auto text = ModelScene::load_file(_dir.filePath("machine_text.gltf"));
        QVERIFY(text);
        QCOMPARE(text->meshes().size(), size_t(3));
        // Every instance shares the meshes.
        std::unique_ptr<Node3D> second(scene->instantiate());
        // The mesh pointer is shared between instances while the nodes are separate, so moving one
        // instance's arm leaves the other's alone.
        QCOMPARE(qobject_cast<MeshNode*>(second->find("base"))->mesh(), mesh);
        QVERIFY(second->find("arm") != arm);
    }

    void missing_and_broken_files_give_none() {
        // Failure to load is reported as a null scene, both for a path that does not exist and for
        // unreadable content.
        QVERIFY(!ModelScene::load("world3d/models/none.glb"));
        QVERIFY(!ModelScene::load("world3d/models/broken.glb"));
    }

    void plays_its_animation() {
        REQUIRE_GL();
        auto vp = make_viewport(QSize(32, 32), QVector3D(0, 3, 10));
        Node3D* model = ModelScene::load("world3d/models/machine.glb")->instantiate();
        vp->root()->add_child(model);
        auto* player = qobject_cast<AnimationPlayer*>(model->find("AnimationPlayer"));
        QVERIFY(player);
        QCOMPARE(player->animation_names(), QStringList{"work"});
        QCOMPARE(player->animation("work")->length(), 2.0f);
        Node3D* arm = model->find("arm");
        Node3D* tip = model->find("tip");
        // Sampled at a given time.
        player->seek(1.0f);
        // One second is halfway through the tracks: y = (1 + 3) / 2 = 2 and a turn of 180 / 2 = 90
        // degrees.
        QVERIFY((arm->position() - QVector3D(0, 2, 0)).length() < 1e-4f);
        QVERIFY(std::fabs(arm->rotation_degrees().y() - 90.0f) < 0.5f);
        // The tip sits 0.5 above the arm on the axis of the turn, so the rotation does not move it
        // and its world height is 2 + 0.5.
        QVERIFY((tip->world_position() - QVector3D(0, 2.5f, 0)).length() < 1e-4f);
        // Played by the viewport's draws on the frame clock, once.
        QSignalSpy finished(player, &AnimationPlayer::animation_finished);
        // The seek above left the player at 1 s. Playback has to start from 0 again for the
        // expected position of 1 s below to hold.
        player->stop();
        player->play("work");
        vp->render();
        // Ten steps of 6 frames are 60 frames, or one second on the frame clock.
        for (int i = 0; i < 10; ++i) {
            FrameLoop::instance().step(6);
            vp->render();
        }
        QVERIFY(std::fabs(player->position() - 1.0f) < 0.02f);
        QVERIFY(std::fabs(arm->position().y() - 2.0f) < 0.02f);
        // Another 72 frames bring the total to 2.2 s, past the end at 2 s. The player stops,
        // signals once and leaves the arm at its last key.
        for (int i = 0; i < 12; ++i) {
            FrameLoop::instance().step(6);
            vp->render();
        }
        QVERIFY(!player->is_playing());
        QCOMPARE(finished.count(), 1);
        QVERIFY(std::fabs(arm->position().y() - 3.0f) < 1e-4f);
        // Looping wraps round.
        player->set_looping("work", true);
        player->seek(1.9f);
        player->play();
        // Twelve frames are 0.2 s, so 1.9 runs to 2.1 and wraps to about 0.1. The signal count
        // stays at 1 because a loop passing its end does not count as finished.
        for (int i = 0; i < 2; ++i) {
            FrameLoop::instance().step(6);
            vp->render();
        }
        QVERIFY(player->is_playing());
        QVERIFY(player->position() < 0.5f);
        QCOMPARE(finished.count(), 1);
    }

    void imported_surfaces_carry_reduced_detail() {
        REQUIRE_GL();
        auto scene = ModelScene::load("world3d/models/machine.glb");
        // The temporary instance is destroyed at the end of this statement. The mesh outlives it
        // because ball holds its own shared pointer.
        const MeshPtr ball =
            qobject_cast<MeshNode*>(std::unique_ptr<Node3D>(scene->instantiate())->find("ball"))->mesh();
        const auto& lods = ball->surface(0).lods;
        QVERIFY(lods.size() >= 2);
        // Later entries in the list are coarser: fewer indices, and an error that may stay equal
        // but must not shrink.
        QVERIFY(lods[0].indices.size() < size_t(ball->arrays(0).index_count()));
        QVERIFY(lods[1].indices.size() < lods[0].indices.size());
        QVERIFY(lods[1].error >= lods[0].error);
        // Far away the viewport draws a reduced list; with the threshold at 0 always the full one.
        auto vp = make_viewport(QSize(256, 256), QVector3D(0, 0, 2.5f));
        auto* node = new MeshNode(ball, vp->root());
        QVERIFY(vp->render());
        const int near = vp->stats().visible.triangles;
        // Even up close a reduced list may be chosen, so the check asks for more than a quarter of
        // the triangles and not for the full count.
        QVERIFY(near > ball->triangle_count() / 4);
        // The distance to the camera grows from 2.5 to 62.5, still inside the far plane at 100, so
        // the ball is drawn and not clipped away.
        node->set_position(QVector3D(0, 0, -60));
        QVERIFY(vp->render());
        const int far = vp->stats().visible.triangles;
        QVERIFY2(far > 0 && far < near / 2, qPrintable(QString("%1 near, %2 far").arg(near).arg(far)));
        vp->set_mesh_lod_threshold(0);
        QVERIFY(vp->render());
        QCOMPARE(vp->stats().visible.triangles, ball->triangle_count());
    }
};

ORBANEL_TEST_MAIN(TestGltf)
#include "test_gltf.moc"
