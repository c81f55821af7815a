// The fleets console against a canned server: fleet cards in every state, the countdown that
// turns to the way home, the recall and its failure, incoming attacks and spy probes with their
// buttons, stationed power with research, the rescue flight, and screenshots.
#include "api.h"
#include "fleet_dialog_holder.h"
#include "fleet_view.h"
#include "frame_loop.h"
#include "galaxy_test_support.h"
#include "game_state.h"
#include "json_read.h"
#include "kit_button.h"
#include "kit_label.h"
#include "test_support.h"
#include "ui.h"
#include "view_contract.h"
#include "view_registry.h"
#include "wall_clock.h"

#include <QJsonArray>
#include <QSignalSpy>

namespace {
QJsonObject at(int system, int position) {
    return {{"galaxy", 1}, {"system", system}, {"position", position}};
}
// Stands in for the send-fleet dialog and keeps the preset it was opened with.
class PresetDialog : public FleetDialogView {
public:
    // Stores its own copy, so a test can read the preset after the click that opened the dialog
    // has long returned.
    void set_preset(const FleetDialogPreset& p) override { preset = p; }
    FleetDialogPreset preset;
};
} // namespace

class TestFleetView : public QObject {
    Q_OBJECT
    QWidget* window = nullptr;
    // Made anew for each test, so canned answers and recorded calls do not carry over.
    std::unique_ptr<CannedServer> server;
    // Turns null by itself when the view is deleted, so cleanup can delete it again after a test
    // that already did.
    QPointer<FleetView> view;

    // Searches afresh on each call. Tests that wait for changed state ask again instead of keeping
    // a card pointer, since the old card may be gone.
    QList<QWidget*> cards(const QString& name) const { return view->box()->findChildren<QWidget*>(name); }
    // The view takes its size from the window, so a test that needs another width must resize the
    // window first. The two frames let it settle before widgets are looked up.
    void open_view() {
        view = ViewRegistry::create<FleetView>("scripts/views/fleet_view");
        QVERIFY(view);
        view->setParent(window);
        view->setGeometry(window->rect());
        view->show();
        FrameLoop::instance().step(2);
    }
    void close_dialogs() {
        // The search returns a finished list, so deleting holders inside the loop does not disturb
        // the iteration.
        for (FleetDialogHolder* h : window->findChildren<FleetDialogHolder*>())
            delete h;
    }

private slots:
    void initTestCase() {
        create_services();
        // Small figures that the expected values rest on: a fighter has attack 50 and capacity 50,
        // a small cargo ship holds 5000 at speed 5000. The launcher has no speed, so it cannot
        // fly, and its rapid fire of 1e12 is too large for an int.
        Api::instance().gamedata = {
            {"ships", QJsonArray{QJsonObject{{"key", "light_fighter"}, {"name", "Leichter Jäger"}, {"attack", 50},
                                             {"speed", 12500}, {"capacity", 50}},
                                 QJsonObject{{"key", "small_cargo"}, {"name", "Kleiner Transporter"}, {"attack", 5},
                                             {"capacity", 5000}, {"speed", 5000}},
                                 QJsonObject{{"key", "espionage_probe"}, {"name", "Spionagesonde"}}}},
            {"defenses", QJsonArray{QJsonObject{{"key", "rocket_launcher"}, {"name", "Raketenwerfer"}, {"attack", 80},
                                                 {"rapid_fire", QJsonObject{{"small_cargo", 1e12}}}}}},
            {"universe", QJsonObject{{"systems", 400}, {"positions", 15}}}};
        window = make_window({390, 844});
        ViewRegistry::add(FleetDialogHolder::DIALOG_CLASS, [] { return new PresetDialog; });
    }
    void init() {
        // The clock stands at NOW before any view opens; all times in the tests are offsets from
        // it, which makes the countdown texts exact.
        WallClock::set(NOW);
        server = std::make_unique<CannedServer>();
        // GameState is one object shared by all tests, so whatever the previous one left in these
        // lists has to be cleared here.
        GameState& s = GameState::instance();
        s.research = {};
        s.incoming = {};
        s.fleets = {};
        // Exactly one planet: the rescue test relies on there being no other to fly to at first.
        s.planets = {QJsonObject{{"id", 7}, {"name", "Kepler"}, {"galaxy", 1}, {"system", 23}, {"position", 4}}};
        s.apply_planet({{"id", 7}, {"galaxy", 1}, {"system", 23}, {"position", 4},
                        {"ships", QJsonObject{{"light_fighter", 12}}}});
    }
    void cleanup() {
        // The view goes before the server it may still be using, and deleting a null pointer is
        // harmless if the test has removed it already.
        delete view.data();
        close_dialogs();
        server.reset();
        WallClock::reset();
    }

    // Qt Test calls this before the slot of the same name without the ending, then runs that slot
    // once for each row, with init and cleanup around each.
    void fleet_cards_show_every_state_data() {
        QTest::addColumn<QJsonObject>("fleet");
        QTest::addColumn<QString>("mission");
        QTest::addColumn<QString>("countdown");
        QTest::addColumn<bool>("recall");
        QTest::addColumn<bool>("home_line");
        // Arrival lies 90 s ahead and return 200 s, which read as 1m 30s and 3m 20s, so the text
        // tells which of the two times the card counts to.
        const QJsonObject base{{"id", 3}, {"origin", at(23, 4)}, {"target", at(40, 9)},
                               {"ships", QJsonObject{{"light_fighter", 4}}},
                               {"arrive_at", iso(NOW + 90)}, {"return_at", iso(NOW + 200)}};
        QJsonObject outbound = base;
        outbound["mission"] = "attack";
        outbound["state"] = "outbound";
        QJsonObject holding = base;
        holding["mission"] = "explore";
        holding["state"] = "holding";
        // Arrival is already past, so a holding fleet counts to its return.
        holding["arrive_at"] = iso(NOW - 30);
        QJsonObject returning = base;
        returning["mission"] = "transport";
        returning["state"] = "returning";
        // Carries no state at all and is still shown as on its way out, with a recall button.
        QJsonObject trade = base;
        trade["mission"] = "trade";
        QTest::newRow("outbound") << outbound << "Angriff" << "Ankunft in 1m 30s" << true << false;
        QTest::newRow("holding") << holding << "Sondenflug" << "Rückkehr in 3m 20s" << true << false;
        // The arrival time is still ahead in this row, yet the card counts to the return: the
        // state decides, not the times alone.
        QTest::newRow("returning") << returning << "Transport" << "Rückkehr in 3m 20s" << false << true;
        QTest::newRow("trade") << trade << "Handelslieferung" << "Ankunft in 1m 30s" << true << false;
    }
    void fleet_cards_show_every_state() {
        QFETCH(QJsonObject, fleet);
        QFETCH(QString, mission);
        QFETCH(QString, countdown);
        QFETCH(bool, recall);
        QFETCH(bool, home_line);
        GameState::instance().fleets = {fleet};
        open_view();
        // Checked before the first card is taken, as asking an empty list for its first entry is
        // not allowed.
        QCOMPARE(cards("fleet_card").size(), 1);
        QWidget* card = cards("fleet_card").first();
        QCOMPARE(card->findChild<KitLabel*>("mission")->text(), mission);
        QCOMPARE(card->findChild<KitLabel*>("countdown")->text(), countdown);
        QCOMPARE(card->findChild<KitButton*>("recall") != nullptr, recall);
        // On a list of strings this matches whole entries, so the words must be a text of their
        // own and not part of a longer one.
        QCOMPARE(kit_texts(card).contains("Rückflug nach"), home_line);
        QVERIFY(kit_texts(card).contains("4 × Leichter Jäger"));
    }

    void a_trade_card_target_opens_the_dialog_with_its_mission() {
        GameState::instance().fleets = {QJsonObject{{"id", 1}, {"mission", "trade"}, {"origin", at(23, 4)},
                                                    {"target", at(40, 9)}, {"arrive_at", iso(NOW + 60)}}};
        open_view();
        cards("fleet_card").first()->findChild<KitButton*>("target_button")->click();
        FrameLoop::instance().step(2);
        auto* dialog = window->findChild<PresetDialog*>();
        QVERIFY(dialog);
        // Trade is kept as the mission although the dialog's own mission list does not offer it.
        QCOMPARE(dialog->preset.preset_mission, QString("trade"));
    }

    void the_countdown_turns_to_the_way_home_without_a_state_update() {
        GameState::instance().fleets = {QJsonObject{{"id", 1}, {"mission", "attack"}, {"arrive_at", iso(NOW + 2)},
                                                    {"return_at", iso(NOW + 100)}}};
        open_view();
        // The same label is read before and after the arrival, so the view has to update it in
        // place; a rebuilt card would leave this pointer dangling.
        KitLabel* countdown = cards("fleet_card").first()->findChild<KitLabel*>("countdown");
        QCOMPARE(countdown->text(), QString("Ankunft in 2s"));
        // Jumps past the arrival at NOW + 2 without any signal from the state. The return is then
        // 100 - 3 = 97 s away, and the 0.67 s of stepped frames bring it to 96.33, shown as 1m
        // 36s.
        WallClock::set(NOW + 3);
        FrameLoop::instance().step(40); // the clock runs on with frame time: 0.67 s
        QCOMPARE(countdown->text(), QString("Rückkehr in 1m 36s"));
    }

    void recall_reports_and_refreshes() {
        GameState& gs = GameState::instance();
        gs.fleets = {QJsonObject{{"id", 31}, {"mission", "attack"}, {"arrive_at", iso(NOW + 60)}}};
        // Both answers are registered before the click, since the recall is followed by a refresh
        // of the overview without further action by the test.
        server->on("POST /api/fleet/recall", RequestResult::success(QJsonObject{{"ok", true}}));
        QJsonObject returning{{"id", 31}, {"mission", "attack"}, {"state", "returning"}, {"return_at", iso(NOW + 60)}};
        server->on("GET /api/overview",
                   RequestResult::success(QJsonObject{{"planet", gs.planet}, {"planets", gs.planets},
                                                      {"fleets", QJsonArray{returning}}}));
        open_view();
        // Set up after opening and before the click, so the first notice recorded is the one the
        // recall causes.
        QSignalSpy notices(&gs, &GameState::notice);
        cards("fleet_card").first()->findChild<KitButton*>("recall")->click();
        QVERIFY(FrameLoop::instance().step_until([&] { return server->count("GET /api/overview") == 1; }, 600));
        // The recall must be the first request of all; the overview follows only once it has
        // succeeded.
        QCOMPARE(server->calls.first().body["fleet_id"].toInt(), 31);
        QCOMPARE(notices.first().at(0).toString(), QString("Flotte kehrt um"));
        QCOMPARE(notices.first().at(1).value<QColor>(), UiColors::ACCENT);
        // A counted request does not mean its answer has been applied, so a second wait looks for
        // the redrawn card. The check for an empty list comes first because the cards may be
        // missing while they are rebuilt.
        QVERIFY(FrameLoop::instance().step_until(
            [&] { return !cards("fleet_card").isEmpty() && !cards("fleet_card").first()->findChild<KitButton*>("recall"); },
            600));
    }

    void a_refused_recall_shows_the_error_and_keeps_the_list() {
        GameState& gs = GameState::instance();
        gs.fleets = {QJsonObject{{"id", 31}, {"mission", "attack"}, {"arrive_at", iso(NOW + 60)}}};
        // The text of the refusal is what the player is meant to see, so it is compared word for
        // word below.
        server->on("POST /api/fleet/recall", RequestResult{false, 409, {}, "Flotte ist schon angekommen"});
        open_view();
        QSignalSpy notices(&gs, &GameState::notice);
        cards("fleet_card").first()->findChild<KitButton*>("recall")->click();
        QVERIFY(FrameLoop::instance().step_until([&] { return notices.size() == 1; }, 600));
        QCOMPARE(notices.first().at(0).toString(), QString("Flotte ist schon angekommen"));
        QCOMPARE(notices.first().at(1).value<QColor>(), UiColors::DANGER);
        // A refusal changes nothing on the server, so the view must not ask for the state again.
        QCOMPARE(server->count("GET /api/overview"), 0);
        // The button stays, so the player can try once more.
        QVERIFY(cards("fleet_card").first()->findChild<KitButton*>("recall"));
    }

    void incoming_attacks_and_probes() {
        GameState& gs = GameState::instance();
        // Works on a copy and hands it back through apply_planet, which keeps the id, place and
        // ships set in init.
        QJsonObject planet = gs.planet;
        planet["buildings"] = QJsonObject{{"trade_office", 3}};
        gs.apply_planet(planet);
        // The attack card is expected first although the probe arrives sooner, so the indexes
        // below would break if cards were sorted by arrival. The attack gives only a total, the
        // probe its exact ship, which leads to the two different texts.
        gs.incoming = {QJsonObject{{"mission", "attack"}, {"origin", at(50, 2)}, {"arrive_at", iso(NOW + 30)},
                                   {"ships", QJsonObject{{"total", 42}}}},
                       QJsonObject{{"mission", "spy"}, {"origin", at(51, 3)}, {"arrive_at", iso(NOW + 10)},
                                   {"ships", QJsonObject{{"espionage_probe", 1}}}}};
        open_view();
        const QList<QWidget*> incoming = cards("incoming_card");
        QCOMPARE(incoming.size(), 2);
        const QStringList attack = kit_texts(incoming[0]), spy = kit_texts(incoming[1]);
        QVERIFY(attack.contains("Angriff aus"));
        QVERIFY(attack.contains("Einschlag in 30s"));
        QVERIFY(attack.contains("Etwa 42 Schiffe · Zusammensetzung verborgen"));
        // The protected amount comes from the trade office level set above: level 3 gives 30.0k of
        // each raw material.
        QVERIFY(attack.contains("Kontor Stufe 3 schützt 30.0k je Rohstoff vor Plünderung"));
        QVERIFY(spy.contains("Spionagesonde aus"));
        QVERIFY(spy.contains("Aufklärung in 10s"));
        QVERIFY(spy.contains("1× Spionagesonde"));
        QVERIFY(spy.contains("Unbewaffnet — die Sonde späht nur."));
        // Joined into one string, so the word is found even inside a longer text; searching the
        // list would only find it as a whole entry.
        QVERIFY(!spy.join('|').contains("Kontor"));
        QVERIFY(!incoming[1]->findChild<KitButton*>("Verteidigung"));
        // The view does not switch tabs itself but asks for it by signal, and the argument names
        // the tab wanted.
        QSignalSpy tabs(view.data(), &GameView::request_tab);
        incoming[0]->findChild<KitButton*>("Verteidigung")->click();
        QCOMPARE(tabs.size(), 1);
        QCOMPARE(tabs.first().at(0).toString(), QString("shipyard"));
    }

    void the_rescue_flies_to_the_first_other_planet_or_opens_the_target_sheet() {
        GameState& gs = GameState::instance();
        gs.incoming = {QJsonObject{{"mission", "attack"}, {"origin", at(50, 2)}, {"arrive_at", iso(NOW + 30)}}};
        open_view();
        // With the home planet as the only one, there is no refuge to propose, so the player gets
        // the target sheet instead of a dialog.
        cards("incoming_card").first()->findChild<KitButton*>("Flotte retten")->click();
        FrameLoop::instance().step(2);
        QVERIFY(view->sheet());
        QVERIFY(view->sheet()->findChild<QWidget*>("target_sheet"));
        QVERIFY(!window->findChild<PresetDialog*>());
        // Clears the sheet of the first half, so the second click starts from the plain view.
        delete view->sheet();

        // Added while the view is open and without a state signal, so the button has to read the
        // planets when it is clicked, not when its card was built.
        gs.planets.append(QJsonObject{{"id", 9}, {"name", "Vega"}, {"galaxy", 2}, {"system", 61}, {"position", 2}});
        gs.planets.append(QJsonObject{{"id", 11}, {"name", "Rigel"}, {"galaxy", 1}, {"system", 70}, {"position", 5}});
        cards("incoming_card").first()->findChild<KitButton*>("Flotte retten")->click();
        FrameLoop::instance().step(2);
        auto* dialog = window->findChild<PresetDialog*>();
        QVERIFY(dialog);
        QCOMPARE(dialog->preset.preset_mission, QString("transport"));
        // Vega wins although Rigel lies in the home galaxy: the first other planet in the list
        // counts, not the nearest.
        QCOMPARE(dialog->preset.target, (QJsonObject{{"galaxy", 2}, {"system", 61}, {"position", 2}}));
    }

    void stationed_power_follows_research() {
        GameState& gs = GameState::instance();
        QJsonObject planet = gs.planet;
        // An entry with count 0 has to be treated like no entry, so the block shows its empty
        // text.
        planet["defenses"] = QJsonObject{{"rocket_launcher", 0}};
        gs.apply_planet(planet);
        open_view();
        QWidget* ships = view->box()->findChild<QWidget*>("stationed_ships");
        QCOMPARE(ships->findChild<KitLabel*>("value_Schiffe")->text(), QString("12"));
        // 12 fighters at 50 make 600. Power and hold agree only because a fighter has 50 of each.
        QCOMPARE(ships->findChild<KitLabel*>("value_Kampfkraft")->text(), QString("600"));
        QCOMPARE(ships->findChild<KitLabel*>("value_Frachtraum")->text(), QString("600"));
        QCOMPARE(ships->findChild<KitLabel*>("group_heading")->text(), QString("Kampfverbände"));
        QVERIFY(kit_texts(view->box()->findChild<QWidget*>("stationed_defenses"))
                    .contains("Keine Schiffe im Orbit."));
        // Ten levels in each of the three techs double the power from 600 to 1200. The research is
        // assigned directly, so the signal that makes the view redraw has to be sent by hand.
        gs.research = {{"weapons_tech", 10}, {"shielding_tech", 10}, {"armour_tech", 10}};
        emit gs.state_updated();
        // Looked up again after the signal, as the redraw may have replaced the block.
        ships = view->box()->findChild<QWidget*>("stationed_ships");
        QCOMPARE(ships->findChild<KitLabel*>("value_Kampfkraft")->text(), QString("1200"));
    }

    void a_count_beyond_any_fleet_is_held_to_the_largest() {
        GameState& gs = GameState::instance();
        QJsonObject planet = gs.planet;
        // 9e15 is below 2^53, about 9.007e15, and so an exact whole number in a double; it passes
        // as a count and is then cut to the maximum.
        planet["ships"] = QJsonObject{{"light_fighter", 9e15}, {"cruiser", 1e308}};
        gs.apply_planet(planet);
        open_view();
        auto* count = view->box()->findChild<QWidget*>("stationed_ships")->findChild<KitLabel*>("value_Schiffe");
        QVERIFY(count);
        QCOMPARE(count->text(), QString::number(COUNT_MAX)); // 1e308 is no whole number: no cruisers
    }

    void the_fleet_details_show_the_hold() {
        GameState::instance().fleets = {QJsonObject{{"id", 1}, {"mission", "transport"},
                                                    {"ships", QJsonObject{{"small_cargo", 1}}},
                                                    {"cargo", QJsonObject{{"metal", 4000}, {"crystal", 750}}},
                                                    {"arrive_at", iso(NOW + 60)}}};
        open_view();
        view->_open_fleet_details(GameState::instance().fleets.first().toObject());
        FrameLoop::instance().step(2);
        QVERIFY(view->sheet());
        auto* fill = view->sheet()->findChild<KitLabel*>("value_Kapazität");
        // 4000 metal and 750 crystal make 4750, with the absent deuterium counting as 0; 4750 of
        // 5000 is 95 %.
        QCOMPARE(fill->text(), QString("4750 / 5000 (95 %)"));
        QCOMPARE(view->sheet()->findChild<KitLabel*>("value_Tempo (langsamstes Schiff)")->text(), QString("5000"));
    }

    void the_target_sheet_starts_at_the_current_system() {
        open_view();
        view->findChild<KitButton*>("new_fleet")->click();
        FrameLoop::instance().step(2);
        // A guarded pointer, because the sheet deletes itself when the dialog is composed and the
        // check below needs to see that.
        QPointer<BottomSheet> sheet = view->sheet();
        QVERIFY(sheet && sheet->findChild<QWidget*>("target_sheet"));
        QVERIFY(kit_texts(sheet).contains("Ziel wählen [X : Y : Planet]"));
        sheet->findChild<KitButton*>("compose")->click();
        FrameLoop::instance().step(2);
        QVERIFY(sheet.isNull());
        auto* dialog = window->findChild<PresetDialog*>();
        QVERIFY(dialog);
        QCOMPARE(dialog->preset.preset_mission, QString("attack"));
        // Galaxy and system come from the current planet, but the position starts at 1 and not at
        // the planet's own 4.
        QCOMPARE(dialog->preset.target, at(23, 1));
    }

    void unit_cards_open_for_known_units_and_fly_only_with_speed() {
        open_view();
        // Looks through all sheets under the window and keeps those that hold a unit card, so an
        // open target sheet is not counted.
        const auto unit_cards = [this] {
            QList<QWidget*> out;
            for (BottomSheet* s : window->findChildren<BottomSheet*>())
                if (QWidget* card = s->findChild<QWidget*>("unit_card")) out << card;
            return out;
        };
        // A key missing from the game data opens nothing, rather than an empty card.
        view->_open_unit_card("unknown_ship", true, 3);
        FrameLoop::instance().step(2);
        QCOMPARE(unit_cards().size(), 0);
        view->_open_unit_card("rocket_launcher", false, 4);
        FrameLoop::instance().step(2);
        QCOMPARE(unit_cards().size(), 1);
        // The launcher has no speed in the game data, so no fly button may appear anywhere in the
        // window.
        QVERIFY(!window->findChild<KitButton*>("fly"));
        // A rapid-fire figure beyond an int shows whole.
        QVERIFY(kit_texts(unit_cards().first()).contains("Schnellfeuer gegen Kleiner Transporter ×1000000000000"));
        // The old sheet must go first, or the lookups below could find its card instead of the
        // fighter's.
        delete window->findChild<BottomSheet*>();
        FrameLoop::instance().step(2);

        view->_open_unit_card("light_fighter", true, 12);
        FrameLoop::instance().step(2);
        QCOMPARE(unit_cards().size(), 1);
        QVERIFY(kit_texts(unit_cards().first()).contains("•  Begleitschutz für Frachter"));
        // The power is that of a single fighter, 50, although 12 were passed in.
        QCOMPARE(unit_cards().first()->findChild<KitLabel*>("value_Kampfkraft")->text(), QString("50"));
        QCOMPARE(window->findChild<KitButton*>("fly")->sound(), QString("ui_confirm"));
        window->findChild<KitButton*>("fly")->click();
        FrameLoop::instance().step(2);
        // Flying closes the unit card and goes on to the target sheet, so the two are not open
        // together.
        QCOMPARE(unit_cards().size(), 0);
        QVERIFY(view->sheet() && view->sheet()->findChild<QWidget*>("target_sheet"));
    }

    void unit_values_stand_in_two_columns_on_a_wide_window() {
        // Has to come before opening, since the view copies the window's size at that moment.
        window->resize(1280, 800);
        open_view();
        view->_open_unit_card("light_fighter", true, 12);
        FrameLoop::instance().step(3);
        QWidget* card = window->findChild<BottomSheet*>()->findChild<QWidget*>("unit_card");
        QVERIFY(card);
        // Angriff, Schild / Hülle, Kampfkraft / Tempo, Frachtraum: row by row, two to a row.
        const auto cell_at = [card](const QString& caption) {
            // The named label sits inside a cell, so its parent is measured, and in the card's
            // coordinates, which makes cells from different rows comparable.
            const QWidget* cell = card->findChild<KitLabel*>("value_" + caption)->parentWidget();
            return cell->mapTo(card, QPoint(0, 0));
        };
        // Equal y means the same row and equal x the same column. With two to a row, the third
        // value drops below the first and the fifth stands under both.
        QCOMPARE(cell_at("Schild").y(), cell_at("Angriff").y());
        QVERIFY(cell_at("Schild").x() > cell_at("Angriff").x());
        QVERIFY(cell_at("Hülle").y() > cell_at("Angriff").y());
        QCOMPARE(cell_at("Hülle").x(), cell_at("Angriff").x());
        QCOMPARE(cell_at("Tempo").x(), cell_at("Angriff").x());
        QCOMPARE(cell_at("Frachtraum").x(), cell_at("Schild").x());
        delete window->findChild<BottomSheet*>();
        // The window is shared by all tests, so the narrow size is put back for those that follow.
        window->resize(390, 844);
    }

    void screenshots() {
        GameState& gs = GameState::instance();
        gs.incoming = {QJsonObject{{"mission", "attack"}, {"origin", at(50, 2)}, {"arrive_at", iso(NOW + 300)},
                                   {"ships", QJsonObject{{"light_fighter", 30}}}}};
        // One fleet on its way out and one coming home, so each picture shows both kinds of card
        // next to the incoming attack.
        gs.fleets = {QJsonObject{{"id", 1}, {"mission", "attack"}, {"origin", at(23, 4)}, {"target", at(40, 9)},
                                 {"ships", QJsonObject{{"light_fighter", 4}}}, {"arrive_at", iso(NOW + 90)},
                                 {"return_at", iso(NOW + 200)}},
                     QJsonObject{{"id", 2}, {"mission", "transport"}, {"state", "returning"}, {"origin", at(23, 4)},
                                 {"target", at(30, 1)}, {"cargo", QJsonObject{{"metal", 1200}}},
                                 {"return_at", iso(NOW + 500)}}};
        for (const QSize size : {QSize(390, 844), QSize(1280, 800)}) {
            window->resize(size);
            open_view();
            FrameLoop::instance().step(5);
            // The size goes into the file name, so the second picture does not overwrite the
            // first.
            const QString tag = QString("%1x%2").arg(size.width()).arg(size.height());
            QCOMPARE(save_shot(window, "fleet_view_" + tag + ".png"), pixel_size(window));
            // Each size needs a fresh view; without this the old one would stay in the window
            // beneath the next.
            delete view.data();
        }
    }
};

ORBANEL_VIEWS_TEST_MAIN(TestFleetView)
#include "test_fleet_view.moc"
