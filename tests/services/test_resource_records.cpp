// Readers of resource triples, coordinates and reward bundles: defaults of missing and mistyped
// fields.
#include "coords.h"
#include "records_test_support.h"
#include "resource_triple.h"
#include "reward_bundle.h"
#include "test_support.h"

// Checks three small readers that turn JSON objects into plain values: resource amounts,
// coordinates and reward bundles. None of them reports an error; a missing or mistyped field takes
// a default, which for coordinates the caller chooses. The bundle keeps its resources in a member
// with the same any_positive check that the first slot covers.
class TestResourceRecords : public QObject {
    Q_OBJECT
private slots:
    void resource_triple() {
        const struct {
            const char* name;
            const char* json;
            double metal, crystal, deuterium, energy;
            // True as soon as metal, crystal or deuterium is above zero. Energy is left out, so 40
            // energy alone gives false, and a metal of -5 does not count either.
            bool any;
        } cases[] = {
            {"empty", "{}", 0, 0, 0, 0, false},
            {"full", R"({"metal": 1500, "crystal": 0.5, "deuterium": 3, "energy": 40})", 1500, 0.5, 3, 40,
             true},
            {"only energy counts for nothing", R"({"energy": 40})", 0, 0, 0, 40, false},
            {"negative", R"({"metal": -5, "crystal": 0})", -5, 0, 0, 0, false},
            {"wrong types", R"({"metal": "1500", "crystal": true, "deuterium": null, "energy": [1]})", 0, 0,
             0, 0, false},
            {"one of several", R"({"metal": "x", "deuterium": 1e-3})", 0, 0, 0.001, 0, true},
        };
        for (const auto& c : cases) {
            const ResourceTriple r = ResourceTriple::read(json(c.json));
            // Exact comparison also holds for 0.001, since the text 1e-3 and the literal in the
            // table give the same nearest double.
            QVERIFY2(r.metal == c.metal && r.crystal == c.crystal && r.deuterium == c.deuterium, c.name);
            QVERIFY2(r.energy == c.energy, c.name);
            QVERIFY2(r.any_positive() == c.any, c.name);
            // The lookup by key and the named fields must agree, energy included.
            QVERIFY2(r.amount("metal") == c.metal && r.amount("crystal") == c.crystal &&
                         r.amount("deuterium") == c.deuterium && r.amount("energy") == c.energy,
                     c.name);
        }
        // A key that is none of the four resources gives 0, even though the JSON has a number
        // under it.
        QCOMPARE(ResourceTriple::read(json(R"({"Metal": 5, "gold": 7})")).amount("gold"), 0.0);
        QCOMPARE(ResourceTriple::read(json(R"({"Metal": 5})")).metal, 0.0); // keys are exact
    }

    void coordinates() {
        const struct {
            const char* name;
            const char* json;
            // Replaces only a field that is absent or not a number. A 0 that was sent stays 0 even
            // when this is 1, so a default of 1 does not guarantee coordinates of at least 1.
            qint64 missing;
            qint64 galaxy, system, position;
        } cases[] = {
            {"empty", "{}", 0, 0, 0, 0},
            {"empty, filled with 1", "{}", 1, 1, 1, 1},
            {"full", R"({"galaxy": 1, "system": 42, "position": 7})", 1, 1, 42, 7},
            {"zero is a value", R"({"galaxy": 0, "system": 0, "position": 0})", 1, 0, 0, 0},
            {"position missing", R"({"galaxy": 2, "system": 5})", 1, 2, 5, 1},
            {"wrong types", R"({"galaxy": "2", "system": null, "position": {"x": 1}})", 1, 1, 1, 1},
            {"fractions cut toward zero", R"({"galaxy": 2.9, "system": -3.5, "position": 0.2})", 0, 2, -3, 0},
            {"beyond whole numbers", R"({"galaxy": 1e300, "system": 5000000000})", 0, 0, 5000000000, 0},
        };
        for (const auto& c : cases) {
            // Fields are filled one by one: galaxy 2 and system 5 without a position give 2, 5, 1.
            // The system of 5000000000 is beyond 32 bits and must survive whole, so the fields
            // have to stay 64 bits wide.
            const Coords at = Coords::read(json(c.json), c.missing);
            QVERIFY2(at.galaxy == c.galaxy && at.system == c.system && at.position == c.position, c.name);
        }
    }

    void reward_bundle() {
        // The amounts stand at the top level of the object, beside "percent" and "hours", not in a
        // nested "resources" part.
        const RewardBundle full = RewardBundle::read(json(
            R"({"metal": 100, "crystal": 5, "percent": 25, "hours": 1.5,
                "ships": {"light_fighter": 3, "cruiser": 1.7, "bomber": "2"}})"));
        QCOMPARE(full.resources.metal, 100.0);
        QCOMPARE(full.resources.crystal, 5.0);
        QCOMPARE(full.resources.deuterium, 0.0);
        QCOMPARE(full.percent, 25.0);
        QCOMPARE(full.hours, 1.5);
        // In the object's (key) order; a count that is not a number is 0, a fraction is cut.
        QCOMPARE(full.ships.size(), 3);
        QCOMPARE(full.ships[0].key, QString("bomber"));
        // The ship whose count is the string "2" stays in the list with 0 instead of being
        // dropped, so code that uses the list has to expect entries with a count of 0.
        QCOMPARE(full.ships[0].count, qint64(0));
        QCOMPARE(full.ships[1].key, QString("cruiser"));
        QCOMPARE(full.ships[1].count, qint64(1));
        QCOMPARE(full.ships[2].key, QString("light_fighter"));
        QCOMPARE(full.ships[2].count, qint64(3));

        const struct {
            const char* name;
            const char* json;
        } empty_cases[] = {
            {"empty", "{}"},
            {"wrong types",
             R"({"metal": "100", "percent": "25", "hours": true, "ships": [["light_fighter", 3]]})"},
            {"ships as a number", R"({"ships": 3})"},
        };
        // Input without usable values gives an empty bundle.
        for (const auto& c : empty_cases) {
            const RewardBundle b = RewardBundle::read(json(c.json));
            QVERIFY2(!b.resources.any_positive(), c.name);
            QVERIFY2(b.percent == 0 && b.hours == 0, c.name);
            // Ships must be an object of key and count. A list of pairs, such as light_fighter
            // with 3, gives no entries at all.
            QVERIFY2(b.ships.isEmpty(), c.name);
        }
    }
};

ORBANEL_TEST_MAIN(TestResourceRecords)
#include "test_resource_records.moc"
