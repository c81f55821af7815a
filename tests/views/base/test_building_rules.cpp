// The building display formulas and texts, and the building sheet's strand, stamp, button,
// climate and job clock rules.
#include "building_effect_rules.h"
#include "building_sheet_rules.h"
#include "ui_format.h"

#include <QTest>

namespace ber = building_effect_rules;
namespace bsr = building_sheet_rules;

namespace {
// Builds the inputs for one universe speed and leaves the other fields at the defaults of
// `Inputs`. Expected numbers across this class therefore rest on those defaults too, so changing
// one shifts results even though no test here mentions it.
ber::Inputs at_speed(double v) {
    ber::Inputs in;
    in.universe = v;
    return in;
}
} // namespace

// The rules are plain functions of their arguments, so the expected values are written out by hand
// rather than recomputed with the formula under test. Where a text is checked next to a number,
// both must agree on truncation.
class TestBuildingRules : public QObject {
    Q_OBJECT
private slots:
    // The values fit a factor of max(1, speed / 2): speeds 1 and 2 give the same table, speed 4
    // doubles it.
    void storage_follows_the_universe_speed_above_two() {
        const double expected[] = {10000, 20000, 40000, 75000, 140000, 255000};
        for (int n = 0; n < 6; ++n) {
            QCOMPARE(ber::storage_capacity(n, at_speed(1)), expected[n]);
            QCOMPARE(ber::storage_capacity(n, at_speed(2)), expected[n]);
            QCOMPARE(ber::storage_capacity(n, at_speed(4)), 2 * expected[n]);
        }
        // A fractional speed is not rounded for storage: 10000 * 2.5 / 2 = 12500. The mines treat
        // the same speed differently.
        QCOMPARE(ber::storage_capacity(0, at_speed(2.5)), 12500.0);
        // `effect_text` takes the current level and shows the step to the next one, while
        // `level_effect` describes only the level it is given.
        QCOMPARE(ber::effect_text("metal_storage", 0, at_speed(1)), QString("Lager: 10.0k → 20.0k"));
        QCOMPARE(ber::level_effect("deuterium_tank", 5, at_speed(1)), QString("Lagerraum 255.0k"));
    }

    // The first argument is the growth per level and the second the output at level 0: 15 + 20 * 1
    // * 1.1 = 37 for (20, 15, 1). Swapping them would give 36, which the equal pair (30, 30) could
    // not reveal.
    void mines_count_whole_universe_speeds() {
        QCOMPARE(ber::mine_output(30, 30, 0, at_speed(1)), 30.0);
        QCOMPARE(int(ber::mine_output(30, 30, 1, at_speed(1))), 63);
        QCOMPARE(int(ber::mine_output(20, 15, 1, at_speed(1))), 37);
        // Speed 2.5 counts as 2, so 63 becomes 126; the full fraction would give 157.
        QCOMPARE(int(ber::mine_output(30, 30, 1, at_speed(2.5))), 126);
        QCOMPARE(ber::effect_text("metal_mine", 0, at_speed(1)), QString("Förderung: 30 → 63 Metall/Stunde"));
        QCOMPARE(ber::level_effect("crystal_mine", 1, at_speed(1)), QString("Förderung 37 Kristall/h"));
        ber::Inputs cold = at_speed(1);
        cold.temp_max = -60; // factor 1.68
        QCOMPARE(ber::level_effect("deuterium_synth", 1, cold), QString("Förderung 18 Deuterium/h"));
    }

    // Energy is cut, not rounded: the plant yields 20 * level * 1.1^level, so level 2 gives 48.4
    // and shows 48, and level 1 with the bonus of 1.2 gives 26.4 and shows 26.
    void plants_truncate_their_energy() {
        QCOMPARE(ber::effect_text("solar_plant", 0, at_speed(1)), QString("Energie: 0 → 22"));
        QCOMPARE(ber::level_effect("solar_plant", 2, at_speed(1)), QString("Energie 48"));
        QCOMPARE(ber::effect_text("wind_power", 0, at_speed(1)), QString("Energie: 0 → 30"));
        ber::Inputs tech = at_speed(1);
        tech.energy_tech = 10; // bonus 1.2
        QCOMPARE(ber::level_effect("solar_plant", 1, tech), QString("Energie 26"));
        // A level far beyond play makes energy beyond an int and then beyond any double: held.
        QCOMPARE(ber::level_effect("solar_plant", 100000, at_speed(1)), QString("Energie 9200000000000000000"));
    }

    // Only metal and crystal count: (60 + 15) * 3600 / 2500 = 108 seconds, and the 5000 deuterium
    // adds nothing.
    void build_time_of_a_cost() {
        const QJsonObject cost{{"metal", 60}, {"crystal", 15}, {"deuterium", 5000}};
        ber::Inputs in = at_speed(1);
        QCOMPARE(ber::build_seconds(cost, in), 108.0);
        QCOMPARE(ui_format::fmt_duration(ber::build_seconds(cost, in)), QString("1m 48s"));
        // `fast_build` multiplies the time, so 0.5 halves it; a larger value means a slower build.
        in.fast_build = 0.5;
        QCOMPARE(ber::build_seconds(cost, in), 54.0);
        // A cost of zero still takes one second, so no job has a length of zero.
        QCOMPARE(ber::build_seconds({{"metal", 0}, {"crystal", 0}}, in), 1.0);
        ber::Inputs built = at_speed(2);
        built.robotics = 2;
        built.nanite = 1;
        // Robotics divides by level + 1, each nanite level halves again, and the speed divides
        // once more: 2500 * 3 * 2 * 2 = 30000, which leaves 1800 seconds.
        QCOMPARE(ber::build_seconds({{"metal", 15000}, {"crystal", 0}}, built),
                 15000 * 3600.0 / (2500 * 3 * 2 * 2));
    }

    // Each row checks two texts for the same level. The gain speaks of the next level and the
    // yield of the current one: robotics at level 2 gives 1/4 = 25% as gain and 1/3 = 33 % as
    // yield. Percentages are cut, so three nanite levels give 12.5 and show 12. The recycling rows
    // 1, 10 and 25 show the refund stopping at 90 %.
    void texts_by_key() {
        const ber::Inputs in = at_speed(1);
        struct Case {
            const char* key;
            int level;
            const char* gain;  // effect_text
            const char* yield; // level_effect
        } cases[] = {
            {"robotics_factory", 0, "Bauzeit sinkt auf 50% der Grunddauer", "Bauzeit 100 % der Grunddauer"},
            {"robotics_factory", 2, "Bauzeit sinkt auf 25% der Grunddauer", "Bauzeit 33 % der Grunddauer"},
            {"nanite_factory", 3, "Halbiert die Bauzeit zusätzlich", "Bauzeit zusätzlich auf 12 %"},
            {"research_lab", 1, "Forschungszeit sinkt auf 33% der Grunddauer",
             "Forschungszeit 50 % der Grunddauer"},
            {"university", 7, "", "Forschungszeit zusätzlich auf 10 %"},
            {"shipyard", 4, "Schiffsbau wird schneller und schaltet neue Baupläne frei",
             "Schiffsbauzeit 20 % der Grunddauer"},
            {"industrial_complex", 0, "Förderstränge je Mine und Kraftwerk: 1 → 2",
             "1 Förderstränge je Mine und Kraftwerk"},
            {"industrial_complex", 8, "Förderstränge je Mine und Kraftwerk: 9 → 10",
             "9 Förderstränge je Mine und Kraftwerk"},
            {"industrial_complex", 9, "Förderstränge je Mine und Kraftwerk: 10 (mehr gibt es nicht)",
             "10 Förderstränge je Mine und Kraftwerk"},
            {"trade_office", 3, nullptr, "6 eigene Handelsangebote"},
            {"terraformer", 4, "", "+20 Baufelder"},
            {"senate", 2, "", "Allianz mit bis zu 15 Mitgliedern"},
            {"recycling_plant", 1, "", "Erstattung 72 % beim Einschmelzen"},
            {"recycling_plant", 10, "", "Erstattung 90 % beim Einschmelzen"},
            {"recycling_plant", 25, "", "Erstattung 90 % beim Einschmelzen"},
            {"fleet_base", 3, "", ""},
        };
        for (const Case& c : cases) {
            // A null gain skips this check; the trade office uses it because its longer text is
            // matched by its ending below the loop.
            if (c.gain) QCOMPARE(ber::effect_text(c.key, c.level, in), QString(c.gain));
            QCOMPARE(ber::level_effect(c.key, c.level, in), QString(c.yield));
        }
        QVERIFY(
            ber::effect_text("trade_office", 0, in).endsWith("je Rohstoff  ·  Lieferungen 30 % schneller"));
    }

    // Without a highest level (0) the range runs from two levels below the current one to twelve
    // above, never starting under 1: 20 gives 18 to 32, and 0 gives 1 to 12. With a highest level
    // it is always 1 to that level, even when the current level lies beyond it, as with 14 of 10.
    void level_range_and_factor() {
        struct Case {
            int current;
            qint64 max_level;
            int first, last;
        } cases[] = {{20, 0, 18, 32}, {0, 0, 1, 12}, {1, 0, 1, 13}, {5, 10, 1, 10}, {14, 10, 1, 10}};
        for (const Case& c : cases) {
            const ber::LevelRange r = ber::level_range(c.current, c.max_level);
            QCOMPARE(r.first, c.first);
            QCOMPARE(r.last, c.last);
        }
        // Two decimals with a point, whatever the factor: 1.756 is rounded to 1.76.
        QVERIFY(ber::factor_text(1.5).endsWith("je Stufe das 1.50-Fache."));
        QVERIFY(ber::factor_text(1.756).endsWith("je Stufe das 1.76-Fache."));
    }

    // Strands are counted from 0 in code and from 1 on screen, so the busy set {1} puts the
    // hourglass on the tab of strand 2. With two strands and three slots one further tab offers to
    // open the third.
    void strand_tabs_and_summary() {
        const QList<int> strands{20, 4};
        const QList<bsr::StrandTab> tabs = bsr::strand_tabs(strands, 3, {1});
        QCOMPARE(tabs.size(), 3);
        QCOMPARE(tabs[0].text, QString("1 · Stufe 20"));
        QCOMPARE(tabs[1].text, QString("2 · Stufe 4 ⏳"));
        QCOMPARE(tabs[2].text, QString("+ Strang 3"));
        QCOMPARE(
            bsr::strands_summary(strands, 3),
            QString(
                "2 von 3 Strängen · Gesamtstufe 24 · der Ertrag ist die Summe, jede Stufe belegt ein Feld"));
        // With every slot used there is no opening tab, and the summary drops its remark about
        // fields.
        QCOMPARE(bsr::strand_tabs(strands, 2, {}).size(), 2);
        QCOMPARE(bsr::strands_summary(strands, 2),
                 QString("2 von 2 Strängen · Gesamtstufe 24 · der Ertrag ist die Summe"));
        // Strand choice: clamped to the known strands and one more, within the slots.
        QCOMPARE(bsr::fix_strand(7, true, 2, 3), 2);
        // With two strands in two slots the highest valid index is 1, since no further strand can
        // be opened. The `false` case below pins the choice to 0 whatever was asked for.
        QCOMPARE(bsr::fix_strand(7, true, 2, 2), 1);
        QCOMPARE(bsr::fix_strand(-1, true, 2, 3), 0);
        QCOMPARE(bsr::fix_strand(2, false, 2, 3), 0);
        // An index past the list is an unopened strand at level 0, and the fallback of 20 is
        // ignored. Only an empty list uses the fallback, as the next line shows.
        QCOMPARE(bsr::strand_level(strands, 2, 20), 0);
        QCOMPARE(bsr::strand_level({}, 0, 7), 7);
        QCOMPARE(bsr::stamp(20, 1), QString("20/1"));
    }

    // A full queue wins over every other text. Otherwise level 0 on a strand after the first reads
    // as opening it (index 2 is shown as 3), while level 0 on the first strand is an ordinary
    // upgrade.
    void upgrade_and_climate_texts() {
        QCOMPARE(bsr::upgrade_text(true, 0, 2, 1), QString("Warteschlange voll"));
        QCOMPARE(bsr::upgrade_text(false, 0, 2, 1), QString("Strang 3 eröffnen (Stufe 1)"));
        QCOMPARE(bsr::upgrade_text(false, 0, 0, 1), QString("Ausbauen auf Stufe 1"));
        QCOMPARE(bsr::upgrade_text(false, 9, 0, 12), QString("Ausbauen auf Stufe 12"));
        // The first factor belongs to deuterium and the second to energy. Each key reads only its
        // own, so a deuterium factor of 0 gives no hint even with 1.2 beside it. Numbers use a
        // decimal comma here.
        QCOMPARE(bsr::climate_text("deuterium_synth", 1.276, 0),
                 QString("Klima dieser Welt ×1,28 — kalte Planeten fördern mehr Deuterium."));
        QCOMPARE(bsr::climate_text("solar_plant", 0, 0.9),
                 QString("Sonnenlage dieser Welt ×0,90 — warme Planeten liefern mehr Energie."));
        QCOMPARE(bsr::climate_text("deuterium_synth", 0, 1.2), QString());
        QCOMPARE(bsr::climate_text("metal_mine", 1.2, 1.2), QString());
    }

    // The arguments are now, start and finish in seconds. Before its start a job waits with an
    // empty bar; at 104 of 100 to 110 it has 6 seconds left and 0.4 done.
    void job_clock_and_live_frames() {
        const bsr::JobClock waiting = bsr::job_clock(100, 150, 200);
        QCOMPARE(waiting.text, QString("wartet"));
        QCOMPARE(waiting.fraction, 0.0);
        QVERIFY(!waiting.finished);
        const bsr::JobClock running = bsr::job_clock(104, 100, 110);
        QCOMPARE(running.text, QString("6s"));
        QCOMPARE(running.fraction, 0.4);
        // A job that has just started shows a sliver of 0.02 instead of an empty bar, which tells
        // it apart from a waiting one.
        QCOMPARE(bsr::job_clock(100, 100, 110).fraction, 0.02);
        // The finish second itself already counts as finished, and past it the fraction stays at
        // 1.
        QVERIFY(bsr::job_clock(110, 100, 110).finished);
        QCOMPARE(bsr::job_clock(120, 100, 110).fraction, 1.0);
        // The image is a grid ten frames wide: frame 23 of a 1000 pixel image is column 3, row 2,
        // at 100 pixels each.
        const bsr::FrameRect f = bsr::live_frame(1000, 23);
        QCOMPARE(f.size, 100);
        QCOMPARE(f.x, 300);
        QCOMPARE(f.y, 200);
        QCOMPARE(bsr::live_frame(1000, 90).x, 0);
        // Which flag decides depends on the key: for the robotics factory it is the first one,
        // while the shipyard holds with only the second set. The mines hold with both off and not
        // with both on.
        QVERIFY(bsr::live_holds("robotics_factory", true, false));
        QVERIFY(!bsr::live_holds("robotics_factory", false, true));
        QVERIFY(bsr::live_holds("shipyard", false, true));
        QVERIFY(bsr::live_holds("crystal_mine", false, false));
        QVERIFY(!bsr::live_holds("metal_mine", true, true));
    }
};

// Only a core application is created, which suffices while the tested functions use no widgets or
// fonts.
QTEST_GUILESS_MAIN(TestBuildingRules)
#include "test_building_rules.moc"
