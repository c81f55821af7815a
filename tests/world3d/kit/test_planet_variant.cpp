// Planet surface variants: the places the look table is checked against, rows and unknown
// surfaces, and the run of a group's variants through one system.
#include "planet_variant.h"
#include "test_support.h"

#include <QtTest>

class TestPlanetVariant : public QObject {
    Q_OBJECT
private slots:
    void places_per_group() {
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
            const QString at =
                QString("%1:%2:%3").arg(c.where.galaxy).arg(c.where.system).arg(c.where.position);
            QVERIFY2(PlanetVariant::variant_for("class_m", c.where) == c.class_m, qPrintable(at));
            QVERIFY2(PlanetVariant::variant_for("ice", c.where) == c.ice, qPrintable(at));
            QVERIFY2(PlanetVariant::variant_for("volcanic", c.where) == c.volcanic, qPrintable(at));
        }
    }

    void rows_and_unknown_surfaces() {
        for (const PlanetPlace& where : {PlanetPlace{0, 0, 0}, PlanetPlace{3, 4711, 9}}) {
            QCOMPARE(PlanetVariant::variant_for("desert", where), QString("desert"));
            QCOMPARE(PlanetVariant::variant_for("methane", where), QString("methane"));
            QCOMPARE(PlanetVariant::variant_for("gas_giant", where), QString("class_m"));
            QCOMPARE(PlanetVariant::variant_for("", where), QString("class_m"));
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
                QVERIFY(start >= 0);
                for (int p = 1; p <= 13; ++p) {
                    const QString v = PlanetVariant::variant_for(group, {1, system, p});
                    QCOMPARE(v, list[(start + p - 1) % list.size()]);
                }
                // 7 - 1 is a multiple of both group lengths.
                QCOMPARE(PlanetVariant::variant_for(group, {1, system, 7}), first);
            }
        }
        // Negative positions from outside still index the list.
        QVERIFY(PlanetVariant::is_variant(PlanetVariant::variant_for("ice", {1, 2, -5})));
    }
};

ORBANEL_TEST_MAIN(TestPlanetVariant)
#include "test_planet_variant.moc"
