// The texts and state machines of the production, menu and account sheets, without windows.
#include "account_rules.h"
#include "menu_rules.h"
#include "production_rules.h"
#include "test_support.h"
#include "ui_format.h"

#include <QDateTime>
#include <QJsonArray>
#include <QTest>

using namespace production_rules;

namespace {
// Unix seconds of an ISO text, and back, for the lock and vacation cases.
constexpr double NOW = 1'800'000'000;
// Cuts to whole seconds and writes the time as UTC, so the machine's time zone cannot shift the
// waits that the rules work out from it.
QString iso_at(double seconds) {
    return QDateTime::fromSecsSinceEpoch(qint64(seconds), Qt::UTC).toString(Qt::ISODate);
}
} // namespace

// The rules under test take a JSON record and, where time matters, the current second as an
// argument. The cases therefore need no window, server or clock, share no state and can run in any
// order. Many records leave fields out on purpose, to pin down what the rules put in their place.
// A function ending in _data fills the table for the test of the same name, which then runs once
// per row.
class TestAccountSheetRules : public QObject {
    Q_OBJECT
private slots:
    // The detail column holds just the end of the text, the part that depends on how full the
    // store is.
    void production_texts_data() {
        QTest::addColumn<QJsonObject>("production");
        QTest::addColumn<QString>("resource");
        QTest::addColumn<double>("live");
        QTest::addColumn<double>("cap");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("detail_end");
        // 600 per hour are 10 per minute, and the free room of 1000 - 400 = 600 is filled in
        // exactly one hour.
        QTest::newRow("filling") << QJsonObject{{"metal_per_hour", 600}} << "metal" << 400.0 << 1000.0
                                 << "+10/min"
                                 << "  ·  voll in 1h 00m 00s";
        // 120 per hour are 2 per minute. With no room left the text says so instead of giving a
        // wait of zero.
        QTest::newRow("full stock") << QJsonObject{{"crystal_per_hour", 120}} << "crystal" << 1000.0 << 1000.0
                                    << "+2/min"
                                    << "  ·  Lager voll!";
        // A missing rate counts as 0. The store would never fill at that rate, so the line ends
        // with the stock and names no time.
        QTest::newRow("nothing produced, room left")
            << QJsonObject{} << "deuterium" << 10.0 << 1000.0 << "+0/min"
            << "Lager 10 / 1000";
    }
    void production_texts() {
        QFETCH(QJsonObject, production);
        QFETCH(QString, resource);
        QFETCH(double, live);
        QFETCH(double, cap);
        QFETCH(QString, rate);
        QFETCH(QString, detail_end);
        const ResourceTexts t = resource_texts(production, resource, live, cap);
        QCOMPARE(t.rate, rate);
        QVERIFY2(t.detail.endsWith(detail_end), qPrintable(t.detail));
        // The sign is there for a rate of zero too, as the third row shows.
        QVERIFY(t.detail.startsWith("+"));
    }

    void efficiency_and_factors() {
        // 87.5 % is shown as 87: the share is cut, not rounded up to 88.
        QCOMPARE(shortage_line(QJsonObject{{"efficiency_factor", 0.875}}),
                 QString("⚠ Energiemangel — die Minen laufen auf 87 %"));
        QCOMPARE(shortage_line(QJsonObject{{"efficiency_factor", 1.0}}), QString());
        // A missing factor counts as full efficiency, so a record without one raises no false
        // warning.
        QCOMPARE(shortage_line(QJsonObject{}), QString());
        const QJsonObject planet{
            {"class_name", "Heiß"}, {"temp_min", -5}, {"temp_max", 35}, {"deuterium_factor", 1.25}};
        QCOMPARE(climate_line(planet), QString("Heiß · -5…35 °C"));
        // The record has no factor for solar energy, so it reads as 1. Both factors get two
        // decimals and a decimal comma.
        QCOMPARE(factor_line(planet), QString("Deuterium ×1,25  ·  Sonnenenergie ×1,00"));
        // Without a climate class, neither line.
        QCOMPARE(climate_line(QJsonObject{{"temp_max", 35}}), QString());
        QCOMPARE(factor_line(QJsonObject{{"deuterium_factor", 2.0}}), QString());
    }

    // The load column is the share the bar shows, from 0 to 1; the last column tells whether the
    // card is in its shortage state.
    void energy_card_data() {
        QTest::addColumn<QJsonObject>("production");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<double>("load");
        QTest::addColumn<bool>("short_of_energy");
        // Nothing produced and nothing used gives load 0, a case where dividing one by the other
        // would have no result.
        QTest::newRow("idle") << QJsonObject{} << "+0 frei"
                              << "0 erzeugt  ·  0 verbraucht" << 0.0 << false;
        // Use without production counts as full load. The balance is taken from the record as it
        // stands: it says 0, so the card reads "+0 frei" and not a lack of 50.
        QTest::newRow("nothing produced")
            << QJsonObject{{"energy_consumed", 50}, {"energy_balance", 0}} << "+0 frei"
            << "0 erzeugt  ·  50 verbraucht" << 1.0 << false;
        // 150 of 200 is a load of 0.75, which the text gives as 75 %.
        QTest::newRow("load 75") << QJsonObject{{"energy_produced", 200},
                                                {"energy_consumed", 150},
                                                {"energy_balance", 50}}
                                 << "+50 frei"
                                 << "200 erzeugt  ·  150 verbraucht  ·  zu 75 % ausgelastet" << 0.75 << false;
        // 140 of 100 would be 1.4, but the load stops at 1.0. The balance of -40 is shown without
        // its sign, and 0.714 becomes 71 %.
        QTest::newRow("short") << QJsonObject{{"energy_produced", 100},
                                              {"energy_consumed", 140},
                                              {"energy_balance", -40},
                                              {"efficiency_factor", 0.714}}
                               << "40 fehlen"
                               << "100 erzeugt  ·  140 verbraucht  ·  Minen laufen auf 71 %" << 1.0 << true;
        // 1e300 as a percentage does not fit an int, and C++ leaves such a conversion undefined.
        // The share is therefore expected to be held at the largest int.
        QTest::newRow("share beyond an int") << QJsonObject{{"energy_produced", 100},
                                                            {"energy_consumed", 140},
                                                            {"energy_balance", -40},
                                                            {"efficiency_factor", 1e300}}
                                             << "40 fehlen"
                                             << "100 erzeugt  ·  140 verbraucht  ·  Minen laufen auf 2147483647 %"
                                             << 1.0 << true;
    }
    void energy_card() {
        QFETCH(QJsonObject, production);
        QFETCH(QString, value);
        QFETCH(QString, detail);
        QFETCH(double, load);
        QFETCH(bool, short_of_energy);
        const EnergyTexts t = energy_texts(production);
        QCOMPARE(t.value, value);
        QCOMPARE(t.detail, detail);
        QCOMPARE(t.load, load);
        QCOMPARE(t.short_of_energy, short_of_energy);
    }

    // Each entry of power_factors gives one row with a German label; a record without that object
    // gives none.
    void power_rows() {
        QCOMPARE(adjustable_rows(QJsonObject{}).size(), 0);
        const QJsonObject one{{"power_factors", QJsonObject{{"metal_mine", 120}}}};
        QCOMPARE(adjustable_rows(one).size(), 1);
        QCOMPARE(adjustable_rows(one).first().label, QString("Metallmine"));
        // The record's 120 is held at 100, the top of the range.
        QCOMPARE(slider_start(one, "metal_mine"), 100);
        // This mine has no entry in power_factors and starts at full power, not at 0.
        QCOMPARE(slider_start(one, "crystal_mine"), 100);
        // Held at the lower end: a negative setting starts the slider at 0.
        QCOMPARE(slider_start(QJsonObject{{"power_factors", QJsonObject{{"metal_mine", -5}}}}, "metal_mine"),
                 0);
    }

    void play_mode_block() {
        using namespace menu_rules;
        // PVP locked: both buttons disabled, the lock line shown.
        PlayModeBlock locked = menu_rules::play_mode_block(
            QJsonObject{{"mode", "pvp"}, {"changeable_at", iso_at(NOW + 3600)}}, NOW);
        QCOMPARE(locked.pvp.text, QString("PVP  (aktiv)"));
        // PVP is disabled for being the active mode and PVE for being locked, so the two need
        // separate checks.
        QVERIFY(!locked.pvp.enabled);
        QVERIFY(!locked.pve.enabled);
        // The wait is worked out from the time passed in: NOW + 3600 is one hour ahead.
        QCOMPARE(locked.lock_line, QString("Wechsel wieder möglich in 1h 00m 00s"));
        // The record has no inflow object and so no number of hours; the hint falls back to a
        // vague wording.
        QVERIFY(locked.inflow_hint.contains("einigen Stunden"));
        // Lock in the past: no lock line, the other mode pressable.
        PlayModeBlock free = menu_rules::play_mode_block(
            QJsonObject{{"mode", "pvp"}, {"changeable_at", iso_at(NOW - 10)}}, NOW);
        // A lock that ended ten seconds ago counts the same as no lock.
        QVERIFY(free.pve.enabled);
        QCOMPARE(free.lock_line, QString());
        // Missing record: pvp, no lock, no inflow panel.
        PlayModeBlock missing = menu_rules::play_mode_block(QJsonObject{}, NOW);
        QCOMPARE(missing.mode, QString("pvp"));
        QVERIFY(missing.pve.enabled);
        QVERIFY(!missing.inflow_panel);
        // PVE with an empty limit reads 0 von 1 in OK; a reached limit turns to WARN.
        PlayModeBlock pve = menu_rules::play_mode_block(
            QJsonObject{{"mode", "pve"},
                        {"inflow", QJsonObject{{"limit", 0}, {"received", 0}, {"hours", 12}}}},
            NOW);
        QVERIFY(pve.inflow_panel);
        // The limit of 0 is raised to 1. Taken as it stands, 0 received would already reach it,
        // and an empty account would show as full.
        QCOMPARE(pve.received_text, QString("0 von 1"));
        QVERIFY(!pve.inflow_full);
        QVERIFY(pve.inflow_hint.contains("12 Stunden"));
        PlayModeBlock full = menu_rules::play_mode_block(
            QJsonObject{{"mode", "pve"}, {"inflow", QJsonObject{{"limit", 5000}, {"received", 5000}}}}, NOW);
        // Reaching the limit is enough: 5000 of 5000 counts as full.
        QVERIFY(full.inflow_full);
        QCOMPARE(menu_rules::mode_changed_notice("pve"), QString("Spielmodus gewechselt: PVE"));
        QCOMPARE(menu_rules::skill_button_text(QJsonObject{{"free_points", 3}}),
                 QString("Kommandantenbaum (3 frei)"));
        // Without free points the brackets are left out altogether, so no "(0 frei)" appears.
        QCOMPARE(menu_rules::skill_button_text(QJsonObject{}), QString("Kommandantenbaum"));
        // A missing rank counts as 1. The missing title leaves the heading ending in its dash and
        // a space.
        QCOMPARE(menu_rules::rank_heading(QJsonObject{}), QString("Rang 1 — "));
    }

    // Walks the row through its states: the first press arms it, the second asks the caller to
    // send, and further ones are ignored until refused() takes it back to the start. The row
    // itself sends nothing; the caller acts on the value that press() returns.
    void abandon_row() {
        menu_rules::AbandonRow row("Kolonie [1:2:3]");
        QCOMPARE(row.button_text(), QString("Kolonie [1:2:3] aufgeben"));
        QCOMPARE(row.press(), menu_rules::AbandonRow::Press::armed);
        QCOMPARE(row.button_text(), QString("Wirklich aufgeben? Nochmal tippen"));
        QCOMPARE(row.press(), menu_rules::AbandonRow::Press::send);
        // While the request is under way a third tap must not send a second one.
        QCOMPARE(row.press(), menu_rules::AbandonRow::Press::ignored);
        row.refused();
        QVERIFY(!row.armed());
        // After a refusal one press is not enough to send: the confirmation begins anew.
        QCOMPARE(row.press(), menu_rules::AbandonRow::Press::armed);

        // The refund leaves out deuterium, which the notice must still name, as 0. The rate of 0.3
        // is shown as 30 %.
        const QJsonObject reply{
            {"refund", QJsonObject{{"metal", 1200}, {"crystal", 300}}}, {"rate", 0.3}, {"home_planet", 7}};
        QCOMPARE(
            menu_rules::abandon_notice("Kolonie [1:2:3]", reply),
            QString(
                "Kolonie [1:2:3] aufgegeben — zurück kamen 1200 Metall, 300 Kristall, 0 Deuterium (30 %)"));
        // The caller goes to this planet next, as the one given up no longer exists.
        QCOMPARE(menu_rules::abandon_home(reply), 7);
        // A rate beyond 64 bits is held at their edge.
        QVERIFY(menu_rules::abandon_notice("x", {{"rate", 1e300}}).endsWith("(9200000000000000000 %)"));
        // No refund or rate: zeros and 10 %; a name with a placeholder stays as written.
        QCOMPARE(menu_rules::abandon_notice("%1", QJsonObject{}),
                 QString("%1 aufgegeben — zurück kamen 0 Metall, 0 Kristall, 0 Deuterium (10 %)"));
        QCOMPARE(menu_rules::colonies_text(3), QString("3 Kolonien"));
        QCOMPARE(menu_rules::planet_line("1:2:3", true), QString("[1:2:3]  ·  Heimat"));
    }

    // Compares the end of a running vacation with the earliest next start. The four records cover
    // both orders of these times, a wait without a vacation, and a record that tells nothing.
    void vacation_block() {
        using account_rules::vacation_block;
        const double day = 86400;
        // Running for 2 days, next start in 9: the note ends with the wait.
        auto running = vacation_block(QJsonObject{{"vacation_until", iso_at(NOW + 2 * day)},
                                                  {"vacation_available_at", iso_at(NOW + 9 * day)}},
                                      NOW);
        QVERIFY(running.running);
        // 9 days from NOW, not from the end of the vacation, which would be 7. From a day upwards
        // the seconds are dropped: "9t 00h 00m".
        QVERIFY2(running.note.endsWith(" (in 9t 00h 00m)."), qPrintable(running.note));
        // The next start not later than the end: a plain full stop.
        auto same = vacation_block(QJsonObject{{"vacation_until", iso_at(NOW + 2 * day)},
                                               {"vacation_available_at", iso_at(NOW + day)}},
                                   NOW);
        QVERIFY(same.note.endsWith("möglich."));
        // Not running, next possible later: the warning line and a disabled button.
        auto waiting = vacation_block(QJsonObject{{"vacation_available_at", iso_at(NOW + day)}}, NOW);
        QVERIFY(!waiting.running);
        // 86400 seconds are "1t 00h 00m"; an hour, by contrast, is written with its seconds.
        QCOMPARE(waiting.wait_line, QString("Nächster Urlaub möglich in 1t 00h 00m."));
        QVERIFY(!waiting.button_enabled);
        // Nothing known (request failed, or times not texts): startable.
        auto unknown = vacation_block(QJsonObject{{"vacation_until", 5}}, NOW);
        QVERIFY(!unknown.running);
        QVERIFY(unknown.button_enabled);
        QCOMPARE(unknown.wait_line, QString());
    }

    // Both buttons are the same two-step machine with other texts. They differ in what a refusal
    // does, so each is taken through arm, send, refuse and press again.
    void two_tap_buttons() {
        // Vacation stays armed after a refusal; deletion starts over.
        auto vacation = account_rules::vacation_button();
        QCOMPARE(vacation.press(), account_rules::TwoTap::Press::armed);
        QCOMPARE(vacation.text(), QString("Sicher? Flotten ruhen 3 Tage — nochmal tippen"));
        QCOMPARE(vacation.press(), account_rules::TwoTap::Press::send);
        vacation.refused();
        // No second confirmation is asked for: the press after the refusal sends at once.
        QCOMPARE(vacation.press(), account_rules::TwoTap::Press::send);

        auto deletion = account_rules::delete_button();
        QCOMPARE(deletion.press(), account_rules::TwoTap::Press::armed);
        QCOMPARE(deletion.text(), QString("Wirklich? Alles geht verloren — nochmal tippen"));
        QCOMPARE(deletion.press(), account_rules::TwoTap::Press::send);
        deletion.refused();
        QCOMPARE(deletion.text(), QString("Konto endgültig löschen"));
        // Deletion cannot be undone, and here the press after a refusal just arms the button
        // again.
        QCOMPARE(deletion.press(), account_rules::TwoTap::Press::armed);
    }

    void head_rename_chips() {
        using namespace account_rules;
        // "parallel" ended a second ago and must drop out of the list. "turbo" is a key without a
        // label of its own.
        const QJsonObject account{{"shield_until", iso_at(NOW + 60)},
                                  {"features", QJsonObject{{"queue", iso_at(NOW + 120)},
                                                           {"parallel", iso_at(NOW - 1)},
                                                           {"turbo", iso_at(NOW + 60)}}}};
        QCOMPARE(shield_line(account, NOW), QString("Schutzschild aktiv — noch 1m 00s nicht angreifbar"));
        // One second past the end of the shield the line is empty, not a wait of zero or less.
        QCOMPARE(shield_line(account, NOW + 61), QString());
        // "queue" is shown by its label; "turbo" appears under its raw key, so an extension the
        // client does not know is still listed.
        QCOMPARE(extension_lines(account, NOW), (QStringList{"Erweiterung Warteschlange+ — noch 2m 00s",
                                                             "Erweiterung turbo — noch 1m 00s"}));

        // The result is the trimmed name to send. No value means that there is nothing to send.
        QCOMPARE(rename_target("  Neu  ", "Alt"), std::optional<QString>("Neu"));
        QCOMPARE(rename_target("   ", "Alt"), std::nullopt);
        // Compared after trimming, so blanks around the old name do not count as a new name.
        QCOMPARE(rename_target(" Alt ", "Alt"), std::nullopt);

        // With a single track there is nothing to choose, so there are no chips at all, not even
        // the one for alternating.
        QCOMPARE(track_chips(1, "Kulisse"), QStringList());
        QCOMPARE(track_chips(3, "Kulisse"),
                 (QStringList{"Abwechselnd", "Kulisse 1", "Kulisse 2", "Kulisse 3"}));
        // One chip per track and one for alternating in front: 5 + 1 = 6.
        QCOMPARE(track_chips(5, "Stück").size(), 6);
        QCOMPARE(percent_text(0.7), QString("70 %"));
        QCOMPARE(percent_text(0.4), QString("40 %"));
    }
};

ORBANEL_TEST_MAIN(TestAccountSheetRules)
#include "test_account_sheet_rules.moc"
