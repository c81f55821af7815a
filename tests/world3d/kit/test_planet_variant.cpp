// Planet surface variants: the places the look table is checked against, rows and unknown
// surfaces, the run of a group's variants through one system, the look rows and the sun stand.
#include "planet_variant.h"
#include "test_support.h"

#include <QtTest>

// Checks a lookup that turns a base surface name and a place (galaxy, system, position) into a
// variant name, and that the look table and sun stand agree with it. QtTest runs each private slot
// as a separate test; they share no state, so their order does not matter. The first three tests
// pin which name comes out, the fourth ties the list of names to the look rows, and the last
// handles the sun stand by itself.
class TestPlanetVariant : public QObject {
    Q_OBJECT
private slots:
    void places_per_group() {
        // Rows two and three share a system and differ by one position, so each group moves one
        // step along its list: class_m to savanna, ice to tundra, volcanic to desert.
        const struct {
            PlanetPlace where;
            QString class_m, ice, volcanic;
        } cases[] = {
            {{0, 0, 0}, "class_m", "ice", "volcanic"},
            {{1, 1, 1}, "class_m", "ice", "volcanic"},
            {{1, 1, 2}, "savanna", "tundra", "desert"},
            {{1, 100, 4}, "autumn", "tundra", "desert"},
        };
        for (const auto& c : cases) {
            // The place goes into the failure message, as the loop alone would not tell which row
            // broke.
            const QString at =
                QString("%1:%2:%3").arg(c.where.galaxy).arg(c.where.system).arg(c.where.position);
            QVERIFY2(PlanetVariant::variant_for("class_m", c.where) == c.class_m, qPrintable(at));
            QVERIFY2(PlanetVariant::variant_for("ice", c.where) == c.ice, qPrintable(at));
            QVERIFY2(PlanetVariant::variant_for("volcanic", c.where) == c.volcanic, qPrintable(at));
        }
    }

    void rows_and_unknown_surfaces() {
        for (const PlanetPlace& where : {PlanetPlace{0, 0, 0}, PlanetPlace{3, 4711, 9}}) {
            // A name that is itself a row, not a group, comes back unchanged at both places.
            QCOMPARE(PlanetVariant::variant_for("desert", where), QString("desert"));
            QCOMPARE(PlanetVariant::variant_for("methane", where), QString("methane"));
            // An unknown surface gives plain class_m at both places, so it is not spread over the
            // class_m group.
            QCOMPARE(PlanetVariant::variant_for("gas_giant", where), QString("class_m"));
            QCOMPARE(PlanetVariant::variant_for("", where), QString("class_m"));
            // Names are matched with their case: "ICE" counts as unknown and does not reach the
            // ice group.
            QCOMPARE(PlanetVariant::variant_for("ICE", where), QString("class_m"));
        }
        QCOMPARE(PlanetVariant::names().size(), 12);
    }

    void a_system_runs_through_its_group() {
        for (const QString group : {"class_m", "ice", "volcanic"}) {
            const QStringList& list = PlanetVariant::group(group);
            for (int system : {1, 77, 5638}) {
                const QString first = PlanetVariant::variant_for(group, {1, system, 1});
                const int start = int(list.indexOf(first));
                // `indexOf` gives -1 for a missing name, which would make the index below negative
                // at p = 1, so this has to hold first.
                QVERIFY(start >= 0);
                for (int p = 1; p <= 13; ++p) {
                    const QString v = PlanetVariant::variant_for(group, {1, system, p});
                    // Each position moves one entry on and wraps at the end. With start 2 in a
                    // list of six, p = 5 gives (2 + 5 - 1) % 6 = 0, the first entry.
                    QCOMPARE(v, list[(start + p - 1) % list.size()]);
                }
                // 7 - 1 is a multiple of both group lengths.
                QCOMPARE(PlanetVariant::variant_for(group, {1, system, 7}), first);
            }
        }
        // Negative positions from outside still index the list.
        QVERIFY(PlanetVariant::is_variant(PlanetVariant::variant_for("ice", {1, 2, -5})));
    }

    void every_variant_has_its_look_row() {
        const auto& rows = PlanetVariant::biomes();
        // The sizes must match before the loop, since it indexes `names()` with row numbers.
        QCOMPARE(int(rows.size()), int(PlanetVariant::names().size()));
        for (int i = 0; i < int(rows.size()); ++i) {
            QCOMPARE(QString(rows[size_t(i)].name), PlanetVariant::names()[i]);
            // Looking a row up by its own name must lead back to it, so a duplicate or misspelt
            // name shows up here.
            QCOMPARE(QString(PlanetVariant::biome(rows[size_t(i)].name).name), PlanetVariant::names()[i]);
            // Dust of every row moves and shows some particles; veins have a width.
            QVERIFY(rows[size_t(i)].dust_dir.length() > 0.5f);
            QVERIFY(rows[size_t(i)].dust_share > 0.0f && rows[size_t(i)].vein_width > 0.0f);
        }
        // The look lookup falls back to class_m just as `variant_for` does, so an unknown surface
        // gets a matching name and look.
        QCOMPARE(QString(PlanetVariant::biome("gas_giant").name), QString("class_m"));
        // Characters: broad glowing veins, falling and rising dust, every crystal shard on ice.
        for (const char* name : {"volcanic", "sulfur"})
            QVERIFY(PlanetVariant::biome(name).vein_width > 0.01f && PlanetVariant::biome(name).vein_strength > 2.0f);
        for (const char* name : {"ice", "tundra", "methane", "autumn", "sulfur"})
            QVERIFY2(PlanetVariant::biome(name).dust_gravity.y() < 0.0f, name);
        // The sign of y tells the direction: negative falls, positive rises.
        for (const char* name : {"jungle", "volcanic"})
            QVERIFY2(PlanetVariant::biome(name).dust_gravity.y() > 0.0f, name);
        QCOMPARE(PlanetVariant::biome("ice").crystal_share, 1.0f);
    }

    void sun_stand_by_place() {
        const SunStand none = PlanetVariant::sun_stand_for({0, 0, 0});
        // The all-zero place has one fixed stand, which callers without a real place can rely on.
        QCOMPARE(none.height, 40.0);
        QCOMPARE(none.turn, 37.0);
        // Both start outside the accepted 34 to 54, so the first stand replaces each of them.
        double low = 90, high = 0;
        for (int system = 1; system <= 60; ++system)
            for (int position = 1; position <= 15; ++position) {
                const SunStand s = PlanetVariant::sun_stand_for({2, system, position});
                QVERIFY(s.height >= 34.0 && s.height <= 54.0);
                QVERIFY(s.turn >= 8.0 && s.turn <= 56.0);
                low = std::min(low, s.height), high = std::max(high, s.height);
            }
        // The accepted range is 20 wide: stands from 36 to 52 would pass with 16, a constant stand
        // gives 0.
        QVERIFY(high - low > 15.0); // spread over the range, not one stand
        const SunStand a = PlanetVariant::sun_stand_for({1, 2, 3});
        const SunStand b = PlanetVariant::sun_stand_for({1, 2, 4});
        // One differing angle is enough, as two neighbours may share the other.
        QVERIFY(a.height != b.height || a.turn != b.turn); // neighbours differ
    }
};

ORBANEL_TEST_MAIN(TestPlanetVariant)
#include "test_planet_variant.moc"
