// The orbit strip's lanes, taps, markers and fleets, and the slot rows' cases: what each row
// shows, which button it offers and what that presets in the send-fleet dialog.
#include "orbit_strip_rules.h"
#include "slot_row_rules.h"
#include "test_support.h"
#include "ui_colors.h"

#include <QJsonDocument>

namespace {
// Builds the slot through the same SlotRecord::read for every test, so a key left out of the JSON
// exercises that reader's default. Malformed JSON yields no error here: QJsonDocument hands back
// an empty object, and the slot then reads like the {} case below.
SlotRecord slot_of(const char* json) {
    return SlotRecord::read(QJsonDocument::fromJson(json).object());
}

// Keeps the text of each line and drops its colour and PvE tag, which have their own test below.
// Empty texts stay in the list, so a planet whose owner has no name still has to produce its
// second line as "".
QStringList texts(const QList<slot_row_rules::Line>& lines) {
    QStringList out;
    for (const auto& l : lines)
        out << l.text;
    return out;
}
} // namespace

// A failed QVERIFY or QCOMPARE returns from its slot at once, so the checks after it in that slot
// don't run. The slots share no state and can run alone or in any order.
class TestOrbitStripSlotRules : public QObject {
    Q_OBJECT
private slots:
    void lanes_spread_from_12_to_92_percent() {
        using namespace orbit_strip_rules;
        // A single slot leaves no gap to divide the width by; its lane sits at the left end, 12 %
        // of 400 = 48.
        QCOMPARE(lane_x(1, 1, 400), 48.0);
        // The reach of a tap ends just short of 24 px: 23.9 px off the lane still hits position 1,
        // exactly 24 gives 0, the answer for no lane.
        QCOMPARE(lane_at(48 + 23.9, 1, 400), 1);
        QCOMPARE(lane_at(48 + 24, 1, 400), 0);
        QCOMPARE(lane_x(1, 15, 400), 48.0);
        QCOMPARE(lane_x(15, 15, 400), 368.0);
        // Fifteen lanes leave 14 gaps across 368 - 48 = 320 px, so 320 / 14 = 22.857. Lanes this
        // close lie within reach of the same tap, so the nearest one has to win.
        const double gap = lane_x(2, 15, 400) - lane_x(1, 15, 400);
        QVERIFY(std::abs(gap - 22.857) < 0.001);
        QCOMPARE(lane_at(48 + gap / 2, 15, 400), 1); // midway: the lower position
        QCOMPARE(lane_at(lane_x(7, 15, 400) + 3, 15, 400), 7);
        // x = 5 lies 43 px left of the first lane, out of reach.
        QCOMPARE(lane_at(5, 15, 400), 0);
        // Position 20 is not clamped to the last lane: 48 + 19 * 22.857 is about 482, past the
        // strip's 400 px.
        QVERIFY(lane_x(20, 15, 400) > 0.92 * 400); // beyond the slots, on the formula's lane
    }

    void markers_and_fleets() {
        using namespace orbit_strip_rules;
        // Level 8 gives a diameter of 17.8, and the picture is drawn 1.8 times as wide, 32.04.
        // Both are compared with a tolerance because these decimals have no exact binary form.
        const Marker nest = marker(slot_of(R"({"is_alien":true,"alien_level":8,"planet_id":4})"));
        QVERIFY(nest.nest);
        QVERIFY(std::abs(nest.diameter - 17.8) < 1e-9);
        QVERIFY(std::abs(nest.picture_side() - 32.04) < 1e-9);
        // With both flags set the federation's size of 13 is expected; a plain foreign planet gets
        // 10.
        QCOMPARE(marker(slot_of(R"({"is_federation":true,"is_self":true})")).diameter, 13.0);
        QCOMPARE(marker(slot_of(R"({"is_self":true,"planet_id":2})")).colour, UiColors::OK);
        QCOMPARE(marker(slot_of(R"({"planet_id":2})")).diameter, 10.0);
        QCOMPARE(marker(slot_of(R"({})")).colour, UiColors::BORDER);
        // Arrived outbound fleets stay at their lane; returned ones beside the sun.
        QCOMPARE(fleet_x(300, false, 0, 100, 200, 150), 300.0);
        QCOMPARE(fleet_x(300, true, 0, 100, 200, 250), FLEET_START_X);
        // The three times are start 0, arrival 100 and return 200, followed by the current time.
        // Outbound at 50 is half of 0 to 100, and returning at 150 is half of 100 to 200, so both
        // stand midway between 56 and the lane at 300, at 178.
        QCOMPARE(fleet_x(300, false, 0, 100, 200, 50), (56 + 300) / 2.0);
        QCOMPARE(fleet_x(300, true, 0, 100, 200, 150), (56 + 300) / 2.0);
    }

    void slot_rows_by_case() {
        using namespace slot_row_rules;
        // The full explanation when the player's own mode forbids the attack. The row itself shows
        // a shorter line, so the two wordings are expected separately.
        const QString long_own_pve =
            "Du spielst im geschützten Modus (PvE): Angriffe gehen nur auf die Xarr und andere NPC-Fraktionen, nicht "
            "auf Spieler. Den Modus wechselst du im Menü.";
        // One row of the table, filled by position, so the order of the fields matters. An empty
        // mission marks the row that switches planet, and an empty block means that an attack is
        // allowed.
        struct Case {
            const char* name;
            const char* json;
            // The mode of the player looking at the list; the "mode" inside the JSON is that of
            // the slot's owner.
            QString own_mode;
            QString button;
            QColor colour;
            QString mission;
            QString block;
            QStringList lines;
        };
        // Either side playing PvE blocks an attack on a player and turns the preset to transport.
        // An owner without a mode is not blocked, nor are nests and the federation, even for a PvE
        // player. A nest without a level counts as level 1, and a bounty of zero metal drops both
        // bounty lines. Position 10 with debris keeps the text of an empty position but offers a
        // fleet instead of colonising.
        const QList<Case> cases = {
            {"own planet with debris", R"({"position":4,"planet_id":7,"planet_name":"Heim","owner":"ich","is_self":true,"mode":"pvp","debris_metal":5})",
             "pvp", "Wechseln", UiColors::DEUTERIUM, "", "", {"Heim", "ich  (du)", "Trümmerfeld:"}},
            {"owner plays PvE", R"({"position":5,"planet_id":8,"owner":"Ria","mode":"pve"})", "pvp", "Flotte",
             UiColors::ACCENT, "transport",
             "Ria spielt im geschützten Modus (PvE) und ist nicht angreifbar. Transporte und Spionage bleiben möglich; "
             "ein PvE-Konto nimmt je Tag nur begrenzt Rohstoffe an.",
             {"Planet", "Ria", "Geschützter Modus: nicht angreifbar"}},
            {"PvE owner without name", R"({"position":5,"planet_id":8,"mode":"pve"})", "pvp", "Flotte", UiColors::ACCENT,
             "transport",
             "Dieser Spieler spielt im geschützten Modus (PvE) und ist nicht angreifbar. Transporte und Spionage bleiben "
             "möglich; ein PvE-Konto nimmt je Tag nur begrenzt Rohstoffe an.",
             {"Planet", "", "Geschützter Modus: nicht angreifbar"}},
            {"blocked while playing PvE", R"({"position":6,"planet_id":9,"owner":"Bo","mode":"pvp"})", "pve", "Flotte",
             UiColors::ACCENT, "transport", long_own_pve, {"Planet", "Bo", "Du spielst PvE: Spieler sind nicht angreifbar"}},
            {"unknown mode is never blocked", R"({"position":6,"planet_id":9,"owner":"Bo"})", "pve", "Flotte",
             UiColors::DANGER, "attack", "", {"Planet", "Bo"}},
            {"inactive owner", R"({"position":2,"planet_id":3,"owner":"Alt","inactive":true,"mode":"pvp"})", "pvp",
             "Flotte", UiColors::DANGER, "attack", "", {"Planet", "Alt  · inaktiv"}},
            {"nest with bounty", R"({"position":9,"planet_id":11,"is_alien":true,"alien_level":6,"loot_preview":{"metal":10},"threat":{"power":12000,"recommended":16800,"bounty":{"metal":100},"bounty_daily":3}})",
             "pve", "Flotte", UiColors::DANGER, "attack", "",
             {"Xarr-Nest", "Xarr · Nest Stufe 6 — für alle angreifbar", "Beute ca.",
              "Verteidigung 12.0k · empfohlen 16.8k Kampfkraft", "Räumprämie",
              "bei vollständiger Räumung · je Tag zählen die 3 wertvollsten"}},
            {"nest with zero bounty", R"({"position":9,"planet_id":11,"is_alien":true,"threat":{"power":10,"recommended":20,"bounty":{"metal":0},"bounty_daily":0}})",
             "pvp", "Flotte", UiColors::DANGER, "attack", "",
             {"Xarr-Nest", "Xarr · Nest Stufe 1 — für alle angreifbar", "Verteidigung 10 · empfohlen 20 Kampfkraft"}},
            {"nest without threat", R"({"position":9,"planet_id":11,"is_alien":true})", "pvp", "Flotte",
             UiColors::DANGER, "attack", "", {"Xarr-Nest", "Xarr · Nest Stufe 1 — für alle angreifbar"}},
            {"federation", R"({"position":1,"planet_id":12,"is_federation":true,"owner":"Galaktische Föderation","mode":"pve"})",
             "pve", "Flotte", UiColors::DANGER, "attack", "",
             {"Außenposten",
              "Galaktische Föderation · Handelsstützpunkt — ein Angriff bringt dir Fahndung, Kopfgeld und eine "
              "Vergeltungsflotte ein, und die Föderation handelt nicht mehr mit dir."}},
            {"empty", R"({"position":3})", "pvp", "Besiedeln", UiColors::DEUTERIUM, "colonise", "",
             {"leere Position", "frei zum Besiedeln  ·  heiße Lage · viel Sonnenenergie, wenig Deuterium"}},
            {"debris only", R"({"position":10,"debris_crystal":300})", "pvp", "Flotte", UiColors::ACCENT_WARM, "attack",
             "", {"leere Position", "frei zum Besiedeln  ·  kalte Lage · viel Deuterium, wenig Sonnenenergie",
                  "Trümmerfeld:"}},
        };
        for (const Case& c : cases) {
            const SlotRecord slot = slot_of(c.json);
            const Action a = action(slot, c.own_mode);
            QVERIFY2(a.text == c.button, c.name);
            QVERIFY2(a.colour == c.colour, c.name);
            // For a planet switch the action's own mission is not looked at; the table must have
            // none. A foreign slot that wrongly offered the switch therefore fails here, as its
            // row names a mission.
            QVERIFY2(a.press == Press::switch_planet ? c.mission.isEmpty() : a.mission == c.mission, c.name);
            QVERIFY2(a.block == c.block, c.name);
            // The block is asked for a second time directly, so the button's preset and the
            // standalone rule cannot drift apart.
            QVERIFY2(attack_block(slot, c.own_mode) == c.block, c.name);
            // The whole list is compared, so a missing, extra or reordered line fails too; the
            // message prints the actual lines after the case name.
            QVERIFY2(texts(info_lines(slot, c.own_mode)) == c.lines,
                     qPrintable(QString(c.name) + ": " + texts(info_lines(slot, c.own_mode)).join(" | ")));
        }
    }

    void the_pve_tag_and_the_line_colours() {
        using namespace slot_row_rules;
        // Index 1 is the owner's line, below the planet's name at index 0. The viewer plays PvP,
        // so a PvE tag can only come from the owner.
        const auto owner_line = [](const char* json) { return info_lines(slot_of(json), "pvp").at(1); };
        QVERIFY(owner_line(R"({"planet_id":8,"owner":"Ria","mode":"pve"})").pve_tag);
        // The player's own planet carries no tag even though its mode is PvE.
        QVERIFY(!owner_line(R"({"planet_id":8,"owner":"ich","mode":"pve","is_self":true})").pve_tag);
        QCOMPARE(owner_line(R"({"planet_id":3,"owner":"Alt","inactive":true})").colour, UiColors::WARN);
        QCOMPARE(owner_line(R"({"planet_id":3,"owner":"Neu"})").colour, UiColors::TEXT_DIM);
        QCOMPARE(info_lines(slot_of(R"({"planet_id":3,"is_self":true})"), "pvp").at(0).colour, UiColors::DEUTERIUM);
        // The checks sit on both sides of each limit: 3 is the last hot position, 4 to 9 are
        // temperate, and 10 is the first cold one.
        QCOMPARE(class_hint(3), QString("heiße Lage · viel Sonnenenergie, wenig Deuterium"));
        QCOMPARE(class_hint(4), QString("gemäßigte Lage · ausgeglichen"));
        QCOMPARE(class_hint(9), QString("gemäßigte Lage · ausgeglichen"));
        QCOMPARE(class_hint(10), QString("kalte Lage · viel Deuterium, wenig Sonnenenergie"));
        // The rule about the daily count is the last line only while there is a bounty, hence the
        // 5 metal; with none, last() would return a different line.
        const auto nest_rule = [](int daily) {
            return info_lines(slot_of(qPrintable(QString(R"({"planet_id":1,"is_alien":true,"threat":{"bounty":{"metal":5},"bounty_daily":%1}})").arg(daily))), "pvp").last().text;
        };
        // Both 0 and 1 take the singular wording without a number, while the table's nest with 3
        // gets the plural.
        QCOMPARE(nest_rule(0), QString("bei vollständiger Räumung · je Tag zählt die wertvollste"));
        QCOMPARE(nest_rule(1), QString("bei vollständiger Räumung · je Tag zählt die wertvollste"));
    }
};

ORBANEL_TEST_MAIN(TestOrbitStripSlotRules)
#include "test_orbit_strip_slot_rules.moc"
