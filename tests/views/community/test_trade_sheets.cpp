// The trade sheets and the missions board against a canned server: the exchange without an office,
// at its limit and without a federation block, other players' offers (can't pay, reserved, the
// partial accept and its request), the own-offer form in its fold with members, the routes sheet's
// blocker, paused route and form defaults, the history's own deals and empty state, and the
// missions board's cards, a simulation answer after the board closed, and its 600-wide dialog.
#include "api.h"
#include "community_test_support.h"
#include "fleet_dialog_holder.h"
#include "frame_loop.h"
#include "game_state.h"
#include "kit_openers.h"
#include "social_sheets.h"
#include "step_slider.h"
#include "ui.h"
#include "ui_parts.h"
#include "wall_clock.h"

#include <QDateTime>
#include <QJsonArray>
#include <QLabel>
#include <QLayout>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {
// Labels come first, then buttons, and neither group is in screen order, so the tests count or
// search this list and don't index it. isVisibleTo(root) asks whether a widget would show if root
// did: text in a closed fold is left out, while a root that isn't on screen itself still yields
// its texts.
QStringList texts(QWidget* root) {
    QStringList out;
    for (QLabel* l : root->findChildren<QLabel*>())
        if (l->isVisibleTo(root)) out.append(l->text());
    for (KitButton* b : root->findChildren<KitButton*>())
        if (b->isVisibleTo(root)) out.append(b->text());
    return out;
}
// Compares whole texts, not parts: "Tagespunkte" isn't found inside a longer sentence. To look for
// a fragment, the tests join texts() and search the result.
bool has(QWidget* root, const QString& text) {
    return texts(root).contains(text);
}
// Unlike texts(), this also finds hidden buttons, and the first match wins when several cards
// share a caption. It returns null when nothing matches, and the callers click the result
// directly.
KitButton* button(QWidget* root, const QString& text) {
    for (KitButton* b : root->findChildren<KitButton*>())
        if (b->text() == text) return b;
    return nullptr;
}
// Vega gives 10,000 metal for 5,000 crystal, hence the ratio 5000 / 10000 = 0.5. The price is
// above the 3,000 crystal that init() stocks, so by default this offer can't be paid in full.
QJsonObject foreign_offer(int id, bool reserved = false) {
    return {{"id", id},
            {"seller", "Vega"},
            {"offer_kind", "metal"},
            {"offer_amount", 10000},
            {"want_kind", "crystal"},
            {"want_amount", 5000},
            {"ratio", 0.5},
            {"reserved", reserved}};
}
// The body of the last call to a path ending in `suffix`.
QJsonValue body_of(const CannedServer& server, const QString& suffix) {
    // Searches from the newest call back, so a repeated request yields its latest body. Without a
    // match the result is a null value, whose toInt() reads 0; most tests therefore wait for the
    // call count before they read the body.
    for (qsizetype i = server.calls.size() - 1; i >= 0; --i)
        if (server.calls[i].path.endsWith(suffix)) return server.calls[i].body;
    return {};
}
const QJsonObject FEDERATION{{"markup", 0.25},
                             {"values", QJsonObject{{"metal", 1.0}, {"crystal", 1.5}, {"deuterium", 3.0}}}};
} // namespace

// Qt Test runs each private slot as a test of its own, between init() and cleanup(). Window,
// stocks and clock are set anew each time, but GameState and Api are singletons: what a test
// writes there beyond the stocks, such as planets, is still set for the tests after it.
class TestTradeSheets : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> window;
    // A QPointer turns null when the host is destroyed, so resetting the window can't leave a
    // stale pointer here.
    QPointer<QWidget> host;

    // Steps frames until a sheet is visible, then 0.6 s more so that it can settle, and returns
    // the last visible sheet. A timeout isn't reported here but shows as a null result. A sheet
    // that is already open would end the wait at once, so tests that open a second one delete the
    // first beforehand.
    BottomSheet* open_with(const std::function<void()>& open) {
        open();
        step_until_done([&] { return !visible_sheets(window.get()).isEmpty(); });
        step_seconds(0.6);
        const QList<BottomSheet*> s = visible_sheets(window.get());
        return s.isEmpty() ? nullptr : s.last();
    }
    // Writes the live amounts straight into the singleton, so no overview request is needed. Call
    // it before opening a sheet when a test needs other amounts than those from init().
    void stocks(double metal, double crystal, double deuterium) {
        GameState& gs = GameState::instance();
        gs.live_metal = metal;
        gs.live_crystal = crystal;
        gs.live_deuterium = deuterium;
    }

private slots:
    // Runs once, before the first test. The name "ich" decides what counts as the player's own:
    // the recipient of a direct offer, the buyer in the history and the alliance member left out
    // of the form all rely on it.
    void initTestCase() {
        create_services();
        Api::instance().username = "ich";
    }
    void init() {
        // A phone-sized window; the missions test widens it itself.
        window.reset(make_window({390, 844}));
        host = make_host(window.get());
        WallClock::set(NOW);
        stocks(20000, 3000, 0);
    }
    void cleanup() {
        // The window goes first, then two frames let pending work run out while the clock is still
        // fixed. Only after that does real time return. The canned server is local to each test
        // and is already gone by now.
        window.reset();
        FrameLoop::instance().step(2);
        WallClock::reset();
    }

    void without_office_and_federation_the_sheet_only_watches() {
        CannedServer server;
        server.on("GET /api/trade", RequestResult::success(QJsonObject{{"office_level", 0}}));
        BottomSheet* s = open_with([&] { SocialSheets::open_trade(host); });
        QVERIFY(s);
        // Counts texts that consist of the dash alone; dashes inside sentences don't add to the
        // three.
        QCOMPARE(texts(s).count(QString::fromUtf8("–")), 3);
        QVERIFY(has(s, "nicht gebaut"));
        QVERIFY(has(s, "erst mit Kontor"));
        QVERIFY(has(s, "Ohne Handelskontor kannst du nur zusehen. Bau es auf der Basis: Jede Stufe erlaubt "
                       "zwei eigene Angebote."));
        // The reply carries no federation block, so the swap button must be missing altogether,
        // not merely disabled.
        QVERIFY(!s->findChild<KitButton*>("federation_swap"));
        QVERIFY(has(s, "Keine offenen Angebote"));
        QVERIFY(!button(s, "Angebot erstellen"));
        // Members are needed only to pick a recipient in the own-offer form. Without an office
        // there is no form, so the alliance must not be asked for; the same holds at the offer
        // limit.
        QCOMPARE(server.count("GET /api/alliance"), 0);
    }

    void at_the_limit_offers_show_payability_and_reservation() {
        CannedServer server;
        // An offer of the player's own that is reserved as well, to tell the effect of "mine" from
        // that of "reserved".
        QJsonObject reserved_own = foreign_offer(8, true);
        reserved_own["mine"] = true;
        server.on(
            "GET /api/trade",
            RequestResult::success(QJsonObject{
                {"office_level", 2},
                {"max_offers", 4},
                {"my_offers", 4},
                {"federation", FEDERATION},
                {"offers", QJsonArray{foreign_offer(5), foreign_offer(6, true), reserved_own, "kaputt"}}}));
        server.on("POST /api/trade/accept", RequestResult::success(QJsonObject{{"ok", true}}));
        BottomSheet* s = open_with([&] { SocialSheets::open_trade(host); });
        QVERIFY(s);
        QVERIFY(has(s, "4/4"));
        QVERIFY(has(s, "Angebotslimit erreicht (4/4). Kontor ausbauen schafft Platz."));
        // The list holds four entries, but "kaputt" isn't an object. It must be skipped and left
        // out of the count.
        QVERIFY(has(s, QString::fromUtf8("Angebote von Spielern · 3")));
        // Offers 5 and 6 each cost 5,000 crystal against 3,000 in stock. The player's own offer
        // shows no such text.
        QCOMPARE(texts(s).count("Zu wenig Kristall"), 2);
        QCOMPARE(texts(s).count(QString::fromUtf8("Vergeben · Transport unterwegs")), 1);
        QCOMPARE(server.count("GET /api/alliance"), 0);
        // The federation line: 1,000 metal for 533 crystal at 0.53.
        QVERIFY(texts(s).join("\n").contains("Kurs der Föderation 1 : 0.53"));
        const QList<KitButton*> accepts = s->findChildren<KitButton*>("accept");
        const QList<KitButton*> partials = s->findChildren<KitButton*>("partial");
        // Three offers but two accept buttons, because the own one can only be withdrawn. Both are
        // disabled, as neither price can be paid in full.
        QCOMPARE(accepts.size(), 2);
        for (KitButton* a : accepts)
            QVERIFY(!a->isEnabled());
        // Paying a part needs only some crystal, so offer 5 stays open to it while the reservation
        // blocks offer 6. The request checked at the end confirms that the enabled button belongs
        // to offer 5.
        int enabled = 0;
        for (KitButton* p : partials)
            enabled += p->isEnabled();
        QCOMPARE(enabled, 1);
        QVERIFY(button(s, QString::fromUtf8("Zurückziehen"))->isEnabled()); // own reserved offer

        KitButton* partial = nullptr;
        for (KitButton* p : partials)
            if (p->isEnabled()) partial = p;
        partial->click();
        step_seconds(0.1);
        auto* slider = s->findChild<StepSlider*>("");
        // The sheet may hold other sliders, so the one for the partial accept is picked by its
        // minimum of 1, and exactly one must match.
        QList<StepSlider*> sliders;
        for (StepSlider* sl : s->findChildren<StepSlider*>())
            if (sl->amount_minimum() == 1) sliders.append(sl);
        QCOMPARE(sliders.size(), 1);
        slider = sliders[0];
        // The upper end is the smaller of price and stock: min(5000, 3000) = 3000. The slider also
        // starts there.
        QCOMPARE(slider->amount_maximum(), 3000);
        QCOMPARE(slider->step(), 15);
        QCOMPARE(slider->amount(), 3000);
        // 3,000 of the 5,000 crystal buys the same share of the metal: 10000 * 3000 / 5000 = 6000.
        // The texts are joined because the number may be part of a longer line.
        QVERIFY(texts(s).join("|").contains("6000"));
        partial->click(); // opens once
        QCOMPARE(s->findChildren<KitButton*>("partial_swap").size(), 1);
        s->findChild<KitButton*>("partial_swap")->click();
        QVERIFY(step_until_done([&] { return server.count("POST /api/trade/accept") == 1; }));
        const QJsonValue body = body_of(server, "/accept");
        QCOMPARE(body["offer_id"].toInt(), 5);
        QCOMPARE(body["pay_amount"].toInt(), 3000);
    }

    // The partial button can still be clicked with an empty stock; it answers with a notice and
    // builds no slider row.
    void without_crystal_the_partial_accept_opens_nothing() {
        stocks(20000, 0, 0);
        CannedServer server;
        QJsonObject named = foreign_offer(5);
        named["seller"] = "<b>Vega</b>";
        named["recipient"] = "ich";
        server.on("GET /api/trade", RequestResult::success(QJsonObject{{"offers", QJsonArray{named}}}));
        BottomSheet* s = open_with([&] { SocialSheets::open_trade(host); });
        // Names are plain text.
        int plain = 0;
        // A QLabel left on automatic format would read the tags in this name as markup and draw it
        // bold. The count takes only labels set to plain text, so it is 1 only if the seller's
        // label is one of them.
        for (QLabel* l : s->findChildren<QLabel*>())
            if (l->text() == "<b>Vega</b>") plain += l->textFormat() == Qt::PlainText;
        QCOMPARE(plain, 1);
        QVERIFY(has(s, QString::fromUtf8("Direkt für dich")));
        // The spy has to exist before the click, since it records only signals sent after its
        // creation.
        QSignalSpy notices(&GameState::instance(), &GameState::notice);
        s->findChild<KitButton*>("partial")->click();
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices[0][0].toString(), QString("Dafür ist kein Kristall im Lager"));
        QVERIFY(!s->findChild<KitButton*>("partial_swap"));
    }

    void the_offer_form_opens_with_members_and_posts() {
        CannedServer server;
        server.on("GET /api/trade", RequestResult::success(QJsonObject{
                                        {"office_level", 1}, {"max_offers", 2}, {"my_offers", 0}}));
        server.on("GET /api/alliance", RequestResult::success(QJsonObject{
                                           {"members", QJsonArray{QJsonObject{{"username", "ich"}},
                                                                  QJsonObject{{"username", "Vega"}}}}}));
        // The post is refused on purpose, so that the test can see the form recover.
        server.on("POST /api/trade/offer", RequestResult::failure("Zu viel", 400));
        BottomSheet* s = open_with([&] { SocialSheets::open_trade(host); });
        QVERIFY(s);
        QVERIFY(has(s, "2 von 2 frei"));
        // The fold's content doesn't exist until it is opened, so the slider can be looked up only
        // after the click and a few frames.
        QVERIFY(!s->findChild<StepSlider*>("want_slider")); // built on first opening
        button(s, "Angebot erstellen")->click();
        step_seconds(0.3);
        auto* want = s->findChild<StepSlider*>("want_slider");
        QVERIFY(want);
        // At values of 1.0 and 1.5, 1,000 metal equals 666.67 crystal. The open offer's limit of
        // 866 is 1.3 times that, rounded down; the limit of 1333 for a direct offer, checked
        // below, is twice that.
        QCOMPARE(want->amount_maximum(), 866);
        QCOMPARE(want->amount(), 866);
        // The player is in the member list too but must not be offered as a recipient.
        QVERIFY(!s->findChild<KitButton*>("member_ich"));
        s->findChild<KitButton*>("member_Vega")->click();
        QCOMPARE(want->amount_maximum(), 1333);
        QVERIFY(s->findChild<QLabel*>("band_line")->text().startsWith("Direktangebot an Vega"));
        KitButton* post = s->findChild<KitButton*>("post_offer");
        post->click();
        QVERIFY(step_until_done([&] { return server.count("POST /api/trade/offer") == 1; }));
        const QJsonValue body = body_of(server, "/offer");
        QCOMPARE(body["offer_amount"].toInt(), 1000);
        // Choosing Vega raised the slider's maximum to 1333 but must not move the amount, so the
        // 866 from before is what gets sent.
        QCOMPARE(body["want_amount"].toInt(), 866);
        QCOMPARE(body["recipient"].toString(), QString("Vega"));
        // The wait above ends once the request is counted. These frames let the refusal reach the
        // form before the button is checked.
        step_seconds(0.2);
        QVERIFY(post->isEnabled()); // a failure enables it again
    }

    void routes_sheet_blocker_paused_route_and_form() {
        // The form takes its start and destination from these planets, so it needs at least two,
        // and the current one becomes the start.
        GameState::instance().planets =
            QJsonArray{QJsonObject{{"id", 1}, {"name", "Heim"}}, QJsonObject{{"id", 2}, {"name", "Kolonie"}}};
        GameState::instance().planet = QJsonObject{{"id", 1}};
        CannedServer server;
        const QJsonObject paused{{"id", 9},
                                 {"active", false},
                                 {"missed", 3},
                                 {"delivered", 2},
                                 {"from_name", "Heim"},
                                 {"to_name", "Kolonie"},
                                 {"amount", QJsonObject{}},
                                 {"interval_hours", 6}};
        server.on("GET /api/trade/routes",
                  RequestResult::success(
                      QJsonObject{{"office_level", 1}, {"max_routes", 1}, {"routes", QJsonArray{paused}}}));
        server.on("POST /api/trade/routes/toggle", RequestResult::success(QJsonObject{{"ok", true}}));
        BottomSheet* s = open_with([&] { SocialSheets::open_trade_routes(host); });
        QVERIFY(s);
        QVERIFY(has(s, "1/1"));
        QVERIFY(has(s, "pausiert"));
        QVERIFY(has(s, "kostenlos"));
        QCOMPARE(texts(s).count("3 ausgefallen"), 2); // the chip and the tile's note
        QVERIFY(has(s, "Routenlimit erreicht (1/1). Kontor ausbauen schafft Platz."));
        // One route of one allowed: the blocker text takes the place of the form, so there is no
        // button to create another.
        QVERIFY(!s->findChild<KitButton*>("create_route"));
        button(s, "Aktivieren")->click();
        QVERIFY(step_until_done([&] { return server.count("POST /api/trade/routes/toggle") == 1; }));
        // The request names the wanted state, here true for a paused route, rather than asking for
        // a bare flip.
        QCOMPARE(body_of(server, "/toggle")["active"].toBool(), true);

        // Room for one more: the form with its defaults, sent as chosen.
        server.on("GET /api/trade/routes",
                  RequestResult::success(
                      QJsonObject{{"office_level", 2}, {"max_routes", 2}, {"routes", QJsonArray{}}}));
        server.on("POST /api/trade/routes/create", RequestResult::success(QJsonObject{{"ok", true}}));
        // The old sheet must go first, or open_with() would find it visible and return before the
        // new one is there.
        for (BottomSheet* old : visible_sheets(window.get()))
            delete old;
        GameState::instance().planet = QJsonObject{{"id", 1}};
        s = open_with([&] { SocialSheets::open_trade_routes(host); });
        QVERIFY(has(s, "Eine Route liefert im festen Takt Rohstoffe von einer Kolonie zur anderen."));
        QVERIFY(has(s, "alle 6 h"));
        s->findChild<KitButton*>("create_route")->click();
        QVERIFY(step_until_done([&] { return server.count("POST /api/trade/routes/create") == 1; }));
        const QJsonValue body = body_of(server, "/create");
        // Nothing was touched in the form, so these are its defaults: from the current planet 1 to
        // the other planet 2, every 6 hours, with no metal chosen.
        QCOMPARE(body["from_planet"].toInt(), 1);
        QCOMPARE(body["to_planet"].toInt(), 2);
        QCOMPARE(body["interval_hours"].toInt(), 6);
        QCOMPARE(body["metal"].toInt(), 0);
    }

    void history_highlights_own_deals_and_has_an_empty_state() {
        CannedServer server;
        server.on(
            "GET /api/trade/history",
            RequestResult::success(QJsonObject{
                {"trades", QJsonArray{QJsonObject{{"seller", "Vega"}, {"buyer", "ich"}, {"ratio", 0.75}},
                                      QJsonObject{{"seller", "Vega"}, {"buyer", "Rho"}}, 7}}}));
        BottomSheet* s = open_with([&] { SocialSheets::open_trade_history(host); });
        // The bare 7 in the list isn't a trade and is skipped, so two deals remain. Only the first
        // names "ich", which gives a single highlight.
        QVERIFY(has(s, QString::fromUtf8("Abschlüsse · 2")));
        QCOMPARE(texts(s).count("Dein Handel"), 1);
        QVERIFY(has(s, "Kurs 1 : 0.75"));
        // The history's column is spaced 8, not the sheets' usual 10.
        QVERIFY(UI::instance().to_points(8) != UI::instance().to_points(10));
        QCOMPARE(s->content()->layout()->spacing(), UI::instance().to_points(8));
        delete s;
        // The answer is an array where an object is expected; the sheet must treat it as having no
        // trades and show its empty state.
        server.on("GET /api/trade/history", RequestResult::success(QJsonArray{}));
        server.on("GET /api/trade", RequestResult::success(QJsonObject{}));
        s = open_with([&] { SocialSheets::open_trade_history(host); });
        QVERIFY(has(s, QString::fromUtf8("Noch keine Abschlüsse")));
        button(s, QString::fromUtf8("Zur Börse"))->click();
        QVERIFY(step_until_done([&] { return server.count("GET /api/trade") == 1; }));
        step_seconds(0.6);
        QVERIFY(has(visible_sheets(window.get()).last(), QString::fromUtf8("Handelsbörse")));
    }

    void missions_board_cards_simulation_after_close_and_dialog() {
        // The dialog at the end is 600 wide and wouldn't fit the phone-sized window. The host is
        // resized by hand along with it.
        window->resize(1280, 800);
        host->resize(1280, 800);
        step_seconds(0.1);
        CannedServer server;
        const QJsonObject threat{
            {"power", 6000}, {"recommended", 8400}, {"ships", QJsonObject{{"light_fighter", 60}}}};
        server.on(
            "GET /api/missions",
            RequestResult::success(QJsonObject{
                {"cap", 5},
                {"done_today", 5},
                {"cap_reached", true},
                {"points", 40},
                {"missions",
                 QJsonArray{QJsonObject{{"id", 1}, {"level", 2}, {"distance", 3000}, {"gone", true}},
                            QJsonObject{{"id", 2},
                                        {"level", 3},
                                        {"distance", 1000},
                                        {"threat", threat},
                                        {"points", 25},
                                        {"coords",
                                         QJsonObject{{"galaxy", 1}, {"system", 203}, {"position", 7}}}}}}}));
        BottomSheet* s = open_with([&] { SocialSheets::open_missions(host); });
        QVERIFY(s);
        QVERIFY(has(s, "Einsätze heute 5/5"));
        QVERIFY(has(s, QString::fromUtf8("Ziel verschwunden — jemand war schneller.")));
        QVERIFY(has(s, "Heute ohne Tagespunkte und Bonus (Tagesgrenze erreicht)"));
        QVERIFY(has(s, "[1:203:7]"));
        QVERIFY(!has(s, "Tagespunkte")); // no chests, no chest panel
        // Only the second mission has a threat to simulate; the vanished one gets no button.
        QCOMPARE(s->findChildren<KitButton*>("simulate").size(), 1);

        server.on("POST /api/simulate", RequestResult::success(QJsonObject{{"winner", "attacker"}}));
        // Keeps the answer pending long enough to delete the board in between. The request itself
        // is recorded at the click, so its body can be read right away.
        server.delay = 0.5;
        s->findChild<KitButton*>("simulate")->click();
        QCOMPARE(body_of(server, "/simulate")["npc"].toBool(), true);
        QCOMPARE(body_of(server, "/simulate")["defender"]["ships"]["light_fighter"].toInt(), 60);
        delete s; // closed before the answer: dropped
        // One second outlasts the 0.5 s delay, so the answer has come by now, and it must not open
        // a result sheet.
        step_seconds(1.0);
        QVERIFY(visible_sheets(window.get()).isEmpty());
        server.delay = 0;

        // The result sheet of a simulation, spaced 8.
        SocialSheets::_show_simulation(host, QJsonObject{}, "defender", 4, 1200, threat);
        step_seconds(0.6);
        // value(0) gives null for an empty list, where first() would be invalid, so a missing
        // sheet fails the check below instead of crashing.
        s = visible_sheets(window.get()).value(0);
        QVERIFY(s);
        QVERIFY(has(s, "Niederlage nach 4 Runden"));
        QCOMPARE(s->content()->layout()->spacing(), UI::instance().to_points(8));
        delete s;

        s = open_with([&] { SocialSheets::open_missions(host); });
        button(s, "Angriff planen")->click();
        step_seconds(0.6);
        // Planning the attack has to close the board as well as open the fleet dialog, which lives
        // in a holder under the window and isn't a sheet.
        QVERIFY(visible_sheets(window.get()).isEmpty());
        auto* holder = window->findChild<FleetDialogHolder*>();
        QVERIFY(holder);
        QVERIFY(!holder->dialogs().isEmpty());
        QCOMPARE(holder->dialogs().first()->width(), UI::instance().to_points(600));
        delete holder;
    }
};

// Supplies the main function for this test class. The moc include after it is needed because a
// Q_OBJECT class defined in a .cpp file has its generated code compiled along with it.
ORBANEL_VIEWS_TEST_MAIN(TestTradeSheets)
#include "test_trade_sheets.moc"
