// Readers of the catalogue's unit definitions and their prerequisites.
#include "records_test_support.h"
#include "test_support.h"
#include "unit_definition.h"

#include <QJsonArray>

class TestUnitDefinition : public QObject {
    Q_OBJECT
private slots:
    void definition() {
        const struct {
            const char* json;
            const char* key;
            const char* name;
        } cases[] = {
            {"{}", "", ""},
            {R"({"key": "metal_mine", "name": "Metallmine"})", "metal_mine", "Metallmine"},
            {R"({"key": 5, "name": null})", "", ""},
            {R"({"key": "cruiser", "name": ["Kreuzer"]})", "cruiser", ""},
        };
        for (const auto& c : cases) {
            const UnitDefinition d = UnitDefinition::read(json(c.json));
            // The rows have no name of their own, so the JSON text is printed on failure. The
            // cruiser row shows that the fields are read independently: a name of the wrong type
            // leaves the key intact.
            QVERIFY2(d.key == QString(c.key) && d.name == QString(c.name), c.json);
        }
    }

    void requirements() {
        // Six entries go in and four come out: the text "shipyard" and the number 4 are dropped,
        // and the objects close up in their order, so laser_tech ends at index 3. An object
        // without a key is kept.
        const QList<Requirement> list = Requirement::read_list(QJsonArray{
            QJsonObject{{"key", "energy_tech"}, {"level", 3}}, "shipyard", QJsonObject{{"key", "lab"}},
            QJsonObject{{"level", "2"}}, 4, QJsonObject{{"key", "laser_tech"}, {"level", 2.9}}});
        QCOMPARE(list.size(), 4);
        QCOMPARE(list[0].key, QString("energy_tech"));
        QCOMPARE(list[0].level, qint64(3));
        QCOMPARE(list[1].key, QString("lab")); // level absent: 0
        QCOMPARE(list[1].level, qint64(0));
        QCOMPARE(list[2].key, QString()); // key absent, level of the wrong type
        QCOMPARE(list[2].level, qint64(0));
        // The fraction is cut off, not rounded: 2.9 gives 2.
        QCOMPARE(list[3].level, qint64(2));

        // The first object would be a valid entry inside a list; on its own it is not taken as a
        // list of one.
        const QJsonValue not_lists[] = {QJsonValue(), QJsonObject{{"key", "lab"}, {"level", 1}}, "lab", 3};
        for (const QJsonValue& v : not_lists)
            QVERIFY(Requirement::read_list(v).isEmpty());
    }
};

ORBANEL_TEST_MAIN(TestUnitDefinition)
#include "test_unit_definition.moc"
