// The far model swap seen by a camera placed by hand: the size rule, the hysteresis band, scale,
// hidden subtrees, far models switched off, a missing full model and the staggered checks.
#include "camera_3d.h"
#include "far_swap.h"
#include "kit_random.h"
#include "kit_test_util.h"
#include "model_life.h"
#include "test_support.h"
#include "viewport.h"

#include <QTemporaryDir>
#include <QtMath>

namespace {
// Drives a far swap without drawing a frame: a camera is placed at a distance worked out from a
// wanted pixel size, time is stepped by calling process directly, and the test then reads which
// model is current. Scene ties these together, with view_at choosing the distance and check
// letting enough time pass for the swap to react. Options, the resource root and the random
// generator are global, so they must be set before a Scene is built, because its constructor
// already creates the swap and runs its first frame.
constexpr float FOV = 40;
const QSize PIXELS(1000, 800);

struct Scene {
    // Must stay the first member: the initialisers of camera and holder call viewport->root(), and
    // members are initialised in declaration order.
    std::unique_ptr<Viewport> viewport = std::make_unique<Viewport>();
    Camera3D* camera = new Camera3D(viewport->root());
    Node3D* holder = new Node3D(viewport->root());
    FarSwap* swap = nullptr;

    explicit Scene(const QString& key, float scale = 1.0f) {
        viewport->set_size(PIXELS);
        camera->set_perspective(FOV, 0.1f, 5000);
        camera->make_current();
        swap = FarSwap::create(key);
        swap->set_scale(scale);
        holder->add_child(swap);
        swap->process(0); // the first frame: models made, first check still waiting
    }
    // Puts the camera where the swap measures `pixels` across the height (or the width).
    void view_at(double pixels, bool across_width = false) {
        const double world = swap->_model_size() * swap->scale().x();
        const double side = across_width ? PIXELS.width() : PIXELS.height();
        // The perspective projection solved for distance. A model 1 unit long that should measure
        // 260 px on the 800 px height needs 800 / (260 x 2 x tan 20°), about 4.23 units.
        const double dist = world * side / (pixels * 2.0 * std::tan(qDegreesToRadians(FOV / 2.0)));
        camera->set_position(QVector3D(0, 0, float(dist)));
    }
    // Long enough for one check whatever the stagger.
    void check() {
        // Adds up to 0.4 s, more than the longest first wait of just under 0.3 s.
        for (int i = 0; i < 4; ++i)
            swap->process(0.1);
    }
    // The null test matters for an empty swap, where current() and _full() are both null and would
    // compare equal.
    bool full_shown() const { return swap->current() && swap->current() == swap->_full(); }
};
} // namespace

class TestFarSwap : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Resources::set_root(SOURCE_RES); }
    // Qt Test runs this before each test function, so options left by one test do not reach the
    // next and the random waits repeat from run to run.
    void init() {
        use_options({});
        kit_random().reseed(3);
    }

    void starts_far_and_measures_the_far_model() {
        Scene s("light_laser");
        QCOMPARE(s.swap->name(), QString("light_laser"));
        QVERIFY(s.swap->_far());
        // The full model is not made up front; it stays null until a check wants it.
        QVERIFY(!s.swap->_full());
        QCOMPARE(s.swap->current(), s.swap->_far());
        QVERIFY(s.swap->_far()->find("model_life"));
        const double longest = ModelLife::_bounds(s.swap->_far()).longest_side();
        QVERIFY(longest > 0.5);
        QCOMPARE(s.swap->_model_size(), longest);
        s.view_at(150);
        QVERIFY(std::abs(*s.swap->_screen_size() - 150) < 0.01);
    }

    // The switch to full lies above 260 px and at most at 300, the switch back lies at 220 px or
    // more but below 260. A size of 260 is therefore visited from both sides and has to give two
    // different answers.
    void the_band_keeps_what_was_shown() {
        Scene s("light_laser");
        s.view_at(260);
        s.check();
        QVERIFY(!s.full_shown()); // coming from far away: stays far
        QVERIFY(!s.swap->_full());
        s.view_at(300);
        s.check();
        QVERIFY(s.full_shown());
        QVERIFY(!s.swap->_far()->visible());
        QVERIFY(s.swap->_full()->find("model_life"));
        // Held so that the last comparison can tell a kept node from a newly made one.
        Node3D* full = s.swap->_full();
        s.view_at(260);
        s.check();
        QVERIFY(s.full_shown()); // coming from close by: stays full
        s.view_at(220);
        s.check();
        QCOMPARE(s.swap->current(), s.swap->_far());
        QVERIFY(!full->visible());
        s.view_at(300);
        s.check();
        QCOMPARE(s.swap->_full(), full); // made once, kept
    }

    void width_flag_and_keep_width_pick_the_side() {
        Scene s("light_laser");
        s.view_at(260, true); // 260 across a width of 1000 is 208 across the height of 800
        QVERIFY(std::abs(*s.swap->_screen_size() - 208) < 0.01);
        // With the fit-width flag not set yet, the lens decides which side counts, so the same
        // distance now measures against 1000 px instead of 800.
        s.camera->set_keep_width(true);
        QVERIFY(std::abs(*s.swap->_screen_size() - 260) < 0.01);
        s.camera->set_fit_width(false); // the flag wins over the lens
        QVERIFY(std::abs(*s.swap->_screen_size() - 208) < 0.01);
        s.camera->set_keep_width(false);
        s.camera->set_fit_width(true);
        QVERIFY(std::abs(*s.swap->_screen_size() - 260) < 0.01);
    }

    void a_scaled_swap_measures_its_scale() {
        Scene plain("light_laser");
        Scene small("light_laser", 0.6f);
        plain.camera->set_position(QVector3D(0, 0, 40));
        small.camera->set_position(QVector3D(0, 0, 40));
        QVERIFY(std::abs(*small.swap->_screen_size() - 0.6 * *plain.swap->_screen_size()) < 1e-3);
        // 400 px unscaled is 240 px at 0.6: inside the band, so the far model stays.
        plain.view_at(400);
        // Copies the camera position instead of calling view_at on the small scene, since view_at
        // includes the scale in its distance and would cancel the effect under test.
        small.camera->set_position(plain.camera->position());
        small.check();
        QVERIFY(!small.full_shown());
    }

    void a_hidden_subtree_never_switches() {
        Scene s("light_laser");
        // Hides the parent, not the swap, so the swap has to take inherited visibility into
        // account.
        s.holder->set_visible(false);
        s.view_at(1000);
        s.check();
        QVERIFY(!s.swap->_full());
        QCOMPARE(s.swap->current(), s.swap->_far());
        s.holder->set_visible(true);
        s.check();
        QVERIFY(s.full_shown());
    }

    void without_far_models_the_full_model_stands_for_good() {
        use_options({"--ohne-fernmodelle"});
        Scene s("light_laser");
        QVERIFY(!s.swap->_far());
        QVERIFY(s.swap->_full());
        QCOMPARE(s.swap->current(), s.swap->_full());
        QVERIFY(!s.swap->wants_process());
        s.view_at(10);
        // Calls process by hand even though the swap no longer asks for it; at 10 px the full
        // model must still stand.
        s.check();
        QCOMPARE(s.swap->current(), s.swap->_full());
    }

    void no_model_gives_an_empty_swap() {
        // The second key leads to an existing model by way of a path, yet has to end as empty as
        // an unknown name.
        for (const QString& key : {QString("no_such_thing"), QString("../models/light_laser")}) {
            Scene s(key);
            QVERIFY(!s.swap->current());
            s.camera->set_position(QVector3D(0, 0, 1));
            s.check();
            QVERIFY(!s.swap->current());
        }
    }

    void a_missing_full_model_is_retried() {
        QTemporaryDir tree;
        QVERIFY(tree.isValid());
        QDir(tree.path()).mkpath("world3d/models/lod");
        QVERIFY(QFile::copy(SOURCE_RES + "/world3d/models/lod/light_laser.glb",
                            tree.filePath("world3d/models/lod/light_laser.glb")));
        // From here on the resource tree holds the far model alone, so the full one cannot be
        // found.
        Resources::set_root(tree.path());
        use_options({});
        {
            // The block destroys the scene before the resource root changes back.
            Scene s("light_laser");
            QVERIFY(s.swap->_far());
            s.view_at(400);
            s.check();
            QCOMPARE(s.swap->current(), s.swap->_far());
            QVERIFY(!s.swap->_full());
            // The file appears while the swap is alive; the next check must pick it up, so an
            // earlier failure may not be remembered for good.
            QVERIFY(QFile::copy(SOURCE_RES + "/world3d/models/light_laser.glb",
                                tree.filePath("world3d/models/light_laser.glb")));
            s.check();
            QVERIFY(s.full_shown());
        }
        Resources::set_root(SOURCE_RES);
    }

    void checks_are_staggered() {
        // First waits are drawn in [0, 0.3): swaps made together check on different frames.
        QSet<int> first_frames;
        // The generator is seeded once before the loop, so the six scenes take successive draws
        // instead of the same one.
        for (int i = 0; i < 6; ++i) {
            Scene s("light_laser");
            s.view_at(400);
            int frame = 0;
            // At 400 px the first check makes the full model, so its appearance marks the frame of
            // that check. The cap of 40 ends the loop if it never comes.
            while (!s.swap->_full() && frame < 40) {
                s.swap->process(1.0 / 60.0);
                ++frame;
            }
            // 18 frames of 1/60 s are 0.3 s, the upper end of the range of waits.
            QVERIFY(frame <= 18);
            first_frames.insert(frame);
        }
        QVERIFY(first_frames.size() >= 3);
    }
};

ORBANEL_TEST_MAIN(TestFarSwap)
#include "test_far_swap.moc"
