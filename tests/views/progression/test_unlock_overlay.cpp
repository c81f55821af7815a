// The unlock overlay on the stepped clock: the queue (batches of five, promotions and medal views
// in front, a host that goes), the catalogue wait, the reveal's timeline (settling, countdown,
// automatic close, a tap before settling), its card texts and both layouts, with screenshots.
#include "achievement_look.h"
#include "api.h"
#include "device_facts.h"
#include "frame_loop.h"
#include "game_state.h"
#include "node_groups.h"
#include "overlay_layer.h"
#include "shell_test_support.h"
#include "ui.h"
#include "unlock_overlay.h"
#include "user_args.h"
#include "view_contract.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace ur = unlock_rules;

namespace {
// The kind is filled in by default because a record without kind or group may first wait for the
// catalogue, and the tests that read reveal() right after the call need it up at once.
QJsonObject unlock(int id, const QString& title, const QString& kind = "building") {
    return {{"id", id}, {"title", title}, {"kind", kind}, {"points", 10}};
}
// Ids and titles count from 1, so unlocks(3) yields "Erfolg 1" to "Erfolg 3".
QJsonArray unlocks(int n) {
    QJsonArray list;
    for (int i = 1; i <= n; ++i) list.append(unlock(i, QString("Erfolg %1").arg(i)));
    return list;
}
} // namespace

// Queue, catalogue and user arguments are static state shared by the tests, so init() clears them
// and opens a fresh portrait window each time. A reveal deletes itself some time after closing; a
// test that steps beyond that point fetches it again through reveal() or watches it with a
// QPointer.
class TestUnlockOverlay : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> window;
    // A QPointer because one test deletes the host by hand; it then reads null instead of
    // dangling.
    QPointer<QWidget> host;

    // Searches the overlay layers of the current window and returns the first visible reveal. It
    // returns null without a window, or when no reveal is visible.
    UnlockReveal* reveal() const {
        if (!window) return nullptr;
        for (QWidget* layer : OverlayLayer::of(window.get())->layers())
            if (auto* r = qobject_cast<UnlockReveal*>(layer); r && r->isVisible()) return r;
        return nullptr;
    }
    // Closes the reveal shown and steps until the next one is up (or none follows).
    UnlockReveal* next() {
        // The 0.3 s give the closed reveal time to go and its follower time to appear. The null
        // returned after the last entry is what ends the loops built on this helper.
        UnlockReveal* r = reveal();
        if (r) r->close();
        step_seconds(0.3);
        return reveal();
    }
    // Replaces any earlier window, so the host has to be made anew for the new one.
    void open_window(QSize size) {
        window.reset(make_window(size));
        host = make_host(window.get());
    }

private slots:
    void initTestCase() { create_services(); }
    void init() {
        UserArgs::set({});
        UnlockOverlay::_reset();
        AchievementLook::_reset();
        open_window({390, 844});
    }
    void cleanup() {
        window.reset();
        FrameLoop::instance().step(2);
    }

    void seven_unlocks_show_five_with_a_notice_for_the_rest() {
        // The spy records only from its construction on, and the notice is sent within the call
        // below, so it has to exist first.
        QSignalSpy notices(&GameState::instance(), &GameState::notice);
        UnlockOverlay::show_achievements(host, unlocks(7));
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices[0][0].toString(), QString::fromUtf8("… und 2 weitere Erfolge"));
        QCOMPARE(notices[0][1].value<QColor>(), UI::OK);
        QVERIFY(reveal());
        // Of seven unlocks five are kept and 7 − 5 = 2 go into the notice. One of the five is
        // already on show, which leaves four waiting.
        QCOMPARE(UnlockOverlay::queue().size(), 4);
        QStringList counters;
        // The second text of a card is its counter. Each pass closes one reveal, and next()
        // returns null after the fifth.
        for (UnlockReveal* r = reveal(); r; r = next()) counters.append(r->texts().value(1));
        QCOMPARE(counters, (QStringList{"1 / 5", "2 / 5", "3 / 5", "4 / 5", "5 / 5"}));
        QVERIFY(!UnlockOverlay::running());
    }

    void exactly_five_send_no_notice_and_a_single_one_no_counter() {
        QSignalSpy notices(&GameState::instance(), &GameState::notice);
        UnlockOverlay::show_achievements(host, unlocks(5));
        QCOMPARE(notices.size(), 0);
        QCOMPARE(UnlockOverlay::queue().size(), 4);
        // Drops the four unlocks still waiting, and the window with the reveal on show, so the
        // second half starts from nothing.
        UnlockOverlay::_reset();
        window.reset();
        open_window({390, 844});
        // The 42 is not an object and is skipped before counting. If it counted, the batch would
        // have two entries and a counter would stand between heading and title.
        UnlockOverlay::show_achievements(host, QJsonArray{unlock(1, "Allein"), 42});
        QVERIFY(reveal());
        QCOMPARE(reveal()->texts().value(0), QString("Erfolg freigeschaltet"));
        QCOMPARE(reveal()->texts().value(1), QString("Allein")); // no counter text in between
    }

    void a_promotion_during_the_third_unlock_comes_fourth() {
        UnlockOverlay::show_achievements(host, unlocks(5));
        next();
        next();
        // Two calls of next() lead from the first unlock to the third, with the fourth and fifth
        // still waiting.
        QCOMPARE(reveal()->entry().index, 3);
        // The promotion goes ahead of the waiting unlocks but does not replace the third one,
        // which stays up until next() closes it.
        UnlockOverlay::show_rank(host, QJsonObject{{"rank", 4}}, 3);
        QStringList order;
        for (UnlockReveal* r = next(); r; r = next())
            order.append(r->entry().art + QString::number(r->entry().index));
        // A promotion belongs to no batch and carries index 0, while the unlocks behind it keep
        // the places they had.
        QCOMPARE(order, (QStringList{"rank0", "achievement4", "achievement5"}));
    }

    void a_gone_host_drops_the_queue() {
        UnlockOverlay::show_achievements(host, unlocks(3));
        UnlockReveal* first = reveal();
        QVERIFY(first);
        // One reveal is up and two unlocks wait at this point. The reveal lives in the window's
        // overlay and stays, but once it closes nothing follows and the two waiting entries are
        // discarded.
        delete host.data(); // the overlay outlives its host
        QVERIFY(reveal() == first);
        QVERIFY(!next());
        QVERIFY(UnlockOverlay::queue().isEmpty());
        QVERIFY(!UnlockOverlay::running());
    }

    void the_reveal_settles_counts_down_and_closes_itself() {
        UnlockOverlay::show_achievements(host, QJsonArray{unlock(1, "Zeit")});
        UnlockReveal* r = reveal();
        QCOMPARE(OverlayLayer::z_of(r), UnlockOverlay::Z);
        QVERIFY(NodeGroups::contains(r, "coach_block"));
        // 2.2 s is the hold of an unlock without the long hold option; the steps below are
        // measured against it.
        QCOMPARE(r->hold(), 2.2);
        // Settling falls at 0.3 s. This step ends just before it at 0.25 s, the next one just
        // after it at 0.35 s, and the card stays invisible until then.
        step_seconds(0.25);
        QVERIFY(!r->settled());
        QCOMPARE(r->card_opacity(), 0.0);
        step_seconds(0.1);
        QVERIFY(r->settled());
        // At about 0.65 s the card has faded in fully. The countdown then stands near 1 − 0.35 /
        // 1.58 = 0.78; it uses the measured elapsed time, because whole frames rarely add up to
        // the exact sum.
        step_seconds(0.3);
        QCOMPARE(r->card_opacity(), 1.0);
        // The line runs 2.2 − 0.62 = 1.58 s from settling.
        QVERIFY(std::abs(r->countdown() - (1 - (r->elapsed() - 0.3) / 1.58)) < 0.02);
        // Turns null when the reveal is deleted, which the last checks need, since r itself may no
        // longer be used by then.
        QPointer<UnlockReveal> guard(r);
        // Steps to 0.05 s before the hold ends, about 2.2 − 0.65 − 0.05 = 1.5 s from here. The 0.1
        // s that follow cross the limit.
        step_seconds(2.2 - r->elapsed() - 0.05);
        QVERIFY(!r->closing());
        step_seconds(0.1);
        QVERIFY(r->closing());
        // The line ran out at about 0.3 + 1.58 = 1.88 s, before the close, and stays at 0 instead
        // of going negative.
        QCOMPARE(r->countdown(), 0.0);
        step_seconds(0.4);
        QVERIFY(!guard);
        QVERIFY(!UnlockOverlay::running());
    }

    void the_long_hold_option_keeps_an_unlock_a_minute() {
        UserArgs::set({"--einblendung-halten"});
        UnlockOverlay::show_achievements(host, QJsonArray{unlock(1, "Lang")});
        UnlockReveal* r = reveal();
        QCOMPARE(r->hold(), 60.0);
        // The countdown is shorter than the hold by 0.62 s, here 60 − 0.62 = 59.38.
        QCOMPARE(ur::countdown_seconds(60, MedalStageView::SETTLE_AT), 59.38);
        // 29.69 is half of 59.38, so the line must stand at one half, counted from settling at 0.3
        // s.
        step_seconds(0.3 + 29.69);
        QVERIFY(std::abs(r->countdown() - 0.5) < 0.01);
        // That makes 0.3 + 29.69 + 29 = 58.99 s, still within the minute; the next 1.2 s reach
        // 60.19 s and the reveal closes.
        step_seconds(29);
        QVERIFY(!r->closing());
        step_seconds(1.2);
        QVERIFY(r->closing());
    }

    void settling_vibrates_a_device_that_can_longer_for_a_promotion() {
        // An empty list means no vibration: a medal that was merely opened for viewing stays
        // still, and so does a device that cannot vibrate, even for a promotion.
        const struct {
            bool can_vibrate;
            QString art;
            QList<int> expected;
        } cases[] = {{true, "achievement", {30}}, {true, "rank", {45}}, {true, "view", {}}, {false, "rank", {}}};
        for (const auto& c : cases) {
            DeviceFacts facts;
            facts.can_vibrate = c.can_vibrate;
            DeviceFacts::inject(facts);
            // The recorded vibrations pile up over the cases, so each case compares only those
            // added after this count.
            const int before = int(DeviceFacts::vibrations().size());
            if (c.art == "achievement") UnlockOverlay::show_achievements(host, QJsonArray{unlock(1, "Zeit")});
            else if (c.art == "rank") UnlockOverlay::show_rank(host, QJsonObject{{"rank", 3}}, 2);
            else UnlockOverlay::show_medal(host, unlock(1, "Blick"));
            UnlockReveal* r = reveal();
            QVERIFY(r);
            step_seconds(0.5);
            QVERIFY(r->settled());
            QCOMPARE(DeviceFacts::vibrations().mid(before), c.expected);
            // Each case has to leave the overlay empty, or the next one would queue behind it and
            // reveal() would return the wrong entry.
            r->close();
            step_seconds(0.3);
            QVERIFY(!reveal());
        }
        // The injected facts are global and would otherwise carry over into the tests that follow.
        DeviceFacts::inject(DeviceFacts());
    }

    void a_tap_before_settling_shows_no_card_and_sends_no_reward() {
        QJsonObject a = unlock(1, "Schnell");
        a["reward_kind"] = "resource_pack";
        a["reward_name"] = "Rohstoffkiste";
        UnlockOverlay::show_achievements(host, QJsonArray{a});
        UnlockReveal* r = reveal();
        QPointer<UnlockReveal> guard(r);
        // 0.1 s lies well before settling at 0.3 s.
        step_seconds(0.1);
        // Press and release both have to reach the reveal, since a release alone does not close
        // it.
        QTest::mousePress(r, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(r, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(r->closing());
        // Closing early skips settling altogether: the card never fades in and the reward item is
        // still in its place. The last step below lets the close finish and the reveal delete
        // itself.
        step_seconds(0.2);
        QVERIFY(!r->settled());
        QCOMPARE(r->card_opacity(), 0.0);
        QVERIFY(r->reward_item() && r->reward_item()->isVisibleTo(r)); // it never flew
        step_seconds(0.2);
        QVERIFY(!guard);
    }

    void a_release_without_a_press_counts_for_nothing() {
        UnlockOverlay::show_achievements(host, QJsonArray{unlock(1, "Halt")});
        // A finger that was already down when the reveal appeared sends such a release, and it
        // must not close an unlock nobody has seen yet.
        QTest::mouseRelease(reveal(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!reveal()->closing());
    }

    void a_medal_view_stays_until_tapped() {
        // The threshold of 0 is deliberate: the progress line raises it to at least 1 and so reads
        // "40 / 1".
        UnlockOverlay::show_medal(host, QJsonObject{{"id", 3}, {"title", "Offen"}, {"group", "fleet"},
                                                     {"progress", 40}, {"threshold", 0}, {"reward_name", "Kiste"}});
        UnlockReveal* r = reveal();
        // 8 s is far beyond the 2.2 s of an unlock. A medal view has no automatic close, so its
        // countdown stays full at 1.
        step_seconds(8);
        QVERIFY(!r->closing());
        QVERIFY(r->settled());
        QCOMPARE(r->countdown(), 1.0);
        const QStringList texts = r->texts();
        QCOMPARE(texts.first(), QString("Noch offen"));
        QVERIFY(texts.contains("40 / 1"));
        QVERIFY(texts.contains(QString::fromUtf8("Tippen zum Schließen")));
        QVERIFY(texts.contains("Belohnung"));
        QVERIFY(!r->reward_item()); // a name without a kind: no item, no flight
        r->close();
        step_seconds(0.3);
        QVERIFY(!reveal());
    }

    void an_earned_view_shows_its_date() {
        // The ISO timestamp has to come out as a date in German order, day first.
        UnlockOverlay::show_medal(host, QJsonObject{{"title", "Fertig"}, {"earned", true}, {"earned_at", "2026-03-07T10:00:00Z"}});
        QVERIFY(reveal()->texts().contains(QString::fromUtf8("✓ Erreicht am 07.03.2026")));
    }

    void promotion_lines_and_commander_points() {
        // The expected gains fit points spread evenly over the steps above rank 1. Nine points at
        // rank 4 are 9 / 3 = 3 a step, so two steps from rank 2 give 6; five points are 1.67 a
        // step, and one step gives 1. An old rank of 0, an unchanged rank, rank 1 and zero points
        // all give 0.
        const struct {
            int rank, points, from, gained;
        } cases[] = {{4, 5, 3, 1}, {4, 9, 2, 6}, {4, 9, 0, 0}, {4, 9, 4, 0}, {1, 9, 0, 0}, {5, 0, 4, 0}};
        for (const auto& c : cases) QCOMPARE(ur::commander_points(c.rank, c.points, c.from), c.gained);
        QCOMPARE(ur::commander_pill(1), QString("+1 Kommandantenpunkt"));
        QCOMPARE(ur::commander_pill(6), QString("+6 Kommandantenpunkte"));
        // With no free points the note leaves the number out instead of saying "0 frei".
        QCOMPARE(ur::commander_note(0), QString("Im Kommandantenbaum zu vergeben."));
        QCOMPARE(ur::commander_note(3), QString("Im Kommandantenbaum zu vergeben, 3 frei."));

        // Six points over the six steps to rank 7 are one a step, so the rise from 6 earns one.
        // Without a title the rank itself serves as the name.
        UnlockOverlay::show_rank(host, QJsonObject{{"rank", 7}, {"skill_points", QJsonObject{{"rank", 6}}}, {"free_points", 3}}, 6);
        QStringList texts = reveal()->texts();
        QCOMPARE(texts.first(), QString("Rangaufstieg"));
        QVERIFY(texts.contains("Rang 7"));
        QVERIFY(texts.contains("Rang 6"));
        QVERIFY(texts.contains("+1 Kommandantenpunkt"));
        QVERIFY(texts.contains("Im Kommandantenbaum zu vergeben, 3 frei."));
        next();
        // With an old rank of 0 and no skill points there is nothing to count, so no points text
        // may appear. The title now names the rank, and "Rang 7" must still appear exactly once.
        UnlockOverlay::show_rank(host, QJsonObject{{"rank", 7}, {"title", "Kommodore"}}, 0);
        texts = reveal()->texts();
        QVERIFY(texts.contains("Kommodore"));
        QCOMPARE(texts.count("Rang 7"), 1);
        QVERIFY(!texts.join("|").contains("Kommandantenpunkt"));
    }

    void the_catalogue_dresses_a_record_without_kind_or_group() {
        CannedServer server;
        // The delay makes the wait visible: nothing may show before the answer, and the 0.3 s step
        // below passes it.
        server.delay = 0.2;
        // Two entries of one kind form a ladder ordered by threshold. Id 5 has the lower one,
        // which gives "Stufe 1 von 2" although the record itself names no kind.
        server.on("GET /api/achievements",
                  RequestResult::success(QJsonObject{{"achievements", QJsonArray{
                      QJsonObject{{"id", 5}, {"kind", "research_total"}, {"threshold", 1}},
                      QJsonObject{{"id", 6}, {"kind", "research_total"}, {"threshold", 10}}}}}));
        UnlockOverlay::show_achievements(host, QJsonArray{QJsonObject{{"id", 5}, {"title", "Nur Titel"}}});
        QVERIFY(!reveal()); // waits for the catalogue
        step_seconds(0.3);
        UnlockReveal* r = reveal();
        QVERIFY(r);
        QCOMPARE(server.count("GET /api/achievements"), 1);
        QVERIFY(r->texts().contains("Stufe 1 von 2"));
        next();
        // The wait runs once per program run.
        AchievementLook::_reset();
        // The reset above emptied the catalogue, but not the overlay's knowledge that it has
        // waited. This bare record is therefore shown at once and sends no second request.
        UnlockOverlay::show_achievements(host, QJsonArray{QJsonObject{{"id", 5}}});
        QVERIFY(reveal());
        QCOMPARE(server.count("GET /api/achievements"), 1);
    }

    void a_probe_with_a_failed_request_shows_nothing_once() {
        // With this argument even a promotion waits for the catalogue request, which it otherwise
        // does not do.
        UserArgs::set({"--einblendung=schlicht"});
        CannedServer server; // answers 404
        UnlockOverlay::show_rank(host, QJsonObject{{"rank", 3}}, 2);
        step_seconds(0.3);
        QCOMPARE(server.count("GET /api/achievements"), 1);
        QVERIFY(!reveal());
        // The failed request costs only the first call its reveal; this one is shown within the
        // call.
        UnlockOverlay::show_rank(host, QJsonObject{{"rank", 3}}, 2);
        QVERIFY(reveal());
        QCOMPARE(reveal()->entry().art, QString("rank"));
    }

    void layouts_side_by_side_and_stacked() {
        // Side by side needs enough width and a height below 640: at exactly 640 the layout
        // already stacks, and 600 × 500 is wider than high but too narrow.
        QVERIFY(ur::side_by_side({1000, 600}));
        QVERIFY(!ur::side_by_side({1000, 700}));
        QVERIFY(!ur::side_by_side({600, 500}));
        QVERIFY(!ur::side_by_side({1000, 640}));
        // The arguments are the area, the width of the medal's box as a multiple of its diameter,
        // and the height of the card.
        const ur::Layout wide = ur::layout(QRectF(0, 0, 1000, 600), 1.0, 300);
        QCOMPARE(wide.card.width(), 440.0);
        QCOMPARE(wide.d, 340.0);
        QCOMPARE(wide.medal.center().y(), 300.0);
        QCOMPARE(wide.card.left(), wide.medal.right() + 14);
        // Medal, gap and card are centred as one group: 340 + 14 + 440 = 794, which leaves 103 on
        // either side.
        QCOMPARE(wide.medal.left(), (1000 - 340 - 14 - 440) / 2.0);
        const ur::Layout tall = ur::layout(QRectF(0, 0, 1000, 700), 1.0, 300);
        QCOMPARE(tall.card.width(), 440.0);
        QCOMPARE(tall.d, 340.0);
        // The stacked medal gets what card and gap leave over: 600 − 300 − 14 = 286. At a height
        // of 700 that would be 386, so the upper limit of 340 applies there.
        QCOMPARE(ur::layout(QRectF(0, 0, 400, 600), 1.0, 300).d, 286.0); // bounded by the height left
        QCOMPARE(tall.card.top(), tall.medal.bottom() + 14);
        QCOMPARE(tall.medal.center().x(), 500.0);
        // A promotion's box leaves room for the wings; the medal never shrinks below 96.
        const ur::Layout rank = ur::layout(QRectF(0, 0, 300, 300), 1.36, 280);
        QCOMPARE(rank.d, 96.0);
        QCOMPARE(rank.medal.width(), 96 * 1.36);
    }

    void screenshots() {
        AchievementLook::_reset();
        // Three steps of one ladder, two earned and one open, so the unlock with id 2 sits in the
        // middle.
        QJsonArray catalogue{QJsonObject{{"id", 1}, {"kind", "building"}, {"target_key", "metal_mine"}, {"threshold", 1}, {"earned", true}},
                             QJsonObject{{"id", 2}, {"kind", "building"}, {"target_key", "metal_mine"}, {"threshold", 5}, {"earned", true}},
                             QJsonObject{{"id", 3}, {"kind", "building"}, {"target_key", "metal_mine"}, {"threshold", 10}}};
        AchievementLook::remember(catalogue);
        const QJsonObject a{{"id", 2}, {"title", "Metallmine Stufe 5"}, {"descr", "Baue die Metallmine auf Stufe 5 aus."},
                            {"kind", "building"}, {"group", "build"}, {"points", 40}, {"reward_kind", "resource_pack"},
                            {"reward_name", "Rohstoffkiste"}, {"reward", QJsonObject{{"metal", 5000}, {"crystal", 2500}}}};
        const QJsonObject rank{{"rank", 4}, {"title", "Leutnant"}, {"skill_points", QJsonObject{{"rank", 3}}}, {"free_points", 2}};
        // Portrait and desktop stack; a phone held sideways lays medal and card side by side.
        for (const QSize size : {QSize(390, 844), QSize(1280, 800), QSize(844, 390)}) {
            open_window(size);
            // The second unlock makes this a batch of two, so the picture includes the counter. It
            // is also why two closes follow below.
            UnlockOverlay::show_achievements(host, QJsonArray{a, unlock(9, "Zweiter")});
            // After 1 s the reveal has settled and the card is opaque, while the 2.2 s hold has
            // not run out yet.
            step_seconds(1.0);
            QCOMPARE(reveal()->placed().side_by_side, size.width() == 844);
            const QString tag = QString("%1x%2").arg(size.width()).arg(size.height());
            QCOMPARE(save_shot(window.get(), "unlock_achievement_" + tag + ".png"), pixel_size(window.get()));
            reveal()->close();
            step_seconds(0.3);
            reveal()->close();
            step_seconds(0.3);
            UnlockOverlay::show_rank(host, rank, 3);
            step_seconds(1.0);
            QCOMPARE(save_shot(window.get(), "unlock_rank_" + tag + ".png"), pixel_size(window.get()));
            // Empties the overlay before the next size replaces the window.
            reveal()->close();
            step_seconds(0.3);
        }
    }
};

ORBANEL_VIEWS_TEST_MAIN(TestUnlockOverlay)
#include "test_unlock_overlay.moc"
