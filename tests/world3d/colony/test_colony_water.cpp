/*
 * Checks the colony's water on its own, without a world or models. A bake turns a noise function
 * and lists of circles and segments to keep dry into a grid of distances, negative under water and
 * positive on land, and the queries for distance, ground and shore read that grid. Three tests
 * share the field baked from the real colony layout; two others bake flat noise without dry lists,
 * so that the river and the lake stand alone. The river line, the carving and the looks are static
 * and need no bake.
 */
#include "colony_layout.h"
#include "colony_water.h"
#include "test_support.h"

#include <cmath>

namespace {
// A rough, seamless fake of the height noise.
double fake_noise(QVector2D p) {
    // Whole numbers of periods per unit (3, 2 and 7) make the values at 0 and 1 meet. The sum
    // stays between 0.05 and 0.95.
    return 0.5 + 0.25 * std::sin(2 * M_PI * p.x() * 3) * std::cos(2 * M_PI * p.y() * 2) +
           0.2 * std::sin(2 * M_PI * (p.x() + p.y()) * 7);
}

struct DryLists {
    std::vector<ColonyWater::Circle> circles;
    std::vector<ColonyWater::Segment> segments;
};
// The inputs of the bake taken from the layout: a circle per slot, 1.55 wider than the slot, and a
// segment per road. A road holds two slot indices, so it runs from slot centre to slot centre.
DryLists colony_dry_lists() {
    DryLists lists;
    for (int i = 0; i < Colony::SLOT_COUNT; ++i)
        lists.circles.push_back({Colony::SLOTS[i].pos, Colony::slot_radius(i) + 1.55});
    for (const auto& road : Colony::ROADS)
        lists.segments.push_back({Colony::SLOTS[road[0]].pos, Colony::SLOTS[road[1]].pos});
    return lists;
}
ColonyWater baked_colony_water() {
    ColonyWater water;
    const DryLists lists = colony_dry_lists();
    water.bake(fake_noise, lists.circles, lists.segments);
    return water;
}
// The grid starts at (22, −90) with cells of 0.8. Cell (0, 0) has its centre at (22.4, −89.6),
// cell (104, 89) at (105.6, −18.4).
QVector2D cell_centre(int x, int y) {
    return {float(22 + (x + 0.5) * 0.8), float(-90 + (y + 0.5) * 0.8)};
}
} // namespace

class TestColonyWater : public QObject {
    Q_OBJECT
private slots:
    void before_baking_everything_is_dry_and_unchanged() {
        ColonyWater water;
        // An unbaked field answers 8 everywhere, which is the reading for plain dry land, so
        // callers need no check of their own before the bake.
        QCOMPARE(water.sdf({47.5f, -37.0f}), 8.0);
        QCOMPARE(water.sdf({-300, 300}), 8.0);
        for (double h : {-3.0, 0.0, 2.5})
            QCOMPARE(water.ground(h, {47.5f, -37.0f}), h);
        QCOMPARE(water.field_width(), 0);
    }

    void the_border_stays_dry_and_outside_reads_the_border() {
        const ColonyWater water = baked_colony_water();
        QCOMPARE(water.field_width(), 105);
        QCOMPARE(water.field_height(), 90);
        for (int x = 0; x < 105; ++x)
            for (int y : {0, 89})
                QVERIFY(water.sdf(cell_centre(x, y)) >= 5.2 - 1e-5);
        for (int y = 0; y < 90; ++y)
            for (int x : {0, 104})
                QVERIFY(water.sdf(cell_centre(x, y)) >= 5.2 - 1e-5);
        // A point outside is moved to the nearest border cell: x = 0 reads the first column at the
        // same height of the grid, and the far corner point reads cell (104, 0).
        QCOMPARE(water.sdf({0, -50}), water.sdf({22.4f, -50}));
        QCOMPARE(water.sdf({300, -200}), water.sdf({105.6f, -89.6f}));
        // The lake itself is there.
        QVERIFY(water.sdf({47.5f, -37.0f}) < 0.0);
    }

    void slots_and_roads_stay_dry() {
        const ColonyWater water = baked_colony_water();
        const DryLists lists = colony_dry_lists();
        int checked = 0;
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 105; ++x) {
                const QVector2D p = cell_centre(x, y);
                // Three floats per cell, row by row, with the distance first: cell (2, 1) starts
                // at (105 + 2) * 3 = 321.
                const float s = water.cells()[(size_t(y) * 105 + x) * 3];
                for (const auto& [c, r] : lists.circles) {
                    const double d = (p - c).length();
                    if (d <= r) {
                        QVERIFY2(s >= 1.6 - 1e-4, qPrintable(QString("%1,%2").arg(x).arg(y)));
                        ++checked;
                    }
                }
                for (const auto& [a, b] : lists.segments) {
                    const QVector2D v = b - a;
                    // The nearest point on the road. Clamping t to 0..1 keeps it between the two
                    // ends, so the dry strip ends in half circles of radius 2.2.
                    const double t = std::clamp(
                        double(QVector2D::dotProduct(p - a, v)) / double(v.lengthSquared()), 0.0, 1.0);
                    if ((p - (a + v * float(t))).length() <= 2.2) {
                        QVERIFY(s >= 1.6 - 1e-4);
                        ++checked;
                    }
                }
            }
        // The checks above run just for cells inside a circle or beside a road. Without this count
        // the test would pass even if the grid met neither.
        QVERIFY(checked > 50);
        // geo_power lies within the grown field: its centre holds at least min(1.6 + radius, 8).
        const int geo = Colony::slot_index(QStringLiteral("geo_power"));
        QVERIFY(water.sdf(Colony::SLOTS[geo].pos) >=
                std::min(1.6 + Colony::slot_radius(geo) + 1.55, 8.0) - 0.05);
    }

    void the_river_narrows_and_closes() {
        const std::vector<QVector2D> line = ColonyWater::river_line();
        QCOMPARE(int(line.size()), 46);
        QCOMPARE(line.front(), ColonyWater::river().front());
        QCOMPARE(line.back(), ColonyWater::river().back());
        const std::vector<double> lengths = ColonyWater::line_lengths(line);
        QCOMPARE(lengths.front(), 0.0);
        QVERIFY(std::is_sorted(lengths.begin(), lengths.end()));
        // On a flat noise the river's middle is wet and its mouth dry.
        ColonyWater water;
        // With the same noise everywhere and nothing to keep dry, wet and dry come from the shape
        // of the river and lake alone.
        water.bake([](QVector2D) { return 0.5; }, {}, {});
        QVERIFY(water.sdf(line[20]) < -0.5);
        QVERIFY(water.sdf(line[45]) > 0.0);
    }

    void shore_points_stay_within_thirty_metres() {
        const ColonyWater water = baked_colony_water();
        const QVector2D centre(47.5f, -37.0f);
        for (double a = 0; a < 2 * M_PI; a += 0.2) {
            const QVector2D p = water.shore_point(a, 0.0);
            const double r = (p - centre).length();
            QVERIFY(r >= 2.0 - 1e-4 && r < 30.4 + 1e-3);
            // Below 29.9 the search has found a shore and the point must be dry. Beyond that it
            // may have given up, and the point may be wet.
            if (r < 29.9) QVERIFY(water.sdf(p) >= 0.0);
            // The second argument moves the point further out in the same direction: a shore at 12
            // gives 14 with an offset of 2.
            QVERIFY(std::abs((water.shore_point(a, 2.0) - centre).length() - (r + 2.0)) < 1e-3);
        }
        ColonyWater wet; // a field all under water: the search gives up at 30 m
        wet.bake([](QVector2D) { return 0.5; }, {}, {});
        QVERIFY((wet.shore_point(M_PI, 0.0) - centre).length() < 30.4 + 1e-3);
    }

    void carving_cuts_the_bed_and_raises_the_bank() {
        // Deep inside: the bed at level − depth; far out: unchanged; low ground by the outline: banked.
        QVERIFY(std::abs(ColonyWater::carve(0.0, -6.0) - (-0.55 - 2.6)) < 1e-12);
        QCOMPARE(ColonyWater::carve(3.0, 6.0), 3.0);
        QCOMPARE(ColonyWater::carve(-2.0, 6.0), -2.0);
        QVERIFY(ColonyWater::carve(-2.0, 2.0) > -2.0);
        QVERIFY(ColonyWater::carve(1.0, 0.0) <= -0.25 + 1e-9);
    }

    void unknown_variants_take_the_reference_look() {
        QCOMPARE(ColonyWater::looks().size(), size_t(12));
        QCOMPARE(QLatin1String(ColonyWater::look_for(QStringLiteral("ice")).variant), QLatin1String("ice"));
        QCOMPARE(ColonyWater::look_for(QStringLiteral("ice")).frozen, 1.0);
        // A name missing from the table gets the class_m row instead of an empty one.
        QCOMPARE(QLatin1String(ColonyWater::look_for(QStringLiteral("gas_giant")).variant),
                 QLatin1String("class_m"));
    }
};

ORBANEL_TEST_MAIN(TestColonyWater)
#include "test_colony_water.moc"
