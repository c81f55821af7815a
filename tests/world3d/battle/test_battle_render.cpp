// The battle world drawn: an explosion glows past its own size, substitute hulls show the
// attacker's red rim on the left and the defender's blue rim on the right, and the standalone
// shot prints its line only after a good save.
#include "battle_tree.h"

#include "battle_demo.h"
#include "battle_world.h"
#include "battle_world_host.h"

#include "asset_materials.h"
#include "camera_3d.h"
#include "frame_loop.h"
#include "render_test_util.h"
#include "test_support.h"
#include "user_args.h"
#include "viewport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace Battle;

namespace {
// Builds battle worlds in an offscreen viewport, renders them and judges the pictures by average
// brightness and colour; the standalone shot is checked first through the host object and then
// through the real client program. Scene carries the embedded world from setup through its stepped
// build to a rendered image, so build() has to succeed before draw() gives a meaningful picture.
// The material caches and the user arguments are shared by the whole process, so the caches are
// reset before each test and the arguments are put back after the shots.
struct Scene {
    Viewport viewport;
    BattleWorld* world = nullptr;

    Scene(QSize size, const QStringList& missing) {
        viewport.set_size(size);
        viewport.set_msaa(2);
        // With updates off, a picture comes only from the explicit render() in draw(), after the
        // wanted number of steps.
        viewport.set_update_mode(Viewport::UpdateMode::Never);
        world = new BattleWorld();
        world->set_embedded(true);
        // The world now hangs under the viewport's root; Scene keeps a plain pointer and does not
        // delete it.
        viewport.root()->add_child(world);
        viewport.set_environment(world->environment());
        // Set before build() calls setup(), so the whole build already sees the list; "*" stands
        // for every model.
        world->set_pretend_missing(missing);
    }
    // Built, then waiting for the worker's noise without stepping the world, so the battle stands
    // at its start whenever the noise arrives.
    bool build(const QString& report) {
        world->setup(Demo::body(report));
        // The first wait steps the world, the second only polls. If the first returns false, the
        // && skips the wait for the noise and build() returns false.
        return step_until_done([&] {
            world->step(1.0 / 60);
            return world->is_built();
        }) && step_until_done([&] { return world->noise_ready(); });
    }
    // Moves the battle by frames × dt before the one render: the defaults give 2/60 s, while the
    // explosion test's draw(2, 0.05) gives 0.1 s.
    QImage draw(int frames = 2, double dt = 1.0 / 60) {
        for (int i = 0; i < frames; ++i)
            world->step(dt);
        viewport.render();
        return viewport.image();
    }
};

// Mean red minus blue of a block of columns, over the middle band of rows.
double red_minus_blue(const QImage& image, int x0, int x1) {
    double sum = 0;
    int n = 0;
    // For a picture 270 rows high the band is rows 67 to 201, which leaves out the top and bottom
    // quarters.
    for (int y = image.height() / 4; y < image.height() * 3 / 4; ++y)
        for (int x = x0; x < x1; ++x) {
            const QColor c = image.pixelColor(x, y);
            sum += c.redF() - c.blueF();
            ++n;
        }
    // An empty block of columns gives 0 instead of a division by zero.
    return sum / std::max(n, 1);
}
} // namespace

class TestBattleRender : public QObject {
    Q_OBJECT
private slots:
    // A failure here stops the whole class, so no later test runs without a context to draw with.
    void initTestCase() { QVERIFY2(Viewport().available(), "no OpenGL context"); }
    void init() { AssetMaterials::reset_caches_for_tests(); }

    void an_explosion_glows_past_its_size() {
        BattleTree tree;
        Scene s(QSize(320, 240), {"*"});
        QVERIFY(s.build("klein"));
        const QVector3D at(0, 120, 0); // above the battle, against the sky
        // The camera looks straight at the explosion's place, which therefore lands on the image
        // centre (160, 120); that is checked below before any pixel is read.
        s.world->set_free_camera(0, 0, 60, at);
        // Taken before the explosion, so the same pixel can later be read once as bare sky and
        // once as halo.
        const QImage before = s.draw();
        s.world->fx_node()->fx().explode(at, 3.0);
        const QImage after = s.draw(2, 0.05);
        const QPointF centre = s.world->camera()->project(at);
        const QPointF edge = s.world->camera()->project(at + QVector3D(4.5f, 0, 0)); // 1.5 × size out
        QVERIFY(std::abs(centre.x() - 160) < 2 && std::abs(centre.y() - 120) < 2);
        const double core = mean_luminance(after, int(centre.x()), int(centre.y()), 2);
        const double halo = mean_luminance(after, int(edge.x()), int(edge.y()), 1);
        const double sky = mean_luminance(before, int(edge.x()), int(edge.y()), 1);
        QVERIFY2(core > 0.8, qPrintable(QString::number(core)));
        // The halo is measured against the sky of the same pixel, so the test does not depend on
        // how bright the sky is there.
        QVERIFY2(halo > sky + 0.15, qPrintable(QString("halo %1 sky %2").arg(halo).arg(sky)));
        QVERIFY(s.world->fx_node()->fx().live_sprites() > 10);
    }

    void substitute_hulls_wear_their_sides_rims() {
        BattleTree tree;
        Scene s(QSize(480, 270), {"*"});
        QVERIFY(s.build("gross"));
        s.world->set_free_camera(0, 0.1, 95, QVector3D(0, 0, 0));
        const QImage image = s.draw();
        const int w = image.width();
        // At 480 columns the left block is 40 to 199 and the right one 280 to 439. The middle 80
        // columns, where the sides could mix, and the outer margins are left out.
        const double left = red_minus_blue(image, w / 12, w * 5 / 12);
        const double right = red_minus_blue(image, w * 7 / 12, w * 11 / 12);
        // The sides are compared with each other because hull and sky colours add to both means.
        // Only the right side must also be blue in absolute terms.
        QVERIFY2(left > right + 0.04, qPrintable(QString("left %1 right %2").arg(left).arg(right)));
        QVERIFY2(right < 0, qPrintable(QString::number(right)));
    }

    void shots() {
        BattleTree tree;
        QTemporaryDir folder;
        // The second path lies in a folder that does not exist, so saving fails and the exit code
        // must be 1.
        const struct {
            QString path;
            int code;
        } cases[] = {{folder.filePath("battle.png"), 0}, {folder.filePath("missing/folder/battle.png"), 1}};
        for (const auto& c : cases) {
            // The host is constructed without arguments, so its options have to be in place before
            // it exists.
            UserArgs::set({"--shot=" + c.path, "--time=2", "--missing=*", "--fenster=320x200"});
            // Declared ahead of the host so that anything it prints while being constructed is
            // caught too.
            StderrCapture errors;
            BattleWorldHost host;
            QVERIFY(host.world());
            QSignalSpy finished(&host, &BattleWorldHost::finished);
            QVERIFY(step_until_done([&] { return finished.size() > 0; }));
            QCOMPARE(finished.first().at(0).toInt(), c.code);
            // The clock must stand exactly on the requested moment, whether or not the file could
            // be written.
            QCOMPARE(host.world()->time(), 2.0);
            const QImage saved(c.path);
            if (c.code == 0) {
                QCOMPARE(saved.size(), QSize(320, 200));
                QVERIFY(!errors.text().contains("nicht gespeichert"));
            } else {
                QVERIFY(saved.isNull());
                QVERIFY(errors.text().contains("Bildschirmfoto nicht gespeichert: " + c.path));
            }
        }
        UserArgs::set({});
    }

    void a_shot_of_a_moment_is_the_same_every_run() {
        QTemporaryDir folder;
        QList<QImage> pictures;
        for (int run = 0; run < 2; ++run) {
            const QString path = folder.filePath(QString("b%1.png").arg(run));
            // Each run is a new process, so the second cannot lean on caches or random state left
            // by the first.
            QProcess program;
            program.setProgram(ORBANEL_CLIENT);
            program.setArguments({"--scene=res/world3d/battle_world.scene", "--3d", "--shot=" + path, "--time=10",
                                  "--missing=*", "--fenster=320x200"});
            program.start();
            QVERIFY(program.waitForFinished(120000));
            const QString out = QString::fromUtf8(program.readAllStandardOutput());
            QVERIFY2(program.exitCode() == 0, qPrintable(out + program.readAllStandardError()));
            const QRegularExpressionMatch m =
                QRegularExpression("SHOT \\S+ 320x200 zeit 10.00 runde \\d+ · Einstellung .* (\\d+) Lichtflecken, "
                                   "(\\d+) Strahlen")
                    .match(out);
            QVERIFY2(m.hasMatch(), qPrintable(out));
            // Both effect counts must be above zero, otherwise two pictures without any effects
            // would pass as equal.
            QVERIFY(m.captured(1).toInt() > 0 && m.captured(2).toInt() > 0);
            pictures << QImage(path);
        }
        // Two images that failed to load compare equal, so the first one is checked for content
        // before the comparison.
        QVERIFY(!pictures[0].isNull());
        QCOMPARE(pictures[0], pictures[1]);
    }
};

ORBANEL_TEST_MAIN(TestBattleRender)
#include "test_battle_render.moc"
