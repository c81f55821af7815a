// The send-fleet dialog's rules as tables: the fleet order, typed targets, ship steps, cargo
// limits, the send button's state before and after a preview, and the outlook texts.
#include "fleet_dialog_rules.h"
#include "test_support.h"
#include "ui_colors.h"

#include <QJsonArray>

namespace rules = fleet_dialog_rules;
using rules::Form;
using rules::SendState;

// Feeds tables of small cases to the rule functions behind the dialog and compares their results,
// with no window or server involved. Most slots fill a Form or pass plain numbers, call one rule
// and check the value that comes back. The rules meet in the middle of the dialog's life: local
// stops judge a form before a request, the request body carries it out, and the judgement weighs
// the answer's fuel and hold against the stocks. A failed check leaves its slot at once, so later
// rows of that table do not run.
class TestFleetDialogRules : public QObject {
    Q_OBJECT
private slots:
    // Every row fills cargo, save time and speed alike, so a key or amount missing from the body
    // is due to the mission and the ships, not to an empty form.
    void order_body_carries_cargo_duration_and_wormhole_only_where_they_belong() {
        struct Case {
            QString mission;
            QMap<QString, int> ships;
            bool wormhole;
            bool cargo, duration, wormhole_key;
        };
        // The wormhole key needs three things at once: the flag, a mothership and a fitting
        // mission. The save row has flag and mothership and still gets no key; the second attack
        // row lacks only the mothership.
        const QList<Case> cases{
            {"transport", {{"small_cargo", 2}}, false, true, false, false},
            {"save", {{"mothership", 1}}, true, true, true, false},
            {"attack", {{"mothership", 1}}, true, false, false, true},
            {"attack", {{"cruiser", 1}}, true, false, false, false}, // no mothership
            {"trade", {{"mothership", 1}}, true, false, false, false},
            {"spy", {{"espionage_probe", 1}}, false, false, false, false},
        };
        for (const Case& c : cases) {
            Form f;
            f.planet_id = 7;
            f.target = {2, 33, 4};
            f.mission = c.mission;
            f.ships = c.ships;
            // The fraction is there on purpose: cargo goes out in whole units, so 1500.7 becomes
            // 1500.
            f.metal = 1500.7;
            f.crystal = 200;
            f.deuterium = 30;
            f.speed_percent = 50;
            f.save_seconds = 900;
            f.wormhole = c.wormhole;
            const QJsonObject body = rules::request_body(f);
            QCOMPARE(body["planet_id"].toInt(), 7);
            QCOMPARE(body["mission"].toString(), c.mission);
            QCOMPARE(body["target"].toObject(),
                     (QJsonObject{{"galaxy", 2}, {"system", 33}, {"position", 4}}));
            QCOMPARE(body["speed_percent"].toInt(), 50);
            // Reading a missing key gives 0 as well, so the rows without cargo accept both a zero
            // amount and an absent one.
            QCOMPARE(body["cargo"]["metal"].toDouble(), c.cargo ? 1500.0 : 0.0);
            QCOMPARE(body["cargo"]["deuterium"].toDouble(), c.cargo ? 30.0 : 0.0);
            QCOMPARE(body.contains("duration_seconds"), c.duration);
            if (c.duration) QCOMPARE(body["duration_seconds"].toInt(), 900);
            QVERIFY2(body.contains("wormhole") == c.wormhole_key, qPrintable(c.mission));
            QCOMPARE(body["ships"].toObject().size(), int(c.ships.size()));
        }
    }

    // The arguments run galaxy, column, row, position, columns per row. Rows and columns count
    // from 1, so column 3 in row 2 of 20 columns is (2 - 1) * 20 + 3 = 23; swapping the two would
    // give 42.
    void typed_targets_and_same_target() {
        // 400 systems on 20 columns: row 2, column 3 is system 23.
        QCOMPARE(rules::typed_target(3, 3, 2, 9, 20), (rules::Target{3, 23, 9}));
        QCOMPARE(rules::typed_target(1, 1, 1, 1, 20), (rules::Target{1, 1, 1}));
        const QJsonObject a{{"galaxy", 1}, {"system", 5}, {"position", 3}};
        QVERIFY(rules::same_target(a, a));
        QVERIFY(!rules::same_target(a, {{"galaxy", 1}, {"system", 5}, {"position", 4}}));
        QVERIFY(!rules::same_target(a, {{"galaxy", 1}, {"system", 5}}));
        // Two equal objects without a galaxy still do not match: an incomplete target equals
        // nothing, not even its twin.
        QVERIFY(!rules::same_target({{"system", 5}, {"position", 3}}, {{"system", 5}, {"position", 3}}));
        // Only the system is given, so galaxy and position are both filled with 1.
        QCOMPARE(rules::Target::read({{"system", 9}}, 1), (rules::Target{1, 9, 1}));
    }

    void ship_steps_and_cargo_limits() {
        // The step is a tenth of the ships available, rounded down but at least 1: 25 gives 2,
        // 1234 gives 123, and 9 stays at 1 instead of falling to 0.
        const QList<QPair<int, int>> steps{{1, 1}, {9, 1}, {10, 1}, {25, 2}, {100, 10}, {1234, 123}};
        for (const auto& [available, step] : steps)
            QCOMPARE(rules::ship_step(available), step);
        struct Case {
            double asked, others, hold, stock, result;
        };
        // The result is the smallest of the wish, the room left in the hold and the stock, cut to
        // a whole number and not below 0. In the second row the room is 10000 - 6000 = 4000, which
        // beats both 50000s.
        const QList<Case> cases{
            {1000, 0, 0, 50000, 0},             // no preview yet: no hold
            {50000, 6000, 10000, 50000, 4000},  // the rest of the hold
            {50000, 6000, 10000, 2500.9, 2500}, // the stock, whole
            {-1000, 0, 10000, 5000, 0},
            {3000, 12000, 10000, 5000, 0}, // hold already overfull
            {1200.6, 0, 10000.9, 5000, 1200},
        };
        for (const Case& c : cases)
            QCOMPARE(rules::cargo_amount(c.asked, c.others, c.hold, c.stock), c.result);
    }

    // An empty result means that nothing stops the form locally, which is why the passing cases
    // are written with a negation.
    void local_stops_come_before_any_request() {
        Form f;
        const QJsonObject can{{"can_more", true}, {"owned", 1}, {"max", 9}};
        const QJsonObject full{{"can_more", false}, {"owned", 3}, {"max", 3}};
        // The form has no ships yet either, so this also fixes the order: the block is reported
        // before the empty selection.
        QCOMPARE(rules::local_stop(f, true, can), (SendState{false, "Angriff nicht möglich"}));
        QCOMPARE(rules::local_stop(f, false, can), (SendState{false, "Schiffe wählen"}));
        f.ships = {{"cruiser", 2}};
        QVERIFY(!rules::local_stop(f, false, can));
        f.mission = "colonise";
        // The colony ship is missing here too, but the planet limit is named first, since picking
        // another ship would not help.
        QCOMPARE(rules::local_stop(f, false, full), (SendState{false, "Planetenlimit erreicht (3/3)"}));
        QCOMPARE(rules::local_stop(f, false, can), (SendState{false, "Kolonieschiff wählen"}));
        QCOMPARE(rules::local_stop(f, false, {}),
                 (SendState{false, "Kolonieschiff wählen"})); // can_more defaults to true
        // The cruisers stay in the form: a colony ship may fly with others, it only has to be
        // among them.
        f.ships["colony_ship"] = 1;
        QVERIFY(!rules::local_stop(f, false, can));
        f.mission = "transport"; // the block holds only for attacks; the caller says when it applies
        QVERIFY(!rules::local_stop(f, false, can));
    }

    void send_state_after_an_answer_by_the_first_rule_that_applies() {
        struct Case {
            QString mission;
            QMap<QString, int> ships;
            double deuterium_cargo, metal_cargo;
            double fuel, hold;
            rules::Terraform terraform;
            SendState expected;
        };
        // Metal, crystal and deuterium in stock. The 1000 deuterium has to cover fuel together
        // with deuterium cargo or terraforming cost, and the rows below sit right at that edge.
        const rules::Stocks live{10000, 8000, 1000};
        // The terraform rows follow the order of the rules: missing voyager, a refusal text, raw
        // materials, then fuel. Fuel 500 plus cost 600 exceeds 1000 and stops; 400 plus 600 uses
        // it up exactly and may start. Transport does the same with 900 cargo: fuel 101 fails, 100
        // passes.
        const QList<Case> cases{
            {"terraform", {{"cruiser", 1}}, 0, 0, 10, 0, {1, 1, 1, ""}, {false, "Voyager wählen"}},
            {"terraform", {{"voyager", 1}}, 0, 0, 10, 0, {0, 0, 0, "Zu groß"}, {false, "Nicht möglich"}},
            {"terraform", {{"voyager", 1}}, 0, 0, 10, 0, {20000, 0, 0, ""}, {false, "Zu wenig Rohstoffe"}},
            {"terraform", {{"voyager", 1}}, 0, 0, 500, 0, {0, 0, 600, ""}, {false, "Zu wenig Treibstoff"}},
            {"terraform",
             {{"voyager", 1}},
             0,
             0,
             400,
             0,
             {1000, 1000, 600, ""},
             {true, "Terraformen starten"}},
            {"transport", {{"small_cargo", 1}}, 900, 0, 101, 5000, {}, {false, "Zu wenig Treibstoff"}},
            {"transport", {{"small_cargo", 1}}, 900, 0, 100, 5000, {}, {true, "Transport starten"}},
            {"transport", {{"small_cargo", 1}}, 0, 6000, 100, 5000, {}, {false, "Ladung passt nicht"}},
            {"attack", {{"cruiser", 1}}, 900, 6000, 100, 0, {}, {true, "Angriff starten"}}, // no cargo here
            {"trade", {{"small_cargo", 1}}, 0, 0, 10, 5000, {}, {true, " starten"}},
        };
        for (const Case& c : cases) {
            Form f;
            f.mission = c.mission;
            f.ships = c.ships;
            f.deuterium = c.deuterium_cargo;
            f.metal = c.metal_cargo;
            QCOMPARE(rules::judged(f, c.fuel, c.hold, c.terraform, live), c.expected);
        }
    }

    void missions_hints_and_whitelists() {
        QStringList ids;
        for (const rules::Mission& m : rules::missions())
            ids.append(m.id);
        // The comparison covers the order as well as the names, so moving a mission in the list
        // breaks this check.
        QCOMPARE(ids, (QStringList{"attack", "transport", "spy", "recycle", "colonise", "save", "explore",
                                   "raid_base", "terraform"}));
        // Trade is not in the list and so has no label, which is why its button text in the table
        // above begins with a blank.
        QCOMPARE(rules::mission_label("trade"), QString());
        QCOMPARE(rules::mission_label("save"), QString("Saveflug"));
        // The list holds plain character literals; each pass makes a temporary QString that the
        // reference keeps alive for that pass.
        for (const QString& plain : {"attack", "transport", "spy", "trade"})
            QVERIFY(rules::mission_hint(plain).isEmpty());
        QVERIFY(rules::mission_hint("terraform").endsWith("Höchstens 900 Felder."));
        QCOMPARE(rules::only_ships("recycle"), (QStringList{"recycler", "mega_recycler"}));
        QCOMPARE(rules::only_ships("colonise").first(), QString("colony_ship"));
        QCOMPARE(rules::only_ships("terraform").first(), QString("voyager"));
        QVERIFY(rules::only_ships("trade").isEmpty());
    }

    // The lower bound belongs to the better colour: 0.7 is still a warning, and 0.69 is already
    // danger.
    void outlook_colours_and_texts() {
        QCOMPARE(rules::outlook_colour(1.0), UiColors::OK);
        QCOMPARE(rules::outlook_colour(0.7), UiColors::WARN);
        QCOMPARE(rules::outlook_colour(0.69), UiColors::DANGER);
        QVERIFY(rules::bounty_note(1).endsWith("Je Tag zählt die wertvollste Räumung."));
        // A limit of 0 reads like 1, in the singular; the number appears in the text only for the
        // plural.
        QVERIFY(rules::bounty_note(0).endsWith("Je Tag zählt die wertvollste Räumung."));
        QVERIFY(rules::bounty_note(3).endsWith("Je Tag zählen die 3 wertvollsten Räumungen."));
        // Amounts are shortened to thousands with one decimal only when large: 15000 becomes
        // 15.0k, while 5000 is written out.
        QCOMPARE(rules::terraform_text(163, 168, {25000, 15000, 5000, ""}),
                 QString("163 → 168 Felder · 25.0k Me · 15.0k Kr · 5000 De"));
    }
};

ORBANEL_TEST_MAIN(TestFleetDialogRules)
#include "test_fleet_dialog_rules.moc"
