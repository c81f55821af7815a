// The send-fleet dialog against a canned server: opening on a preset, the attack block, the
// empty selection and the colonisation limit (no request), the preview that answers for a form
// changed since, cargo limits from the hold, the wormhole switch, sending and its failures, the
// origin switch in the same holder, and screenshots over a window in portrait and landscape.
#include "api.h"
#include "fleet_dialog.h"
#include "fleet_dialog_holder.h"
#include "frame_loop.h"
#include "game_state.h"
#include "kit_button.h"
#include "kit_label.h"
#include "overlay_layer.h"
#include "shell_test_support.h"
#include "test_support.h"
#include "ui.h"
#include "ui_parts.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QSignalSpy>
#include <QSlider>

namespace {
// Production is zero, so the stock stays at these figures however many frames a test steps. The
// cargo test counts on them: 3000 crystal and 2000 deuterium are the ceilings it runs into, while
// 50000 metal is more than the hold there can take.
QJsonObject planet_record(int id, const QString& name, int system, int position, const QJsonObject& ships) {
    return {{"id", id},
            {"name", name},
            {"galaxy", 1},
            {"system", system},
            {"position", position},
            {"ships", ships},
            {"resources", QJsonObject{{"metal", 50000}, {"crystal", 3000}, {"deuterium", 2000}}},
            {"storage", QJsonObject{{"metal", 1e6}, {"crystal", 1e6}, {"deuterium", 1e6}}},
            {"production",
             QJsonObject{{"metal_per_hour", 0}, {"crystal_per_hour", 0}, {"deuterium_per_hour", 0}}}};
}

// The counts are part of the tests' arithmetic: "all" on small_cargo gives 4 ships and so a hold
// of 20000. Recycler and voyager are in the catalogue but left out here, which the recycle and
// terraform checks depend on.
const QJsonObject HOME_SHIPS{{"small_cargo", 4}, {"cruiser", 25}, {"mothership", 1}, {"colony_ship", 1}};
} // namespace

// One window serves all tests, while the server, the game state and the dialogs are set up anew
// for each. The tests find widgets by object name and drive them with clicks, then compare the
// visible texts with the requests the canned server counted. Time passes only where a test steps
// the frame loop, so a state that needs an answer has to be waited for with step_until, and checks
// straight after a click see the dialog before any reply.
class TestFleetDialog : public QObject {
    Q_OBJECT
    QWidget* window = nullptr;
    // Replaced in init and destroyed in cleanup, so handlers, delay and recorded calls set by one
    // test do not reach the next.
    std::unique_ptr<CannedServer> server;
    // Filled by the handler that init installs. A test that registers its own preview handler, as
    // the outlook test does, leaves this list empty and has to look at server->calls instead.
    QList<QJsonObject> previews;
    // Each preview answers with the hold of 5000 per selected ship and a fuel of 100.
    static RequestResult preview_answer(const QJsonValue& body) {
        // Only the number of ships counts, not their kind: two small cargo ships give a hold of
        // 10000, and one mothership gives 5000 like any other ship.
        int ships = 0;
        const QJsonObject chosen = body["ships"].toObject();
        for (auto i = chosen.begin(); i != chosen.end(); ++i)
            ships += i.value().toInt();
        // 3723 seconds is 1 h 2 min 3 s, so hours, minutes and seconds are all non-zero in the
        // flight time.
        return RequestResult::success(
            QJsonObject{{"fuel", 100}, {"cargo_capacity", 5000 * ships}, {"duration_seconds", 3723}});
    }

    // The frame limit keeps a condition that does not come true from hanging the run. Wrap the
    // result in QVERIFY, or the test carries on without the state it waited for.
    bool step_until(const std::function<bool()>& done, int frames = 600) {
        return FrameLoop::instance().step_until(done, frames);
    }
    // Looked up in the widget tree on each call instead of being stored, so after a close or an
    // origin switch it gives the current holder, or null when there is none.
    FleetDialogHolder* holder() const { return window->findChild<FleetDialogHolder*>(); }
    FleetDialog* dialog() const { return window->findChild<FleetDialog*>(); }
    // An empty block means the target may be attacked. The dialog is found through the window, and
    // findChild returns the first match, so a test that opens a second one calls close_all first.
    FleetDialog* open(const QString& mission = "attack", const QString& owner = {}, const QString& block = {},
                      const QJsonObject& target = {{"galaxy", 1}, {"system", 55}, {"position", 8}}) {
        UiParts::open_fleet_dialog(window, target, owner, mission, block);
        FleetDialog* d = dialog();
        FrameLoop::instance().step(3);
        return d;
    }
    // Deletes the holders outright instead of clicking them shut, so it works in whatever state a
    // test stopped. The dialogs go with their holder as its children, and findChildren returns a
    // list of its own, which the deletions do not disturb.
    void close_all() {
        for (FleetDialogHolder* h : window->findChildren<FleetDialogHolder*>())
            delete h;
        FrameLoop::instance().step(2);
    }
    // The template argument defaults to KitButton, so plain in(d, "name") finds a button and other
    // widgets need their type spelled out. The root must not be null.
    template <typename T = KitButton> static T* in(QWidget* root, const QString& name) {
        return root->findChild<T*>(name);
    }
    // The names plus, minus and all repeat in each ship's row, so the row is found first and the
    // button inside it. A ship that is not on offer has no row and gives null; callers that click
    // at once must name one that is.
    static KitButton* ship_button(FleetDialog* d, const QString& key, const QString& which) {
        QWidget* row = d->findChild<QWidget*>("ship_" + key);
        return row ? row->findChild<KitButton*>(which) : nullptr;
    }
    // The caption is the visible German text, which is also part of the object name: "Ziel" reads
    // the label value_Ziel. A caption without such a label would dereference null.
    static QString value(FleetDialog* d, const QString& caption) {
        return d->findChild<KitLabel*>("value_" + caption)->text();
    }
    static QString send_text(FleetDialog* d) { return d->send_button()->text(); }

private slots:
    // The services must exist before the catalogue is put into Api. Its array order is the order
    // the ship rows follow, and the universe of 400 systems and 15 positions leaves room around
    // the default target 1:55:8 to step the position up and down.
    void initTestCase() {
        create_services();
        QJsonArray ships;
        for (const char* key : {"small_cargo", "cruiser", "mothership", "colony_ship", "recycler", "voyager"})
            ships.append(QJsonObject{{"key", key}, {"name", QString(key).toUpper()}});
        Api::instance().gamedata = {{"ships", ships},
                                    {"universe", QJsonObject{{"systems", 400}, {"positions", 15}}}};
        window = make_window({390, 844});
    }
    // Runs before each test. The overview answer is built after apply_planet, so a refresh during
    // a test returns the same state that was set here.
    void init() {
        previews.clear();
        server = std::make_unique<CannedServer>();
        server->on("POST /api/fleet/preview", [this](const QJsonValue& body) {
            previews.append(body.toObject());
            return preview_answer(body);
        });
        GameState& s = GameState::instance();
        // Kepler (7) is the planet the dialog starts from. Vega (9) holds no ships here; the
        // origin switch test gives it some through its own overview answer.
        s.planets = {planet_record(7, "Kepler", 23, 4, HOME_SHIPS), planet_record(9, "Vega", 61, 2, {})};
        s.apply_planet(planet_record(7, "Kepler", 23, 4, HOME_SHIPS));
        s.colonisation = {{"can_more", true}, {"owned", 2}, {"max", 9}};
        server->on("GET /api/overview",
                   RequestResult::success(QJsonObject{{"planet", s.planet}, {"planets", s.planets}}));
    }
    // Qt Test also runs this after a failed test. The dialogs go before the server, so none is
    // left waiting on a server that no longer exists.
    void cleanup() {
        close_all();
        server.reset();
    }

    void opens_with_nothing_selected_and_sends_no_request() {
        FleetDialog* d = open("transport");
        QVERIFY(d && holder());
        QCOMPARE(holder()->dialogs().size(), 1);
        QCOMPARE(send_text(d), QString("Schiffe wählen"));
        QVERIFY(!d->send_button()->isEnabled());
        // With no ship selected there is nothing to preview, so the count must still be zero after
        // the frames open() stepped.
        QCOMPARE(server->count("POST /api/fleet/preview"), 0);
        QCOMPARE(value(d, "Ziel"), UI::instance().coord_text(55, 8).prepend('[').append(']'));
        QVERIFY(in<QWidget>(d, "cargo")->isVisible());
        QVERIFY(!in<QWidget>(d, "save")->isVisible());
        QVERIFY(!d->findChild<KitLabel*>("owner"));
        // Every ship the planet holds, in catalogue order.
        QVERIFY(d->findChild<QWidget*>("ship_small_cargo") && d->findChild<QWidget*>("ship_mothership"));
        QVERIFY(!d->findChild<QWidget*>("ship_recycler"));
        // Choosing a whitelisted mission offers only its ships, or says none is here.
        in(d, "mission_recycle")->click();
        QVERIFY(!d->findChild<QWidget*>("ship_small_cargo"));
        QVERIFY(!in<QWidget>(d, "cargo")->isVisible());
    }

    // The delay of 0.2 keeps the first request out while the form changes from one ship to four.
    // The expected order is: request for 1 ship, change to 4, first answer discarded, second
    // request, button on with a hold of 4 × 5000 = 20000.
    void an_answer_for_a_changed_form_is_followed_by_a_fresh_preview() {
        server->delay = 0.2;
        FleetDialog* d = open("transport");
        ship_button(d, "small_cargo", "plus")->click();
        QCOMPARE(server->count("POST /api/fleet/preview"), 1);
        // Changed while the first request is out: nothing more goes out yet, the button stays off.
        ship_button(d, "small_cargo", "all")->click();
        QCOMPARE(server->count("POST /api/fleet/preview"), 1);
        QVERIFY(!d->send_button()->isEnabled());
        QVERIFY(step_until([this] { return previews.size() == 1; }));
        // The first answer (a hold of 5000) never enables the button for the form of four ships.
        bool enabled_early = false;
        // The condition also samples the button each time it is checked. A button that came on for
        // only a few frames between the first answer and the second request would be missed by a
        // check after the wait.
        QVERIFY(step_until([&] {
            if (server->count("POST /api/fleet/preview") < 2) enabled_early |= d->send_button()->isEnabled();
            return server->count("POST /api/fleet/preview") == 2;
        }));
        QVERIFY(!enabled_early);
        QVERIFY(!d->send_button()->isEnabled());
        QCOMPARE(server->calls.last().body["ships"]["small_cargo"].toInt(), 4);
        QVERIFY(step_until([d] { return d->send_button()->isEnabled(); }));
        QCOMPARE(send_text(d), QString("Transport starten"));
        QCOMPARE(value(d, "Laderaum"), QString("0 / 20.0k"));
        QCOMPARE(value(d, "Flugzeit (einfach)"), UI::fmt_duration(3723));
        QCOMPARE(value(d, "Treibstoff"), QString("100 De"));
        QCOMPARE(server->count("POST /api/fleet/preview"), 2);
    }

    void cargo_is_limited_by_the_hold_and_stock_and_emptied_by_a_mission_without_cargo() {
        FleetDialog* d = open("transport");
        QWidget* metal = d->findChild<QWidget*>("cargo_metal");
        QWidget* crystal = d->findChild<QWidget*>("cargo_crystal");
        in(metal, "plus")->click(); // no hold before the first answer
        QCOMPARE(in<KitLabel>(metal, "amount")->text(), QString("0"));
        ship_button(d, "small_cargo", "plus")->click();
        ship_button(d, "small_cargo", "plus")->click(); // hold 10000
        QVERIFY(step_until([d] { return d->send_button()->isEnabled(); }));
        // Each click adds 1000, so the load is 6000 metal out of a hold of 10000.
        for (int i = 0; i < 6; ++i)
            in(metal, "plus")->click();
        QVERIFY(step_until([d] { return d->send_button()->isEnabled(); }));
        in(crystal, "max")->click(); // 4000 left in the hold, 3000 in stock
        QCOMPARE(d->form().crystal, 3000.0);
        // Crystal goes from 3000 down to 2000, so metal's max can fill the remaining 10000 − 2000
        // = 8000, although 50000 are in stock.
        in(crystal, "minus")->click();
        in(metal, "max")->click();
        QCOMPARE(d->form().metal, 8000.0);
        QVERIFY(step_until([d] { return d->send_button()->isEnabled(); }));
        QCOMPARE(d->findChild<KitLabel*>("load")->text(), QString("10.0k / 10.0k"));
        // Fewer ships: the load no longer fits.
        ship_button(d, "small_cargo", "minus")->click();
        // One ship is left with a hold of 5000 against a load of 10000. The load is kept and the
        // button refuses it; it is not cut down to fit.
        QVERIFY(step_until([d] { return send_text(d) == "Ladung passt nicht"; }));
        QCOMPARE(d->findChild<KitLabel*>("load")->palette().color(QPalette::WindowText), UI::DANGER);
        // Deuterium that leaves too little for the fuel.
        ship_button(d, "small_cargo", "all")->click();
        in(metal, "max")->click();
        // Three steps down free 3000 of the hold. That is more than the 2000 deuterium in stock,
        // so the stock and not the hold limits the deuterium max below.
        in(metal, "minus")->click();
        in(metal, "minus")->click();
        in(metal, "minus")->click();
        QWidget* deuterium = d->findChild<QWidget*>("cargo_deuterium");
        // Waits for the answer for four ships, so that the deuterium max is worked out with their
        // hold and not with the earlier one.
        QVERIFY(step_until([d] { return d->send_button()->isEnabled(); }));
        in(deuterium, "max")->click(); // 2000 of 2000, fuel 100 is missing
        QVERIFY(step_until([d] { return send_text(d) == "Zu wenig Treibstoff"; }));
        // Another mission empties the cargo.
        in(d, "mission_spy")->click();
        // Spying carries no cargo. Going back to transport must not bring the old load back.
        in(d, "mission_transport")->click();
        QCOMPARE(d->form().load(), 0.0);
        QCOMPARE(in<KitLabel>(d->findChild<QWidget*>("cargo_metal"), "amount")->text(), QString("0"));
    }

    void a_blocked_target_refuses_attacks_until_the_coordinates_change() {
        FleetDialog* d = open("transport", "Nachbar", "Spieler im Schutzmodus");
        QCOMPARE(d->findChild<KitLabel*>("owner")->text(), QString("Besitzer: Nachbar  ·  nicht angreifbar"));
        ship_button(d, "cruiser", "plus")->click();
        QVERIFY(step_until([d] { return d->send_button()->isEnabled(); }));
        // Taken after the transport preview, so the comparison below shows that neither the switch
        // to attack nor the larger selection sent a request.
        const int before = server->count("POST /api/fleet/preview");
        in(d, "mission_attack")->click();
        ship_button(d, "cruiser", "all")->click();
        KitLabel* hint = d->findChild<KitLabel*>("hint");
        QVERIFY(hint->isVisible());
        QCOMPARE(hint->text(), QString("Spieler im Schutzmodus"));
        QCOMPARE(send_text(d), QString("Angriff nicht möglich"));
        QVERIFY(!d->send_button()->isEnabled());
        QCOMPARE(value(d, "Treibstoff"), QString("—"));
        QCOMPARE(server->count("POST /api/fleet/preview"), before);
        // The next position is no longer the blocked target; stepping back is.
        QList<KitButton*> plus;
        // Ship and cargo rows have plus buttons too, so those are filtered out by their parent's
        // name. The coordinate steppers remain in child order, and index 2 is the planet position:
        // one click takes it from 8 to 9.
        for (KitButton* b : d->findChildren<KitButton*>())
            if (b->text() == "+" && !b->parentWidget()->objectName().startsWith("ship_") &&
                !b->parentWidget()->objectName().startsWith("cargo_"))
                plus.append(b);
        QCOMPARE(plus.size(), 3); // X, Y, Planet
        QTest::mouseClick(plus[2], Qt::LeftButton);
        QVERIFY(step_until([d] { return d->send_button()->isEnabled(); }));
        QCOMPARE(send_text(d), QString("Angriff starten"));
        QVERIFY(!hint->isVisible());
        QCOMPARE(server->calls.last().body["target"]["position"].toInt(), 9);
        QList<KitButton*> minus;
        // The text compared is the typographic minus sign, not the hyphen on the keyboard; with a
        // hyphen the list would stay empty.
        for (KitButton* b : d->findChildren<KitButton*>())
            if (b->text() == "−" && !b->parentWidget()->objectName().startsWith("ship_") &&
                !b->parentWidget()->objectName().startsWith("cargo_"))
                minus.append(b);
        QTest::mouseClick(minus[2], Qt::LeftButton);
        // Checked without stepping a frame: the block is known locally, so the refusal shows at
        // once.
        QCOMPARE(send_text(d), QString("Angriff nicht möglich"));
        QVERIFY(hint->isVisible());
    }

    void colonisation_limit_and_colony_ship_are_decided_before_any_request() {
        GameState::instance().colonisation = {{"can_more", false}, {"owned", 3}, {"max", 3}};
        FleetDialog* d = open("colonise");
        ship_button(d, "colony_ship", "plus")->click();
        QCOMPARE(send_text(d), QString("Planetenlimit erreicht (3/3)"));
        GameState::instance().colonisation = {{"can_more", true}, {"owned", 2}, {"max", 9}};
        // The new limit is written straight into GameState. The clicks from here on change the
        // form, and the text is read after them.
        ship_button(d, "colony_ship", "minus")->click();
        ship_button(d, "small_cargo", "plus")->click();
        QCOMPARE(send_text(d), QString("Kolonieschiff wählen"));
        QCOMPARE(server->count("POST /api/fleet/preview"), 0);
        ship_button(d, "colony_ship", "plus")->click();
        QVERIFY(step_until([d] { return d->send_button()->isEnabled(); }));
        QCOMPARE(send_text(d), QString("Siedeln starten"));
    }

    void a_preset_outside_the_missions_offers_every_ship_and_never_a_wormhole() {
        FleetDialog* d = open("trade");
        for (const char* id : {"attack", "transport", "save"})
            QCOMPARE(in(d, QString("mission_") + id)->text_color(KitButton::Normal), UI::TEXT_DIM);
        QVERIFY(!in<QWidget>(d, "cargo")->isVisible());
        QVERIFY(!in<QWidget>(d, "save")->isVisible());
        QVERIFY(!d->findChild<KitLabel*>("hint")->isVisible());
        QVERIFY(d->findChild<QWidget*>("ship_colony_ship"));
        // A mothership is aboard, which for an attack would show the wormhole box. With this
        // preset the box stays hidden and the request has no wormhole key.
        ship_button(d, "mothership", "plus")->click();
        QVERIFY(!d->findChild<QCheckBox*>("wormhole")->isVisible());
        QVERIFY(step_until([d] { return d->send_button()->isEnabled(); }));
        QCOMPARE(send_text(d), QString(" starten"));
        QCOMPARE(server->calls.last().body["mission"].toString(), QString("trade"));
        QVERIFY(!server->calls.last().body.toObject().contains("wormhole"));
    }

    void the_wormhole_goes_with_the_mothership_and_the_save_duration_with_its_slider() {
        FleetDialog* d = open("attack");
        auto* wormhole = d->findChild<QCheckBox*>("wormhole");
        QVERIFY(!wormhole->isVisible());
        ship_button(d, "mothership", "plus")->click();
        QVERIFY(wormhole->isVisible());
        QVERIFY(step_until([d] { return d->send_button()->isEnabled(); }));
        wormhole->setChecked(true);
        // The size is checked first because last() must not be called on an empty list.
        QVERIFY(step_until([this] { return previews.size() && previews.last()["wormhole"].toBool(); }));
        // Taking the mothership out must also clear the tick, not just hide the box, or the next
        // request would still ask for the wormhole.
        ship_button(d, "mothership", "minus")->click();
        QVERIFY(!wormhole->isVisible());
        QVERIFY(!wormhole->isChecked());
        ship_button(d, "cruiser", "plus")->click();
        QVERIFY(step_until([d] { return d->send_button()->isEnabled(); }));
        QVERIFY(!server->calls.last().body.toObject().contains("wormhole"));

        in(d, "mission_save")->click();
        QCOMPARE(d->findChild<KitLabel*>("save_text")->text(), QString("1h 0m"));
        ship_button(d, "mothership", "plus")->click();
        QVERIFY(!wormhole->isVisible());
        auto* slider = d->findChild<QSlider*>();
        // The slider counts minutes and the request seconds: 15 × 60 = 900 and 1440 × 60 = 86400.
        for (const auto& [minutes, seconds] : {std::pair{15, 900}, std::pair{1440, 86400}}) {
            slider->setValue(minutes);
            QVERIFY(step_until([d] { return d->send_button()->isEnabled(); }));
            QCOMPARE(server->calls.last().body["duration_seconds"].toInt(), seconds);
        }
        QCOMPARE(d->findChild<KitLabel*>("save_text")->text(), UI::fmt_duration(86400));
    }

    void outlook_bounty_and_terraforming_from_the_answer() {
        // Replaces the handler from init. The outlook with its bounty is in the answer for each
        // mission, so what the dialog hides later is decided by the mission and not by missing
        // data.
        server->on("POST /api/fleet/preview", [](const QJsonValue& body) {
            const bool terraform = body["mission"].toString() == "terraform";
            QJsonObject answer{{"fuel", 10},
                               {"cargo_capacity", 100},
                               {"duration_seconds", 0},
                               {"outlook", QJsonObject{{"power", 700},
                                                       {"needed", 1000},
                                                       {"ratio", 0.7},
                                                       {"advice", "Knapp"},
                                                       {"bounty", QJsonObject{{"metal", 500}}},
                                                       {"bounty_daily", 3}}}};
            if (terraform)
                answer["terraform"] =
                    QJsonObject{{"cost", QJsonObject{{"metal", 1000}, {"crystal", 500}, {"deuterium", 50}}},
                                {"before", 163},
                                {"after", 168}};
            return RequestResult::success(answer);
        });
        FleetDialog* d = open("attack");
        ship_button(d, "cruiser", "plus")->click();
        QVERIFY(step_until([d] { return d->send_button()->isEnabled(); }));
        // A duration of 0 is formatted as "fertig" and not as a time.
        QCOMPARE(value(d, "Flugzeit (einfach)"), QString("fertig"));
        QCOMPARE(value(d, "Kampfkraft"), QString("700 / empfohlen 1000"));
        QCOMPARE(d->findChild<KitLabel*>("value_Kampfkraft")->palette().color(QPalette::WindowText),
                 UI::WARN);
        QVERIFY(d->findChild<KitLabel*>("advice")->isVisible());
        QWidget* bounty = d->findChild<QWidget*>("bounty");
        QVERIFY(bounty->isVisible());
        QStringList texts;
        for (QLabel* l : bounty->findChildren<QLabel*>())
            texts.append(l->text());
        QVERIFY(texts.join("|").contains("Je Tag zählen die 3 wertvollsten Räumungen."));
        // The bounty is for attacks only.
        in(d, "mission_spy")->click();
        ship_button(d, "cruiser", "plus")->click();
        QVERIFY(step_until([d] { return d->send_button()->isEnabled(); }));
        QVERIFY(!bounty->isVisible());
        // Terraforming without a voyager previews and names what is missing.
        in(d, "mission_terraform")->click();
        ship_button(d, "cruiser", "plus")->click();
        // The button stays off without a voyager, so the wait looks at the last request instead,
        // and then for the row to lose its dash.
        QVERIFY(step_until([this] { return server->calls.last().body["mission"] == "terraform"; }));
        QVERIFY(step_until([d] { return value(d, "Terraformen") != "—"; }));
        QCOMPARE(value(d, "Terraformen"), QString("163 → 168 Felder · 1000 Me · 500 Kr · 50 De"));
        QCOMPARE(send_text(d), QString("Voyager wählen"));
    }

    void sending_closes_on_success_and_stays_open_on_failure() {
        server->delay = 0.1;
        FleetDialog* d = open("spy");
        ship_button(d, "small_cargo", "plus")->click();
        QVERIFY(step_until([d] { return d->send_button()->isEnabled(); }));
        QSignalSpy notices(&GameState::instance(), &GameState::notice);
        server->on("POST /api/fleet/send", RequestResult::failure("Zu wenig Deuterium", 400));
        d->send_button()->click();
        // Off while the send is out, so a second click cannot start the fleet twice.
        QVERIFY(!d->send_button()->isEnabled());
        QVERIFY(step_until([&] { return notices.count() == 1; }));
        QCOMPARE(notices.first().at(0).toString(), QString("Zu wenig Deuterium"));
        QVERIFY(d->send_button()->isEnabled());
        QCOMPARE(send_text(d), QString("Spionage starten"));

        server->on("POST /api/fleet/send", RequestResult::success(QJsonObject{{"ok", true}}));
        QSignalSpy sent(d, &FleetDialog::sent);
        // The holder is deleted on success, and a QPointer turns null then, where a plain pointer
        // would dangle. The signal spy keeps what it recorded, so it can still be read after d is
        // gone.
        QPointer<FleetDialogHolder> held(holder());
        const int overviews = server->count("GET /api/overview");
        d->send_button()->click();
        QVERIFY(step_until([&] { return held.isNull(); }));
        QCOMPARE(sent.count(), 1);
        QCOMPARE(notices.last().at(0).toString(), QString("Flotte gestartet"));
        QVERIFY(server->count("GET /api/overview") > overviews); // closed after the state refresh
    }

    void a_reply_after_the_dialog_is_gone_touches_nothing() {
        server->delay = 0.2;
        FleetDialog* d = open("spy");
        ship_button(d, "small_cargo", "plus")->click();
        server->on("POST /api/fleet/send", RequestResult::success(QJsonObject{{"ok", true}}));
        // Switched on by hand because the preview is still out. That leaves both the preview and
        // the send unanswered when the dialog is deleted.
        d->send_button()->setEnabled(true);
        d->send_button()->click();
        close_all();
        QVERIFY(!dialog());
        // Counted after the dialog is gone, so any request triggered by the late replies would
        // change the number.
        const int calls = server->calls.size();
        FrameLoop::instance().step(30);
        QCOMPARE(server->calls.size(), calls); // no refresh after a send nobody waits for
    }

    void the_origin_switch_keeps_one_dialog_in_the_same_holder() {
        FleetDialog* d = open("transport", "Nachbar", "Schutz");
        QPointer<FleetDialogHolder> held(holder());
        QVERIFY(!in(d, "to_7")->isVisible());
        // The dialog was opened for a transport. Changing the mission first shows that the switch
        // takes over the current form and not the opening preset.
        in(d, "mission_attack")->click();
        server->on("GET /api/overview", RequestResult::success(QJsonObject{
                                            {"planet", planet_record(9, "Vega", 61, 2, HOME_SHIPS)}}));
        QPointer<FleetDialog> old(d);
        in(d, "from_9")->click();
        // Waits for both halves of the exchange: the old dialog deleted and a new one found. The
        // holder must survive it, which the next check shows.
        QVERIFY(step_until([&] { return old.isNull() && dialog(); }));
        QVERIFY(held);
        QCOMPARE(held->dialogs().size(), 1);
        FleetDialog* next = dialog();
        QCOMPARE(next->form().mission, QString("attack"));
        QCOMPARE(next->form().target, (fleet_dialog_rules::Target{1, 55, 8}));
        QCOMPARE(next->form().planet_id, 9);
        QCOMPARE(send_text(next), QString("Angriff nicht möglich")); // still the blocked target
        QCOMPARE(next->geometry(),
                 held->rect().adjusted(8 * UI::instance().unit_points(), 16 * UI::instance().unit_points(),
                                       -8 * UI::instance().unit_points(),
                                       -16 * UI::instance().unit_points()));
        next->findChild<KitButton*>()->click(); // the close button comes first
        QVERIFY(step_until([&] { return held.isNull(); }));
    }

    void screenshots_of_a_transport_and_an_attack() {
        for (const QSize size : {QSize(390, 844), QSize(1280, 800)}) {
            window->resize(size);
            FrameLoop::instance().step(2);
            FleetDialog* d = open("transport", "Nachbar");
            ship_button(d, "small_cargo", "all")->click();
            QVERIFY(step_until([d] { return d->send_button()->isEnabled(); }));
            // Only after the first answer is there a hold to fill, so max comes after the wait:
            // 20000 metal for four ships.
            d->findChild<QWidget*>("cargo_metal")->findChild<KitButton*>("max")->click();
            FrameLoop::instance().step(10);
            const QString tag = QString("%1x%2").arg(size.width()).arg(size.height());
            QCOMPARE(save_shot(window, "fleet_dialog_transport_" + tag + ".png"), pixel_size(window));
            close_all();
            d = open("attack", "Nachbar");
            ship_button(d, "cruiser", "all")->click();
            QVERIFY(step_until([d] { return d->send_button()->isEnabled(); }));
            FrameLoop::instance().step(10);
            QCOMPARE(save_shot(window, "fleet_dialog_attack_" + tag + ".png"), pixel_size(window));
            close_all();
        }
    }
};

// The macro supplies the entry point. The .moc include after it is needed because a class with
// Q_OBJECT is defined in this .cpp and not in a header.
ORBANEL_VIEWS_TEST_MAIN(TestFleetDialog)
#include "test_fleet_dialog.moc"
