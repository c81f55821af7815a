// Screenshots of the screens that show the reward crate and the medal, built twice: with 3D on
// (the stages; GL) and off (the flat pictures): the item popup at the burst, a reward flight,
// the unlock overlay with a settled rank medal and the achievements sheet, at 390x844 and
// 1280x800. Each checks that the 3D build really shows its stage.
#include "api.h"
#include "frame_loop.h"
#include "game_state.h"
#include "kit_openers.h"
#include "medal_stage.h"
#include "overlay_layer.h"
#include "reward_popup.h"
#include "reward_stage.h"
#include "shell_test_support.h"
#include "ui.h"
#include "ui_parts.h"
#include "unlock_overlay.h"
#include "user_args.h"

#include <QJsonArray>
#include <QTest>
#include <memory>

namespace {
// Builds one achievement entry for the canned answer. Only the id, title, earned state and
// progress vary; an unearned entry carries an empty earned_at instead of leaving the key out.
QJsonObject ach(int id, const QString& title, bool earned, double progress, double threshold) {
    return {{"id", id},          {"kind", "building"},  {"group", "build"},      {"title", title},
            {"descr", "Baue die Metallmine aus."}, {"points", 40}, {"earned", earned},
            {"earned_at", earned ? "2026-12-30T10:00:00Z" : ""}, {"progress", progress}, {"threshold", threshold},
            {"sort_order", 1},  {"stage", 1},          {"stages", 3},           {"target_key", "metal_mine"}};
}
// One earned and one open entry, so the sheet has both states to draw. The group totals are
// written by hand and have to follow the list: total 2, earned 1, and 40 points from the single
// earned entry.
QJsonObject achievements() {
    return {{"achievements", QJsonArray{ach(1, "Metallmine Stufe 5", true, 5, 5), ach(2, "Metallmine Stufe 10", false, 9, 10)}},
            {"groups", QJsonArray{QJsonObject{{"key", "build"}, {"name", "Aufbau"}, {"total", 2}, {"earned", 1},
                                              {"points", 40}, {"points_total", 130}}}},
            {"new", QJsonArray{}},
            {"points", 340},
            {"points_per_skill_point", 100},
            {"skill_points", 3},
            {"skill_points_max", 10}};
}
} // namespace

class TestStageShots : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> window;
    // Does not own the widget: a QPointer turns null when its widget is destroyed, so no stale
    // address stays behind once the window is gone.
    QPointer<QWidget> host;

    void open_window(QSize size) {
        window.reset(make_window(size));
        host = make_host(window.get());
    }
    template <class T> T* find() const { return window ? window->findChild<T*>() : nullptr; }
    // deleteLater only queues the deletion, so time is stepped afterwards. A layer still alive
    // would let find() pick up the stage of the previous screen.
    void close_layers() {
        for (QWidget* layer : OverlayLayer::of(window.get())->layers())
            layer->deleteLater();
        step_seconds(0.1);
    }
    // The suffix keeps the two builds from overwriting each other's pictures, e.g.
    // stage_popup_burst_390x844_2d.png.
    QString shot(const QString& what, QSize size) const {
        return QString("stage_%1_%2x%3_%4.png").arg(what).arg(size.width()).arg(size.height()).arg(three_d() ? "3d" : "2d");
    }
    static bool three_d() { return UI::instance().use_3d(); }

private slots:
    void initTestCase() {
        // The arguments are set before the services are created, and three_d() needs the UI
        // instance. The comparison then stops a build meant for 3D from quietly taking flat
        // pictures.
        UserArgs::set(QStringList{ORBANEL_SHOTS_ARGS});
        create_services();
        QCOMPARE(three_d(), QStringLiteral(ORBANEL_SHOTS_ARGS) == "--3d");
    }

    void screenshots() {
        for (const QSize size : {QSize(390, 844), QSize(1280, 800)}) {
            open_window(size);
            RewardPopup::show(host, "Rohstoffkiste", "resource_pack",
                              {{"gained", QJsonObject{{"metal", 5000}, {"crystal", 2500}}}});
            step_seconds(1.3); // the crate bursts at 1.18 s
            // Checks both directions: the stage must exist with 3D on and must be absent with 3D
            // off.
            QCOMPARE(find<RewardStage>() != nullptr, three_d());
            QVERIFY(!save_shot(window.get(), shot("popup_burst", size)).isEmpty());
            close_layers();

            UiParts::reward_fly(host, "build_boost", "Bauschub", false);
            step_seconds(0.6);
            QCOMPARE(find<RewardStage>() != nullptr, three_d());
            QVERIFY(!save_shot(window.get(), shot("reward_flight", size)).isEmpty());
            step_seconds(3.0);
            close_layers();

            UnlockOverlay::show_rank(host, QJsonObject{{"rank", 12}, {"title", "Kommodore"}, {"free_points", 1}}, 11);
            step_seconds(1.2);
            // A settle clock above 0 shows that the medal has begun to settle after 1.2 s, not
            // merely that its stage exists.
            if (three_d()) QVERIFY(find<MedalStage>() && find<MedalStage>()->settle_clock() > 0);
            QVERIFY(!save_shot(window.get(), shot("unlock_rank", size)).isEmpty());
            close_layers();
            UnlockOverlay::_reset();

            // The answer is registered before the sheet opens. The server lives to the end of the
            // loop body, so it outlasts the window that is reset below.
            CannedServer server;
            server.on("GET /api/achievements", RequestResult::success(achievements()));
            kit_openers().open_achievements(host);
            step_seconds(1.5);
            QCOMPARE(find<MedalStage>() != nullptr, three_d());
            QVERIFY(!save_shot(window.get(), shot("achievements", size)).isEmpty());
            close_layers();
            window.reset();
            step_seconds(0.1);
        }
    }
};

ORBANEL_VIEWS_TEST_MAIN(TestStageShots)
#include "test_stage_shots.moc"
