// The planet record reader: defaults of missing and mistyped fields, the storage caps that decide
// what ticks, and the per-key reads of levels, counts and strands.
#include "json_read.h"
#include "planet_record.h"
#include "records_test_support.h"
#include "test_support.h"

#include <optional>

namespace {
// Reads PlanetRecord from JSON texts and checks that bad input gives a defined default rather than
// an error. The first two slots walk tables of complete expected records, so each row also checks
// the fields it does not mention; the last slot reads levels, counts and strands by key. Every
// read starts from its own text, so rows and slots do not depend on each other. The helper here
// turns an optional cap into text for failure messages, where a missing cap must look different
// from a cap of 0.
QByteArray describe(std::optional<double> v) {
    return v ? QByteArray::number(*v) : QByteArray("none");
}
} // namespace

class TestPlanetRecord : public QObject {
    Q_OBJECT
private slots:
    // A missing field and one of the wrong type give the same default, and the string "7" is not
    // converted to a number. An empty name is still a valid string, so it stays empty instead of
    // becoming "Planet".
    void scalar_fields() {
        const struct {
            const char* name;
            const char* json;
            qint64 id;
            const char* planet_name;
            qint64 galaxy, system, position;
            // Held between 1 and COUNT_MAX: 0 and -4 become 1, 2.9 is cut to 2, and 3e9 ends at
            // COUNT_MAX. Coordinates have no such floor, so a system of -3.5 reads as -3.
            int strand_slots;
        } cases[] = {
            {"empty", "{}", 0, "Planet", 0, 0, 0, 1},
            {"full",
             R"({"id": 7, "name": "Kolonie", "galaxy": 2, "system": 41, "position": 9, "strand_slots": 3})",
             7, "Kolonie", 2, 41, 9, 3},
            {"wrong types",
             R"({"id": "7", "name": 5, "galaxy": [2], "system": "41", "position": null, "strand_slots": "3"})",
             0, "Planet", 0, 0, 0, 1},
            {"empty name stays empty", R"({"id": 1, "name": ""})", 1, "", 0, 0, 0, 1},
            {"fractions cut toward zero", R"({"id": 7.9, "system": -3.5, "strand_slots": 2.9})", 7, "Planet",
             0, -3, 0, 2},
            {"no slots below one", R"({"strand_slots": 0})", 0, "Planet", 0, 0, 0, 1},
            {"negative slots", R"({"strand_slots": -4})", 0, "Planet", 0, 0, 0, 1},
            {"slots beyond an int held", R"({"strand_slots": 3e9})", 0, "Planet", 0, 0, 0, COUNT_MAX},
            {"id beyond whole numbers", R"({"id": 1e300})", 0, "Planet", 0, 0, 0, 1},
        };
        for (const auto& c : cases) {
            const PlanetRecord p = PlanetRecord::read(json(c.json));
            QVERIFY2(p.id == c.id, c.name);
            QVERIFY2(p.name == QString(c.planet_name), c.name);
            QVERIFY2(p.coords.galaxy == c.galaxy && p.coords.system == c.system &&
                         p.coords.position == c.position,
                     c.name);
            QVERIFY2(p.strand_slots == c.strand_slots, c.name);
        }
    }

    // Parts that are not objects count as absent. The rates and the energy balance may be
    // negative, so -20 and -12.5 come through unchanged.
    void stocks_caps_and_production() {
        const struct {
            const char* name;
            const char* json;
            double metal, crystal, deuterium; // resources
            // Empty means that no cap was sent, which differs from a cap of 0. A null under a
            // storage key counts as sent and gives 0.0, while a storage part that is no object at
            // all leaves all three empty.
            std::optional<double> cap_metal, cap_crystal, cap_deuterium;
            double metal_rate, deuterium_rate, energy_balance;
        } cases[] = {
            {"absent", "{}", 0, 0, 0, {}, {}, {}, 0, 0, 0},
            {"full",
             R"({"resources": {"metal": 900.5, "crystal": 400, "deuterium": 10},
                 "storage": {"metal": 1000, "crystal": 2000, "deuterium": 3000},
                 "production": {"metal_per_hour": 3600, "deuterium_per_hour": -20, "energy_balance": -12.5}})",
             900.5, 400, 10, 1000.0, 2000.0, 3000.0, 3600, -20, -12.5},
            // A cap that is there but not a number holds the stock at 0; a missing one lets it be.
            {"cap of the wrong type",
             R"({"storage": {"metal": "voll", "crystal": null}})",
             0,
             0,
             0,
             0.0,
             0.0,
             {},
             0,
             0,
             0},
            {"parts that are not objects",
             R"({"resources": [1, 2, 3], "storage": 5, "production": "x"})",
             0,
             0,
             0,
             {},
             {},
             {},
             0,
             0,
             0},
            {"amounts of the wrong type",
             R"({"resources": {"metal": "9", "crystal": true},
                 "production": {"metal_per_hour": "60", "energy_balance": null}})",
             0,
             0,
             0,
             {},
             {},
             {},
             0,
             0,
             0},
        };
        for (const auto& c : cases) {
            const PlanetRecord p = PlanetRecord::read(json(c.json));
            // Exact comparison of doubles works because the parsed amounts and the literals in the
            // table are the same values, with no arithmetic in between.
            QVERIFY2(p.resources.metal == c.metal && p.resources.crystal == c.crystal &&
                         p.resources.deuterium == c.deuterium,
                     c.name);
            // An empty optional never equals one holding 0.0, so mixing up "no cap" and "cap of 0"
            // fails here.
            QVERIFY2(p.storage.metal == c.cap_metal,
                     c.name + QByteArray(": metal cap ") + describe(p.storage.metal));
            QVERIFY2(p.storage.crystal == c.cap_crystal, c.name);
            QVERIFY2(p.storage.deuterium == c.cap_deuterium, c.name);
            // The lookup by key must agree with the field of the same name.
            QVERIFY2(p.storage.cap("crystal") == c.cap_crystal, c.name);
            QVERIFY2(p.production.metal_per_hour == c.metal_rate, c.name);
            QVERIFY2(p.production.deuterium_per_hour == c.deuterium_rate, c.name);
            QVERIFY2(p.production.energy_balance == c.energy_balance, c.name);
        }
        // Energy has no cap, even when the storage object contains a number for it.
        QVERIFY(!PlanetRecord::read(json(R"({"storage": {"energy": 5}})")).storage.cap("energy"));
    }

    // The accessors take any key. One that is missing or holds something other than a number reads
    // as 0, so a caller cannot tell an unknown building from one at level 0.
    void levels_counts_and_strands() {
        const PlanetRecord p = PlanetRecord::read(json(R"({
            "buildings": {"metal_mine": 4, "shipyard": 2.9, "lab": "3"},
            "ships": {"light_fighter": 12},
            "defenses": {"rocket_launcher": 5},
            "strands": {"metal_mine": [4, "x", 2], "crystal_mine": 3, "solar_plant": []}})"));
        QCOMPARE(p.building_level("metal_mine"), 4);
        // 2.9 is cut, not rounded, so a level counts only once it is complete.
        QCOMPARE(p.building_level("shipyard"), 2);
        QCOMPARE(p.building_level("lab"), 0);
        QCOMPARE(p.building_level("missing"), 0);
        QCOMPARE(p.ship_count("light_fighter"), 12);
        QCOMPARE(p.ship_count("rocket_launcher"), 0); // counts stay apart by kind
        QCOMPARE(p.defense_count("rocket_launcher"), 5);
        // The entry that is not a number becomes 0 but keeps its place. Dropping it would move the
        // 2 from index 2 to index 1.
        QCOMPARE(p.strand_levels("metal_mine"), QList<int>({4, 0, 2}));
        QVERIFY(p.strand_levels("crystal_mine").isEmpty()); // not a list
        // Asks only whether the key is there, not whether it holds usable levels. Both the number
        // 3 and the empty list count as present.
        QVERIFY(p.has_strands("crystal_mine"));
        QVERIFY(p.has_strands("solar_plant"));
        QVERIFY(!p.has_strands("metal_storage"));

        // Parts that are not objects read as empty.
        const PlanetRecord bare =
            PlanetRecord::read(json(R"({"buildings": [4], "ships": 3, "strands": "x"})"));
        QCOMPARE(bare.building_level("metal_mine"), 0);
        QCOMPARE(bare.ship_count("light_fighter"), 0);
        QVERIFY(!bare.has_strands("metal_mine"));

        // Numbers out of range stay in 0..COUNT_MAX instead of wrapping, so a next level is an int.
        const PlanetRecord wild = PlanetRecord::read(json(R"({
            "buildings": {"metal_mine": 2147483648, "shipyard": -3, "lab": 4294967297},
            "ships": {"light_fighter": 1e300}, "defenses": {"rocket_launcher": 9e15},
            "strands": {"metal_mine": [2147483647, -1]}})"));
        // 2147483648 is one more than a 32-bit int can hold and would turn negative if it were
        // simply converted.
        QCOMPARE(wild.building_level("metal_mine"), COUNT_MAX);
        QCOMPARE(wild.building_level("shipyard"), 0);
        // 4294967297 is 2^32 + 1, so keeping only the low 32 bits would give a believable level of
        // 1.
        QCOMPARE(wild.building_level("lab"), COUNT_MAX);
        QCOMPARE(wild.ship_count("light_fighter"), 0); // beyond any whole number: not a number
        QCOMPARE(wild.defense_count("rocket_launcher"), COUNT_MAX);
        // The limits apply to each strand on its own: the largest int stays at COUNT_MAX and -1
        // becomes 0.
        QCOMPARE(wild.strand_levels("metal_mine"), QList<int>({COUNT_MAX, 0}));
    }
};

ORBANEL_TEST_MAIN(TestPlanetRecord)
#include "test_planet_record.moc"
