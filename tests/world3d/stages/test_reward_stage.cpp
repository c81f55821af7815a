// The reward crate on a hand-driven clock (stepped frames of 1/60 s): when its signals come,
// its ring, its burst's vibration and the rays it draws. No GL: the scene is built and timed,
// only never drawn.
#include "device_facts.h"
#include "frame_loop.h"
#include "reward_stage.h"
#include "stage_rays.h"
#include "test_support.h"

#include <QtTest>
#include <cmath>
#include <memory>

namespace {
constexpr double FRAME = 1.0 / 60.0;

// A stage in a host, with the wall time of each signal (-1: never came).
struct Run {
    QWidget host;
    RewardStage* stage = nullptr;
    double wall = 0;
    double landed = -1, burst = -1, opened = -1;
    int bursts = 0;

    explicit Run(bool drop_in = true, bool opens = true, double speed = 1, bool with_sound = true) {
        host.resize(250, 250);
        stage = new RewardStage(&host);
        stage->resize(250, 250);
        stage->drop_in = drop_in;
        stage->opens = opens;
        stage->speed = speed;
        stage->with_sound = with_sound;
        QObject::connect(stage, &RewardStage::landed, [this] { landed = wall; });
        QObject::connect(stage, &RewardStage::burst, [this] { burst = wall, ++bursts; });
        QObject::connect(stage, &RewardStage::opened, [this] { opened = wall; });
    }
    // Steps until `seconds` of wall time after the start frame.
    void run_to(double seconds) {
        if (!stage->started()) FrameLoop::instance().step(1);
        while (wall < seconds - 1e-9) {
            wall += FRAME;
            FrameLoop::instance().step(1);
        }
    }
};

bool near(double a, double b) { return std::fabs(a - b) <= FRAME + 1e-9; }
} // namespace

class TestRewardStage : public QObject {
    Q_OBJECT
private slots:
    void signals_come_on_the_timeline() {
        const struct {
            const char* name;
            bool drop_in, opens;
            double speed;
            double landed, burst, opened; // wall seconds after the start frame; -1 never
        } cases[] = {
            {"falls and opens", true, true, 1, 0.36, 1.18, 3.46},
            // Standing from the start: the clock starts at 0.66.
            {"starts standing", false, true, 1, 0.0, 0.52, 2.8},
            {"twice as fast", true, true, 2, 0.18, 0.59, 1.73},
            {"closed crate only lands", true, false, 1, 0.36, -1, -1},
        };
        for (const auto& c : cases) {
            Run run(c.drop_in, c.opens, c.speed);
            run.run_to(5.0);
            QVERIFY2(run.stage->has_model(), c.name);
            QVERIFY2(near(run.landed, c.landed), qPrintable(QString("%1 landed %2").arg(c.name).arg(run.landed)));
            if (c.burst < 0) {
                QCOMPARE(run.burst, -1.0);
                QCOMPARE(run.opened, -1.0);
            } else {
                QVERIFY2(near(run.burst, c.burst), qPrintable(QString("%1 burst %2").arg(c.name).arg(run.burst)));
                QVERIFY2(near(run.opened, c.opened), qPrintable(QString("%1 opened %2").arg(c.name).arg(run.opened)));
                QCOMPARE(run.bursts, 1);
            }
        }
    }

    void a_standing_crate_lands_during_its_start() {
        QWidget host;
        auto* stage = new RewardStage(&host);
        stage->drop_in = false;
        FrameLoop::instance().step(1);
        QVERIFY(stage->started());
        bool heard = false;
        connect(stage, &RewardStage::landed, [&heard] { heard = true; });
        FrameLoop::instance().step(60);
        QVERIFY(!heard);
        QVERIFY(stage->pose().landed);
    }

    void the_ring_flashes_at_landing_and_keeps_a_glow_after_the_burst() {
        Run run;
        run.run_to(0.2);
        QVERIFY(run.stage->ring_alpha() > 0.0 && run.stage->ring_alpha() < 0.25);
        run.run_to(0.36);
        QCOMPARE(run.stage->ring_alpha(), 1.0); // 0.25 + 0.9, clamped
        run.run_to(0.36 + 0.26);
        QVERIFY(std::fabs(run.stage->ring_alpha() - 0.25) < 1e-6); // the flash is gone
        run.run_to(1.3);
        QVERIFY(std::fabs(run.stage->ring_alpha() - 0.6) < 1e-6);
        // The fall: 9 units up at the start, down at landing, squashed just after.
        QCOMPARE(reward_timeline::pose(0, true, true, false).height, 9.0);
        QCOMPARE(reward_timeline::pose(0.36, true, true, false).height, 0.0);
        QVERIFY(reward_timeline::pose(0.47, true, true, false).scale.y() < 0.91f);
    }

    void the_burst_vibrates_only_a_device_that_can_with_sound_on() {
        const struct {
            bool can_vibrate, with_sound;
            QList<int> expected;
        } cases[] = {{true, true, {35}}, {true, false, {}}, {false, true, {}}};
        for (const auto& c : cases) {
            DeviceFacts facts;
            facts.can_vibrate = c.can_vibrate;
            DeviceFacts::inject(facts);
            const int before = int(DeviceFacts::vibrations().size());
            Run run(true, true, 1, c.with_sound);
            run.run_to(1.3);
            QCOMPARE(run.bursts, 1);
            QCOMPARE(DeviceFacts::vibrations().mid(before), c.expected);
        }
        DeviceFacts::inject(DeviceFacts());
    }

    void rays_burst_in_the_tone() {
        Run run(true, true, 1);
        run.stage->kind = "peace_shield";
        run.run_to(1.1);
        QCOMPARE(run.stage->rays()->strength, 0.0);
        run.run_to(1.25);
        QCOMPARE(run.stage->tone(), QVector3D(0.3f, 0.92f, 0.9f));
        QCOMPARE(run.stage->rays()->tone, run.stage->tone());
        QVERIFY(run.stage->rays()->strength > 0.9);
        // mount_content lies inside the picture.
        const QPointF c = run.stage->rays()->centre;
        QVERIFY2(c.x() > 50 && c.x() < 200 && c.y() > 20 && c.y() < 230, qPrintable(QString("%1 %2").arg(c.x()).arg(c.y())));
        // Long after: the rays stay at their resting strength 0.62.
        run.run_to(3.5);
        QVERIFY(std::fabs(run.stage->rays()->strength - 0.62) < 0.01);
        QCOMPARE(reward_timeline::tone("not_a_kind"), QVector3D(1.0f, 0.76f, 0.32f));
    }

    void fourteen_rays_as_data() {
        const QSizeF size(200, 100);
        const QPointF centre(100, 42);
        QVERIFY(StageRays::rays(size, centre, 0.3, 0.01).empty());
        QVERIFY(StageRays::discs(size, 0.0).empty());
        const auto rays = StageRays::rays(size, centre, 0.3, 0.5);
        QCOMPARE(int(rays.size()), 14);
        const double reach = 200 * 0.62;
        for (int i = 0; i < 14; ++i) {
            const auto& r = rays[size_t(i)];
            const bool major = i % 2 == 0;
            QCOMPARE(r.length, major ? reach : 0.72 * reach);
            QCOMPARE(r.alpha, 0.34 * 0.5);
            QCOMPARE(r.triangle.first(), centre);
            // The ray's middle points along its angle: the long ones turn with `turn`, the short
            // ones the other way at 0.6.
            const QPointF mid = (r.triangle[1] + r.triangle[2]) / 2 - centre;
            const double angle = (major ? 0.3 : -0.18) + 2 * M_PI * i / 14;
            QVERIFY(std::fabs(std::atan2(mid.y(), mid.x()) - std::remainder(angle, 2 * M_PI)) < 1e-6);
            const QPointF side = r.triangle[1] - r.triangle[2];
            const double half = std::asin(std::hypot(side.x(), side.y()) / 2 / r.length);
            QVERIFY(std::fabs(half - (major ? 0.085 : 0.045)) < 1e-6);
        }
        const auto discs = StageRays::discs(size, 0.5);
        QCOMPARE(int(discs.size()), 3);
        QCOMPARE(discs[0].radius, 0.3 * reach);
        QCOMPARE(discs[2].alpha, 0.07 * 0.5);
    }

    void the_camera_frames_open_and_closed_crates() {
        // Square: the height decides for the open crate (3.9 / tan 13°), the closed one frames closer.
        const double tan_v = std::tan(13 * M_PI / 180);
        QVERIFY(std::fabs(reward_timeline::camera(1, true).distance - 3.9 / tan_v * 1.04) < 1e-9);
        QVERIFY(std::fabs(reward_timeline::camera(1, false).distance - 3.0 / tan_v * 1.04) < 1e-9);
        // A narrow picture: the width decides.
        QVERIFY(std::fabs(reward_timeline::camera(0.5, true).distance - 3.6 / (tan_v * 0.5) * 1.04) < 1e-9);
        QCOMPARE(reward_timeline::fit_scale(QVector3D(2, 1, 1)), 2.0);
        QVERIFY(std::fabs(reward_timeline::fit_scale(QVector3D(1, 3.3f / 2, 1)) - 2.0) < 1e-6);
    }
};

ORBANEL_TEST_MAIN(TestRewardStage)
#include "test_reward_stage.moc"
