// The social sheet kit: its rules as tables (ages, slider shares and snapping, market prices,
// one-line heights), the two-tap confirm button, the field's limit, the resource picker, the trade
// tabs, one-line labels, and the sheet frame (a failed fetch, and an action whose answer comes
// after its sheet was closed).
#include "api.h"
#include "community_test_support.h"
#include "frame_loop.h"
#include "game_state.h"
#include "kit_openers.h"
#include "social_kit_rules.h"
#include "social_sheets.h"
#include "step_slider.h"
#include "synthetic_pointer.h"
#include "ui.h"
#include "ui_parts.h"
#include "wall_clock.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDateTime>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <memory>
#include <limits>

namespace kr = social_kit_rules;
namespace sp = synthetic_pointer;

namespace {
// A sheet built on the frame with one action button, for the frame's own tests.
int g_opened = 0;
// Builds the probe sheet the way the real builders do: fetch, leave on a failure, frame, fill,
// open. It passes itself to the frame as the way to reopen, so each reopening runs the fetch again
// and counts once more in g_opened.
QCoro::Task<> open_probe(QWidget* host) {
    // Taken before the await, because the host can be deleted while the request is out and the raw
    // pointer would then dangle.
    QPointer<QWidget> guard(host);
    const RequestResult reply = co_await Api::instance().bounties();
    // A failed reply ends here, ahead of the counter, so g_opened counts fetches that got as far
    // as a sheet and not mere calls.
    if (!SocialSheets::_fetched(reply, guard)) co_return;
    ++g_opened;
    SocialSheets::SheetFrame f = SocialSheets::_frame(guard, [](QWidget* h) { open_probe(h); });
    KitButton* act = UI::instance().make_button("Los");
    act->setObjectName("probe_action");
    // The frame f is local to this coroutine and gone by the time of a tap, so reopen is copied
    // into the handler. With act as the context object the connection ends when the button dies.
    QObject::connect(act, &QAbstractButton::clicked, act, [act, reopen = f.reopen] {
        // Both ways out are set: a notice for success, and a reopening even when the server
        // refuses. The late-answer test below depends on the second one.
        SocialSheets::_act(act, [] { return Api::instance().bounty_place("Ziel", 100, 0, 0); }, reopen,
                           {.ok_notice = "Erledigt", .reopen_on_failure = true});
    });
    f.column->addWidget(act);
    SocialSheets::_open(guard, f);
}
} // namespace

// Each test gets a new 390 × 844 window and host at a pinned time, while the services are created
// once and shared. State in those services therefore outlives a single test, which is why g_opened
// is set to 0 by the tests that read it.
class TestSocialKit : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> window;
    // A guarded pointer, since one test deletes the host itself and this must then read as null.
    QPointer<QWidget> host;

    // Gives a loose widget a parent, and with it an owner, so the window's reset deletes it.
    // Changing the parent hides a widget, hence show() comes last. The fixed 300 × 60 size is what
    // puts a button's centre at (150, 30) in the confirm test.
    void show_in_window(QWidget* w) {
        w->setParent(window.get());
        w->move(20, 100);
        w->resize(300, 60);
        w->show();
    }

private slots:
    void initTestCase() { create_services(); }
    void init() {
        window.reset(make_window({390, 844}));
        host = make_host(window.get());
        WallClock::set(NOW);
    }
    // The window and its widgets go first, then the loop steps on without them, and the pinned
    // time is released last so that this step still runs at the test's time.
    void cleanup() {
        window.reset();
        FrameLoop::instance().step(2);
        WallClock::reset();
    }

    void ages_as_tables() {
        // The rows sit on both sides of each change of unit: minutes start at 90 s, hours at 3600
        // s, days only at 48 hours. Units are cut, not rounded: 172799 s is 47.99 hours and reads
        // as 47. A time in the future counts as just now.
        const QList<QPair<double, QString>> trade = {
            {89, "eben"},           {90, "vor 1 Min"},       {3599, "vor 59 Min"}, {3600, "vor 1 Std"},
            {172799, "vor 47 Std"}, {172800, "vor 2 Tagen"}, {-500, "eben"},       {864000, "vor 10 Tagen"}};
        for (const auto& [seconds, text] : trade)
            QCOMPARE(kr::trade_age(iso_before(seconds), NOW), text);
        QCOMPARE(kr::trade_age("", NOW), QString());
        QVERIFY(kr::trade_age("kein Datum", NOW).endsWith("Tagen")); // reads as time 0

        QCOMPARE(kr::ago(iso_before(89), NOW), QString("gerade eben"));
        // Same 90 s boundary as the trade ages, but from there on the full duration is written
        // out: 7510 s is 2 × 3600 + 5 × 60 + 10.
        QCOMPARE(kr::ago(iso_before(90), NOW), "vor " + UI::fmt_duration(90));
        QCOMPARE(kr::ago(iso_before(7510), NOW), QString("vor 2h 05m 10s"));
        QVERIFY(kr::ago("", NOW).startsWith("vor "));
        // The builders read the wall clock.
        QCOMPARE(SocialSheets::_trade_age(iso_before(3600)), QString("vor 1 Std"));
        QCOMPARE(SocialSheets::_ago(iso_before(10)), QString("gerade eben"));
    }

    void slider_shares_floor_to_the_grid_and_drags_reach_the_top() {
        struct Case {
            int min, max, step;
            double share;
            int expected;
        };
        // The share is taken of the maximum, not of the span: 0.5 × 950 = 475, floored to 400,
        // where half of the span would end at 500. A result under the minimum is raised to it
        // (0.25 × 100 = 25 becomes 100), and a step of 0 means no grid. A full share stays on the
        // grid, so it gives 900 and not 950.
        const QList<Case> shares = {{100, 950, 100, 0.5, 400},  {100, 950, 100, 1.0, 900},
                                    {100, 100, 100, 0.25, 100}, {0, 1234, 100, 1.0, 1200},
                                    {0, 1234, 0, 1.0, 1234},    {0, 500, 100, 0.0, 0}};
        for (const Case& c : shares) {
            QCOMPARE(kr::slider_share_value(c.min, c.max, c.step, c.share), c.expected);
            StepSlider slider(c.min, c.max, c.step);
            QSignalSpy changed(&slider, &StepSlider::amount_changed);
            SocialSheets::_trade_slider_share(&slider, c.share);
            QCOMPARE(slider.amount(), c.expected);
            // A new slider stands at its minimum, so the rows that end there must stay silent and
            // the others must report a change.
            QCOMPARE(changed.isEmpty(), c.expected == c.min); // fires like a drag when it moves
        }
        // Snapping counts from the minimum; the top end is always selectable.
        const QList<QList<int>> snaps = {// value, min, max, step, expected
                                         {1234, 0, 1234, 100, 1234}, {1210, 0, 1234, 100, 1200},
                                         {1220, 0, 1234, 100, 1234}, {150, 10, 500, 100, 110},
                                         {-5, 0, 500, 100, 0},       {9999, 0, 100, 100, 100}};
        // Values go to the nearest selectable point, and the off-grid top is one of them: 1210 is
        // 10 from 1200 and 24 from 1234, while 1220 is 20 and 14 away. With a minimum of 10 the
        // grid is 10, 110, 210, so 150 becomes 110.
        for (const QList<int>& s : snaps)
            QCOMPARE(kr::snap_to_step(s[0], s[1], s[2], s[3]), s[4]);
        StepSlider stock(0, 1234, 100);
        stock.setValue(stock.maximum()); // the drag's far end
        QCOMPARE(stock.amount(), 1234);
        // The slider's raw value counts positions, not amounts. One position under the top is the
        // last grid point, 1200; an amount of 1233 would have snapped up to 1234.
        stock.setValue(stock.maximum() - 1);
        QCOMPARE(stock.amount(), 1200);
        // A stock of billions: the slider's top is the int's top, off the grid of 100.
        StepSlider rich(100, std::numeric_limits<int>::max(), 100);
        rich.setValue(rich.maximum());
        QCOMPARE(rich.amount(), std::numeric_limits<int>::max());
        rich.setValue(rich.maximum() - 1);
        // The last point of the grid 100, 200, 300 and so on that still fits below 2147483647.
        // Arithmetic that steps past the top would overflow an int here.
        QCOMPARE(rich.amount(), 2147483600);
    }

    void market_prices_and_one_line_heights() {
        const QJsonArray prices = {
            "kein Eintrag", QJsonObject{{"offer_kind", "metal"}, {"want_kind", "crystal"}, {"price", 0.5}},
            QJsonObject{{"offer_kind", "metal"}, {"want_kind", "crystal"}, {"price", 0.9}},
            QJsonObject{{"offer_kind", "crystal"}, {"want_kind", "deuterium"}}};
        // The first matching entry wins, so 0.5 and not 0.9, and an entry that is no object is
        // skipped.
        QCOMPARE(SocialSheets::_trade_market_price(prices, "metal", "crystal"), 0.5);
        // An entry without a price reads as 0.0, the same as no entry at all.
        QCOMPARE(SocialSheets::_trade_market_price(prices, "crystal", "deuterium"), 0.0);
        // The pair is directed: a price for metal against crystal is not turned round to answer
        // crystal against metal.
        QCOMPARE(SocialSheets::_trade_market_price(prices, "crystal", "metal"), 0.0);
        const QList<QPair<double, int>> heights = {{15, 23}, {14, 21}, {13, 20}, {12, 19}};
        for (const auto& [size, height] : heights)
            QCOMPARE(kr::one_line_height(size), height);
        QCOMPARE(SocialSheets::RES_NAMES.value("crystal"), QString("Kristall"));
        // A kind outside the table gets a visible placeholder as its name, and below the plain
        // text colour and a null texture, instead of an error.
        QCOMPARE(kr::res_name("gold"), QString("?"));
        QCOMPARE(SocialSheets::_trade_tone("deuterium"), UiColors::DEUTERIUM);
        QCOMPARE(SocialSheets::_trade_tone("gold"), UiColors::TEXT);
        QVERIFY(SocialSheets::_trade_res_texture("../secret").isNull());
    }

    void confirm_button_needs_two_taps_and_ignores_drags() {
        int fired = 0;
        KitButton* b = SocialSheets::_confirm_button("Aussetzen", UiColors::DANGER, [&fired] { ++fired; });
        show_in_window(b);
        const QPointF centre(150, 30);
        // This drag leaves the 60-high button at the bottom, so it must not arm it. The later one
        // moves 40 to the side and ends inside the button, which shows that the movement itself
        // rules out a tap, not just the place of release.
        sp::drag(window.get(), b->mapTo(window.get(), centre),
                 b->mapTo(window.get(), centre + QPointF(0, 40)));
        QCOMPARE(b->text(), QString("Aussetzen"));
        sp::tap(window.get(), b->mapTo(window.get(), centre));
        QCOMPARE(b->text(), QString("Sicher? Nochmal tippen"));
        QCOMPARE(fired, 0);
        QVERIFY(b->isEnabled());
        // Arming has no time limit. The clock jumps and the loop also runs for a second, so a
        // timer that disarms the button would show up here.
        WallClock::set(NOW + 3600); // an hour later it is still armed
        step_seconds(1);
        sp::drag(window.get(), b->mapTo(window.get(), centre),
                 b->mapTo(window.get(), centre + QPointF(40, 0)));
        QCOMPARE(fired, 0);
        sp::tap(window.get(), b->mapTo(window.get(), centre));
        QCOMPARE(fired, 1);
        // The button locks itself once it has fired, so a third tap cannot run the action again.
        QVERIFY(!b->isEnabled());
        sp::tap(window.get(), b->mapTo(window.get(), centre));
        QCOMPARE(fired, 1);
    }

    void field_limits_characters_not_bytes() {
        QLineEdit* five = SocialSheets::_field("Name", 5);
        show_in_window(five);
        QCOMPARE(five->placeholderText(), QString("Name"));
        QVERIFY(five->text().isEmpty());
        five->setFocus();
        // Six characters are typed and the sixth is refused. The five that stay take ten bytes in
        // UTF-8, so a limit in bytes would have stopped after two.
        type_text(five, QString::fromUtf8("äöüßéx"));
        QCOMPARE(five->text(), QString::fromUtf8("äöüßé"));
        five->setText(QString::fromUtf8("ab🚀cdef")); // a pasted text is cut to five characters
        // The rocket takes two UTF-16 units but counts as one character: the result is five
        // characters and six units. A limit counted in QString's own length would lose the "d".
        QCOMPARE(five->text(), QString::fromUtf8("ab🚀cd"));
        QCOMPARE(kr::char_count(five->text()), 5);
        QLineEdit* open = SocialSheets::_field("Frei");
        const QString long_text(500, 'x');
        open->setText(long_text);
        QCOMPARE(open->text(), long_text);
        // Never put into the window, so nothing owns this field and the test has to delete it.
        delete open;
    }

    void picker_tiles_stock_and_locked_kind() {
        QStringList picked;
        SocialSheets::ResPicker picker =
            SocialSheets::_trade_res_picker([&picked](const QString& k) { picked.append(k); });
        show_in_window(picker.root);
        // The taps below aim at the tiles' centres, so the tiles need their places first.
        UI::instance().relayout(window.get());
        // Direct children only, because panels nested in a tile would shift the indices. The tests
        // below rely on the order metal, crystal, deuterium.
        const QList<KitPanel*> tiles = picker.root->findChildren<KitPanel*>(Qt::FindDirectChildrenOnly);
        QCOMPARE(tiles.size(), 3);
        // No stock map: a name per tile and no caption; no tile chosen before the first paint.
        for (KitPanel* t : tiles) {
            QCOMPARE(t->findChildren<KitLabel*>().size(), 1);
            QCOMPARE(t->style_box().border_width.left(), 1.0);
        }
        // The first argument is the chosen kind, the second the locked one: crystal gets the
        // 2-wide border, metal a graphics effect.
        picker.paint("crystal", "metal");
        QCOMPARE(tiles[1]->style_box().border_width.left(), 2.0);
        QVERIFY(tiles[0]->graphicsEffect());
        auto tap_tile = [&](int i) {
            sp::tap(window.get(), tiles[i]->mapTo(window.get(), QPointF(tiles[i]->rect().center())));
            step_seconds(0.2);
        };
        // A locked tile swallows the tap and the callback is not called, so the list stays empty
        // until the next tile.
        tap_tile(0); // locked
        QVERIFY(picked.isEmpty());
        tap_tile(1);
        tap_tile(2);
        QCOMPARE(picked, (QStringList{"crystal", "deuterium"}));

        // Amounts are cut to whole numbers (1234.9 shows 1234). A zero in the map is still shown,
        // but a kind missing from it, here crystal, gets no caption. That makes five labels for
        // three tiles.
        SocialSheets::ResPicker with_stock =
            SocialSheets::_trade_res_picker({}, {{"metal", 1234.9}, {"deuterium", 0}});
        QStringList captions;
        for (KitLabel* l : with_stock.root->findChildren<KitLabel*>())
            captions.append(l->text());
        QCOMPARE(captions, (QStringList{"Metall", "1234", "Kristall", "Deuterium", "0"}));
        delete with_stock.root;
    }

    void trade_tabs_free_the_sheet_and_open_another() {
        // The openers are shared by the whole process, and the ones set here refer to a local
        // list, so they must not outlive this test. The copy is put back at the end.
        KitOpeners saved = kit_openers();
        QStringList opened;
        kit_openers().open_trade = [&opened](QWidget*) { opened.append("trade"); };
        kit_openers().open_trade_routes = [&opened](QWidget*) { opened.append("routes"); };
        kit_openers().open_trade_history = [&opened](QWidget*) { opened.append("history"); };
        SocialSheets::SheetFrame f = SocialSheets::_frame(host, {});
        QWidget* tabs = SocialSheets::_trade_tabs(host, f.holder, 1);
        f.column->addWidget(tabs);
        SocialSheets::_open(host, f);
        step_seconds(0.6);
        QList<KitButton*> buttons = tabs->findChildren<KitButton*>();
        QCOMPARE(buttons.size(), 3);
        // The tabs were built with index 1 as the current one, so tapping it must neither close
        // the sheet nor call an opener.
        buttons[1]->click(); // the current tab
        step_seconds(0.1);
        QVERIFY(f.holder->sheet);
        QVERIFY(opened.isEmpty());
        buttons[2]->click();
        // The holder lets go of its sheet within the click itself, before the loop has run. The
        // checks on the visible sheets and on the opener follow only after a step.
        QVERIFY(!f.holder->sheet);
        step_seconds(0.1);
        QVERIFY(visible_sheets(window.get()).isEmpty());
        QCOMPARE(opened, QStringList{"history"});
        kit_openers() = saved;
    }

    void one_line_label_ends_in_an_ellipsis() {
        // Eighty wide letters cannot fit into the 120 set below, so the label has to shorten its
        // text when it is resized.
        KitLabel* l = SocialSheets::_trade_one_line(UI::instance().make_label(QString(80, 'W'), 14), 14);
        show_in_window(l);
        l->resize(120, 30);
        QVERIFY(l->text().endsWith(QChar(0x2026)));
        QVERIFY(!l->wordWrap());
        // 21 is the one-line height of size 14 from the table above, converted to points.
        QCOMPARE(l->minimumHeight(), UI::instance().to_points(21));
    }

    void the_frame_shows_a_failed_fetch_and_opens_nothing() {
        CannedServer server;
        server.on("GET /api/bounties", RequestResult::failure("Server schläft", 503));
        // Listening starts before the request, so the notice cannot slip by unseen.
        QSignalSpy notices(&GameState::instance(), &GameState::notice);
        g_opened = 0;
        open_probe(host);
        QVERIFY(step_until_done([&] { return !notices.isEmpty(); }));
        QCOMPARE(notices.last()[0].toString(), QString::fromUtf8("Server schläft"));
        QCOMPARE(notices.last()[1].value<QColor>(), UiColors::DANGER);
        // The notice alone does not prove that nothing opened. These extra frames give a sheet
        // that is opened by mistake the time to appear.
        step_seconds(0.2);
        QCOMPARE(g_opened, 0);
        QVERIFY(visible_sheets(window.get()).isEmpty());
    }

    void an_answer_after_close_still_notices_and_reopens() {
        CannedServer server;
        server.on("GET /api/bounties", RequestResult::success(QJsonObject{}));
        server.on("POST /api/bounties", RequestResult::failure("Ziel unbekannt", 400));
        g_opened = 0;
        open_probe(host);
        QVERIFY(step_until_done([&] { return g_opened == 1; }));
        step_seconds(0.6);
        QList<BottomSheet*> open = visible_sheets(window.get());
        QCOMPARE(open.size(), 1);
        auto* act = open[0]->findChild<KitButton*>("probe_action");
        QVERIFY(act);
        // Set only after the first sheet stands, so that one loads without a wait. From here on
        // both the action and the fetch of a reopening take a second.
        server.delay = 1.0;
        QSignalSpy notices(&GameState::instance(), &GameState::notice);
        act->click();
        QVERIFY(!act->isEnabled());
        // This deletes the button too, with the handler connected to it, so the running action may
        // not touch either once the answer arrives.
        delete open[0]; // the player closes the sheet while the request is out
        QVERIFY(step_until_done([&] { return !notices.isEmpty(); }));
        QCOMPARE(notices.last()[0].toString(), QString("Ziel unbekannt"));
        // Two answers are needed for this: the refused action and then the new bounties fetch, as
        // g_opened rises only after the latter.
        QVERIFY(step_until_done([&] { return g_opened == 2; }));
        step_seconds(0.6);
        QCOMPARE(visible_sheets(window.get()).size(), 1);
        // With the host gone, the answer still notices but opens nothing.
        act = visible_sheets(window.get())[0]->findChild<KitButton*>("probe_action");
        act->click();
        delete host.data();
        // Drops the earlier notice, which would end the wait at once. The loop has not stepped
        // since the click, so the new notice cannot be lost here.
        notices.clear();
        QVERIFY(step_until_done([&] { return !notices.isEmpty(); }));
        // Longer than the server's delay of 1.0, so a fetch begun by a wrong reopening would have
        // been answered and counted by now.
        step_seconds(1.2);
        QCOMPARE(g_opened, 2);
        QVERIFY(visible_sheets(window.get()).isEmpty());
    }
};

ORBANEL_VIEWS_TEST_MAIN(TestSocialKit)
#include "test_social_kit.moc"
