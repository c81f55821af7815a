// The shipyard console against a canned server: the queue column and its signature, the locked
// notes, the unit sheet's stats, limits and amounts, the build order with its stamp mend, the
// melt-down, the split and grid widths and the `--einheit=` option.
#include "api.h"
#include "console_test_support.h"
#include "frame_loop.h"
#include "game_state.h"
#include "kit_button.h"
#include "kit_openers.h"
#include "node_groups.h"
#include "reflow_grid.h"
#include "shipyard_view.h"
#include "test_support.h"
#include "ui.h"
#include "user_args.h"

#include <QLabel>
#include <QLayout>
#include <QSlider>

namespace {
// Both times are offsets from the present, so the sign of the start matters: -10 with 60 is a job
// already being built, 60 with 120 one that still waits.
QJsonObject yard_job(int id, const QString& kind, const QString& key, int amount, double start_in,
                     double end_in) {
    return {{"id", id},
            {"kind", kind},
            {"item_key", key},
            {"amount", amount},
            {"started_at", iso_from_now(start_in)},
            {"finish_at", iso_from_now(end_in)}};
}
} // namespace

// The services and the notice list outlive a single test, so whatever the tests share has to be
// reset in init().
class TestShipyardView : public QObject {
    Q_OBJECT
    std::unique_ptr<ConsoleFixture> f;
    // Turns null by itself when the view is deleted, which one test does before cleanup() runs.
    QPointer<ShipyardView> view;
    Notices notices;

    void open_view() { view = f->open_view<ShipyardView>(); }
    // Categories are the catalogue's plurals, "ships" and "defenses"; jobs and modes use the
    // singular "ship" and "defense".
    QJsonObject def(const QString& category, const QString& key) {
        return GameState::instance().definition(category, key);
    }
    // Searches the sheet open at the moment of the call, so it keeps working after a sheet is
    // replaced. Null stands for two cases: no sheet is open, or it has no such child.
    template <typename T> T* in_sheet(const QString& name) {
        return view->sheet() ? view->sheet()->findChild<T*>(name) : nullptr;
    }
    QString sheet_text() { return view->sheet() ? label_texts(view->sheet()).join("|") : QString(); }

private slots:
    void initTestCase() { create_console_services(this, &notices); }
    // The options are cleared before a view exists, because an `--einheit=` left from an earlier
    // test would open a sheet unasked. Yard level 4 is the common starting point.
    void init() {
        UserArgs::set({});
        notices.clear();
        f = std::make_unique<ConsoleFixture>();
        f->set_building("shipyard", 4);
    }
    // The view goes first, since it was opened through the fixture and uses its window and server.
    // QtTest also calls this after a failed test.
    void cleanup() {
        close_console_view(view);
        f.reset();
    }

    void without_a_shipyard_the_hint_stands_and_the_queue_shows() {
        f->set_building("shipyard", 0);
        open_view();
        QCOMPARE(view->grid()->count(), 0);
        QCOMPARE(label_texts(view->hint_box()),
                 QStringList{"Ohne Raumschiffwerft lässt sich nichts bauen.\nSie braucht eine Roboterfabrik "
                             "auf Stufe 2."});
        QCOMPARE(label_texts(view->queue_box()), QStringList{"Die Werft ist frei"});
    }

    void the_queue_column_rebuilds_only_on_a_new_signature() {
        // The server lists the waiting defence job ahead of the running ship job, so finding the
        // ship first shows that the column sorts by itself.
        f->set_queue({yard_job(5, "defense", "rocket_launcher", 2, 60, 120),
                      yard_job(4, "ship", "light_fighter", 3, -10, 60)});
        open_view();
        // Ship jobs first, whatever the mode, then the note.
        QList<QLabel*> labels = view->queue_box()->findChildren<QLabel*>();
        const QString texts = label_texts(view->queue_box()).join("|");
        QVERIFY2(texts.indexOf("Leichter Jäger") < texts.indexOf("Raketenwerfer"), qPrintable(texts));
        QVERIFY(texts.contains("„⤒“ ordnet die wartenden Aufträge. Der laufende wird erst zu Ende gebaut."));
        QPointer<QLabel> kept = labels.first();
        f->set_stock(5, 5, 5);
        f->refresh();
        QVERIFY(kept); // same signature: the cards stay
        // Dropping the waiting job changes the signature. With nothing left to reorder, the note
        // has to go too.
        f->set_queue({yard_job(4, "ship", "light_fighter", 3, -10, 60)});
        f->refresh();
        QVERIFY(!kept);
        QVERIFY(!label_texts(view->queue_box()).join("|").contains("ordnet"));
    }

    void locked_unit_types_are_counted() {
        open_view();
        // Ships: cruiser (yard 5) and battleship (yard 7) wait.
        QCOMPARE(view->grid()->count(), 3);
        QVERIFY(label_texts(view->hint_box())
                    .contains("2 weitere Baupläne warten auf Freischaltung — die Voraussetzungen zeigt der "
                              "Technikbaum im Labor."));
        QVERIFY(label_texts(view->hint_box()).contains("Schiffe"));
        // Level 5 unlocks the cruiser but not the battleship at 7, so the count falls from two to
        // one and the sentence has to switch to its singular wording.
        f->set_building("shipyard", 5);
        f->refresh();
        QVERIFY(label_texts(view->hint_box())
                    .contains("1 weiterer Bauplan wartet auf Freischaltung — die Voraussetzungen zeigt der "
                              "Technikbaum im Labor."));
        view->_set_mode("defense");
        FrameLoop::instance().step(2);
        QCOMPARE(view->grid()->count(), 2);
        QVERIFY(label_texts(view->hint_box()).contains("Verteidigungsanlagen"));
    }

    void the_sheet_shows_stats_max_and_total() {
        f->set_stock(900000, 900000, 400000);
        f->set_ships("ships", "light_fighter", 12);
        open_view();
        view->_open_sheet(def("ships", "light_fighter"));
        QCOMPARE(in_sheet<QLabel>("owned")->text(), QString("vorhanden: 12"));
        QCOMPARE(in_sheet<QLabel>("stat_Bauzeit/Stück")->text(), QString("19m 12s"));
        QCOMPARE(in_sheet<QLabel>("stat_Hülle")->text(), QString("400"));
        QCOMPARE(in_sheet<QLabel>("stat_Frachtraum")->text(), UI::fmt_number(50));
        QCOMPARE(in_sheet<QLabel>("stat_Wertung")->text(), QString("+4 je Stück"));
        // Metal sets the bound: 900000 at 3000 a piece pays for 300, while 900000 crystal at 1000
        // would do for 900.
        QCOMPARE(in_sheet<KitButton>("max_button")->text(), QString("Max 300"));
        QCOMPARE(in_sheet<QSlider>("amount_slider")->maximum(), 300);
        in_sheet<QSlider>("amount_slider")->setValue(5);
        // One piece takes 19m 12s, that is 1152 s, so five take 5760 s, or 1h 36m 00s.
        QCOMPARE(in_sheet<QLabel>("total")->text(), QString("Gesamt: 1h 36m 00s Bauzeit für 5 Stück"));
        QVERIFY(in_sheet<KitButton>("build_button")->isEnabled());
        QVERIFY(in_sheet<KitButton>("melt_button")); // owned units can be melted down
        // Defences show no speed or cargo.
        view->_set_mode("defense");
        view->_open_sheet(def("defenses", "rocket_launcher"));
        QVERIFY(!in_sheet<QLabel>("stat_Frachtraum"));
        QVERIFY(!in_sheet<QLabel>("stat_Tempo"));
        QVERIFY(!in_sheet<KitButton>("melt_button"));
        // A unit without a name is headed by its key, as its tile is.
        view->_set_mode("ship");
        QJsonObject nameless = def("ships", "light_fighter");
        nameless.remove("name");
        view->_open_sheet(nameless);
        QCOMPARE(in_sheet<QLabel>("unit_name")->text(), QString("light_fighter"));
    }

    void short_stocks_and_build_limits() {
        f->set_stock(100, 0, 0);
        f->set_ships("ships", "mothership", 1);
        f->set_ships("defenses", "small_shield_dome", 2);
        open_view();
        view->_open_sheet(def("ships", "light_fighter"));
        QCOMPARE(in_sheet<KitButton>("max_button")->text(), QString("Max 0"));
        // The slider keeps a maximum of 1 even when the stock pays for nothing, so the amount
        // stays a real number of pieces. What stops the order is the disabled button.
        QCOMPARE(in_sheet<QSlider>("amount_slider")->maximum(), 1);
        QVERIFY(!in_sheet<KitButton>("build_button")->isEnabled());

        view->_open_sheet(def("ships", "mothership"));
        QCOMPARE(in_sheet<QLabel>("limit")->text(), QString("Baulimit: 1 je Planet — 1/1 gebaut"));
        QCOMPARE(in_sheet<QLabel>("limit")->palette().color(QPalette::WindowText), UI::WARN);
        // At the build limit the button is absent, not merely disabled as it is with a short
        // stock.
        QVERIFY(!in_sheet<KitButton>("build_button"));
        QVERIFY(!in_sheet<KitButton>("melt_button"));

        f->set_stock(1e7, 1e7, 1e7);
        f->refresh();
        view->_set_mode("defense");
        view->_open_sheet(def("defenses", "small_shield_dome"));
        QCOMPARE(in_sheet<QSlider>("amount_slider")->maximum(), 3);
        // The label counts what the stock pays for, 1000, but with two domes already standing the
        // slider ends at 3. A click therefore has to land on 3.
        QCOMPARE(in_sheet<KitButton>("max_button")->text(), QString("Max 1000"));
        in_sheet<KitButton>("max_button")->click();
        QCOMPARE(in_sheet<QLabel>("amount")->text(), QString("3"));
    }

    void remembered_amounts_come_back_clamped() {
        f->set_stock(30000, 10000, 0); // ten light fighters
        open_view();
        view->_open_sheet(def("ships", "light_fighter"));
        in_sheet<QSlider>("amount_slider")->setValue(8);
        QCOMPARE(view->amount("light_fighter"), 8);
        delete view->sheet();
        view->_open_sheet(def("ships", "light_fighter"));
        QCOMPARE(in_sheet<QLabel>("amount")->text(), QString("8"));
        // 15000 metal at 3000 and 5000 crystal at 1000 both pay for five, so the remembered 8 is
        // cut to 5 on opening.
        f->set_stock(15000, 5000, 0);
        f->refresh();
        view->_open_sheet(def("ships", "light_fighter"));
        QCOMPARE(in_sheet<QLabel>("amount")->text(), QString("5"));
    }

    void the_sheet_follows_the_yard_stamp() {
        f->set_stock(900000, 900000, 400000);
        f->set_ships("ships", "light_fighter", 12);
        open_view();
        view->_open_sheet(def("ships", "light_fighter"));
        in_sheet<QSlider>("amount_slider")->setValue(7);
        // Tells the same sheet from a new one. Once the old sheet is deleted data() gives null,
        // and the later inequality then also demands an open sheet.
        QPointer<BottomSheet> first = view->sheet();
        f->set_stock(800000, 900000, 400000);
        f->refresh(); // stocks only: untouched
        QCOMPARE(view->sheet(), first.data());
        // A new job changes the yard stamp, so the sheet is replaced. The count stays at 12 until
        // ships are finished, and the chosen 7 has to survive the exchange.
        f->set_queue({yard_job(9, "ship", "light_fighter", 5, -1, 600)});
        f->refresh();
        QVERIFY(view->sheet() != first.data());
        QCOMPARE(in_sheet<QLabel>("owned")->text(), QString("vorhanden: 12"));
        QCOMPARE(in_sheet<QLabel>("amount")->text(), QString("7"));
        // The finished job leaves the queue and its five ships join the twelve, which makes 17.
        f->set_queue({});
        f->set_ships("ships", "light_fighter", 17);
        f->refresh();
        QCOMPARE(in_sheet<QLabel>("owned")->text(), QString("vorhanden: 17"));
    }

    void an_order_with_an_unchanged_stamp_still_ends_with_a_live_sheet() {
        // A one-second unit already done by the refresh: the yard stamp reads "0" before and after.
        f->set_stock(900000, 900000, 400000);
        bool refuse = false;
        // The handler reads `refuse` by reference at each call, so flipping it later changes the
        // answer. Success adds the ship at once and leaves the queue empty, like a unit done
        // before the refresh.
        f->server->on("POST /api/shipyard", [&](const QJsonValue&) {
            if (refuse) return RequestResult::failure("Nicht genug Rohstoffe", 400);
            f->set_ships("ships", "light_fighter", 1);
            return RequestResult::success(QJsonObject{{"ok", true}});
        });
        open_view();
        view->_open_sheet(def("ships", "light_fighter"));
        QPointer<KitButton> build = in_sheet<KitButton>("build_button");
        build->click();
        QVERIFY(FrameLoop::instance().step_until([&] { return notices.size() == 1; }, 60));
        QCOMPARE(notices.last().first, QString("1 × Leichter Jäger in Auftrag"));
        // The sheet may be missing on some of these steps, hence the null check before reading.
        // The result is not tested here; the checks below decide.
        FrameLoop::instance().step_until(
            [&] { return in_sheet<QLabel>("owned") && in_sheet<QLabel>("owned")->text() == "vorhanden: 1"; },
            120);
        QVERIFY(view->sheet()); // the keep setting of the shipyard is on by default
        QCOMPARE(in_sheet<QLabel>("owned")->text(), QString("vorhanden: 1"));
        QVERIFY(in_sheet<KitButton>("build_button")->isEnabled());

        // A refused order enables the button again and keeps the sheet.
        refuse = true;
        build = in_sheet<KitButton>("build_button");
        build->click();
        QVERIFY(FrameLoop::instance().step_until([&] { return notices.size() == 2; }, 60));
        QCOMPARE(notices.last().second, UI::DANGER);
        // A pointer that is still set shows that this very button survived, so the sheet was not
        // rebuilt after the refusal.
        QVERIFY(build && build->isEnabled());
    }

    void a_reply_after_the_view_is_gone_is_dropped() {
        f->set_stock(900000, 900000, 400000);
        f->server->on("POST /api/shipyard", RequestResult::success(QJsonObject{{"ok", true}}));
        open_view();
        view->_open_sheet(def("ships", "light_fighter"));
        QStringList ids;
        for (QObject* o : NodeGroups::members("coach_anchor"))
            ids.append(o->property("coach_id").toString());
        QVERIFY(ids.contains("unit:light_fighter"));
        QVERIFY(ids.contains("buildunit:light_fighter"));
        // The delay leaves the reply outstanding when the view is deleted, and the steps
        // afterwards give it time to come in. The one overview request counted below precedes the
        // order.
        f->server->delay = 0.5;
        in_sheet<KitButton>("build_button")->click();
        delete view.data();
        FrameLoop::instance().step(60);
        QVERIFY(notices.isEmpty());
        QCOMPARE(f->server->count("GET /api/overview"), 1); // no refresh after the order
    }

    void melting_down_takes_two_taps_and_closes_the_sheet() {
        f->set_ships("ships", "light_fighter", 4);
        f->server->on("POST /api/recycle",
                      RequestResult::success(QJsonObject{{"ok", true}, {"metal", 2100}, {"crystal", 700}}));
        open_view();
        view->_open_sheet(def("ships", "light_fighter"));
        in_sheet<QSlider>("melt_slider")->setValue(3);
        QCOMPARE(in_sheet<QLabel>("melt_count")->text(), QString("3"));
        KitButton* melt = in_sheet<KitButton>("melt_button");
        // The first tap only arms the button: the text changes and nothing is sent. The second
        // sends the order and disables the button at once, so a further tap cannot repeat it.
        melt->click();
        QCOMPARE(melt->text(), QString("Sicher? Nochmal tippen"));
        QCOMPARE(f->server->count("POST /api/recycle"), 0);
        melt->click();
        QVERIFY(!melt->isEnabled());
        QVERIFY(FrameLoop::instance().step_until([&] { return !notices.isEmpty(); }, 60));
        // The amounts are those of the reply, not worked out by the view; deuterium is absent from
        // it and reads 0.
        QCOMPARE(notices.last().first,
                 QString("Eingeschmolzen — zurück: %1 Me, 700 Kr, 0 De").arg(UI::fmt_number(2100)));
        QJsonObject body;
        for (const CannedCall& c : f->server->calls)
            if (c.path == "/api/recycle") body = c.body.toObject();
        QCOMPARE(body["amount"].toInt(), 3);
        QCOMPARE(body["kind"].toString(), QString("ship"));
        FrameLoop::instance().step(3);
        QVERIFY(!view->sheet());
    }

    void split_follows_the_window_and_the_grid_its_width() {
        open_view();
        QVERIFY(!view->beside());
        QVERIFY(view->queue_box()->mapTo(view, QPoint()).y() < view->grid()->mapTo(view, QPoint()).y());
        f->window->resize(1280, 800);
        FrameLoop::instance().step(3);
        const double unit = UI::instance().unit_points();
        QCOMPARE(view->beside(), shipyard_rules::split_beside(view->split_box()->width() / unit));
        // Pins the result itself: the comparison above would also hold if rule and view both said
        // no.
        QVERIFY(view->beside());
        QVERIFY(view->queue_box()->mapTo(view, QPoint()).x() > view->grid()->mapTo(view, QPoint()).x());
        // A grid on its own, sized in canvas units.
        ReflowGrid grid(2, shipyard_rules::grid_columns);
        for (int i = 0; i < 5; ++i)
            grid.add(new QWidget);
        // The widths sit on the edge of a step: 959 units still give three columns and 960 give
        // four.
        for (const auto& [w, columns] : {std::pair{959, 3}, {960, 4}, {479, 2}}) {
            // Rounded up, because cutting 960 units down to a whole number could end just short of
            // the step and yield three columns.
            grid.resize(int(std::ceil(w * unit)), 300);
            QCoreApplication::sendPostedEvents();
            grid.show();
            FrameLoop::instance().step(1);
            QCOMPARE(grid.columns(), columns);
        }
    }

    void a_defence_key_switches_the_mode_before_the_sheet() {
        UserArgs::set({"--einheit=rocket_launcher"});
        bool model_asked_for_defense = false;
        // The hook outlives this test and captures a local by reference, so it must be cleared
        // before returning. That happens ahead of the checks, since a failing one leaves the
        // function at once.
        kit_openers().model_stage = [&](const QString& key, const QString& kind, bool, bool) -> QWidget* {
            model_asked_for_defense = key == "rocket_launcher" && kind == "defense";
            return nullptr; // no model: the flat picture stands
        };
        open_view();
        FrameLoop::instance().step(125);
        kit_openers().model_stage = nullptr;
        QCOMPARE(view->mode(), QString("defense"));
        QVERIFY(view->sheet());
        QVERIFY(model_asked_for_defense);
        QVERIFY(sheet_text().contains("Raketenwerfer"));
    }

    // The file names carry the window size, and the first two rely on the fixture's window
    // starting at 390x844. The comparisons cover the picture size, not the content.
    void shots() {
        f->set_stock(900000, 900000, 400000);
        f->set_ships("ships", "light_fighter", 12);
        f->set_queue({yard_job(4, "ship", "light_fighter", 3, -10, 60),
                      yard_job(5, "defense", "rocket_launcher", 2, 60, 120)});
        open_view();
        QCOMPARE(save_shot(f->window, "shipyard_console_390x844.png"), pixel_size(f->window));
        view->_open_sheet(def("ships", "light_fighter"));
        FrameLoop::instance().step(40);
        QCOMPARE(save_shot(f->window, "shipyard_sheet_390x844.png"), pixel_size(f->window));
        // Removed before resizing so that the wide console is taken without a sheet over it.
        delete view->sheet();
        f->window->resize(1280, 800);
        FrameLoop::instance().step(10);
        QCOMPARE(save_shot(f->window, "shipyard_console_1280x800.png"), pixel_size(f->window));
        view->_open_sheet(def("ships", "light_fighter"));
        FrameLoop::instance().step(40);
        QCOMPARE(save_shot(f->window, "shipyard_sheet_1280x800.png"), pixel_size(f->window));
    }
};

ORBANEL_VIEWS_TEST_MAIN(TestShipyardView)
#include "test_shipyard_view.moc"
