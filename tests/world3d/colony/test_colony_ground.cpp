/*
 * Checks the colony's slot table, its ground heights and its two baked road textures against
 * values worked out separately in the tests. Heights are tested with synthetic pictures, so the
 * expected numbers follow from a known byte or a closed formula. The texture tests bake a map,
 * walk its texels through the shared helpers and recompute each distance by brute force. Both maps
 * are read the same way: N by N texels, row by row, two floats each, with world coordinates from
 * -ROAD_EXTENT to ROAD_EXTENT.
 */
#include "colony_fixtures.h"
#include "colony_ground.h"
#include "colony_layout.h"
#include "colony_water.h"
#include "test_support.h"

#include <cmath>

namespace {
constexpr int N = Colony::ROAD_TEX;
constexpr double S = 2.0 * Colony::ROAD_EXTENT / N;

// The half step gives the middle of the texel, not its edge: texel 0 lies at S/2 - ROAD_EXTENT.
// The inverse used below is floor((x + ROAD_EXTENT) / S).
double texel_centre(int i) {
    return (i + 0.5) * S - Colony::ROAD_EXTENT;
}
// Points into the map's own storage, so the map must outlive the pointer. i is the column along x,
// j the row along the ground's second axis.
const float* texel(const std::vector<float>& map, int i, int j) {
    return &map[(size_t(j) * N + i) * 2];
}
double segment_distance(QVector2D p, QVector2D a, QVector2D b) {
    const QVector2D v = b - a;
    // Clamping t makes points past an end measure to that end. For a = (0, 0), b = (10, 0), p =
    // (13, 4), t falls from 1.3 to 1 and the distance is 5. a and b must differ, or this divides
    // by zero.
    const double t =
        std::clamp(double(QVector2D::dotProduct(p - a, v)) / double(v.lengthSquared()), 0.0, 1.0);
    return (p - (a + v * float(t))).length();
}
} // namespace

class TestColonyGround : public QObject {
    Q_OBJECT
private slots:
    void slot_radius_is_half_the_size_plus_a_ring() {
        QCOMPARE(Colony::slot_radius(0), 8.0);
        QCOMPARE(Colony::slot_radius(14), 9.0);
        QCOMPARE(Colony::slot_radius(19), 0.0);
        QCOMPARE(Colony::slot_index(QStringLiteral("shipyard")), 14);
        // An unknown key gives -1, which must not be used as an index.
        QCOMPARE(Colony::slot_index(QStringLiteral("moon_base")), -1);
    }

    void height_is_zero_before_the_picture_and_on_the_plateau() {
        ColonyGround ground;
        QCOMPARE(ground.height_at({150, 20}), 0.0);
        ground.set_image(wavy_height_image());
        for (double angle = 0; angle < 2 * M_PI; angle += 0.37)
            for (double d : {0.0, 30.0, 76.9}) {
                const QVector2D p(float(std::cos(angle) * d), float(std::sin(angle) * d));
                QCOMPARE(ground.height_at(p), 0.0);
            }
        // Without this, a ground that returned zero everywhere would pass the loop above.
        QVERIFY(ground.height_at({0, 140}) != 0.0);
    }

    void height_at_the_rim_follows_the_formula() {
        ColonyGround ground;
        for (std::uint8_t v : {std::uint8_t(0), std::uint8_t(102), std::uint8_t(255)}) {
            ground.set_image(flat_height_image(v));
            const double h = v / 255.0;
            // For v = 102, h is 0.4 and the height is -0.18 + 24.7 = 24.52. The picture is flat,
            // so where it is sampled has no influence.
            const double expected = (h - 0.42) * 9.0 + 26.0 * (0.55 + h);
            // These points lie 200, about 200.01 and about 205.06 from the origin, so the formula
            // must hold past 200 as well as on it.
            for (QVector2D p : {QVector2D(200, 0), QVector2D(-141.43f, 141.43f), QVector2D(205, 5)})
                QVERIFY2(std::abs(ground.height_at(p) - expected) < 1e-4,
                         qPrintable(QString("%1 vs %2").arg(ground.height_at(p)).arg(expected)));
        }
    }

    void sampling_wraps_and_blends_bilinearly() {
        HeightImage image{2, 2, {0, 255, 255, 0}};
        QCOMPARE(image.sample({0.25f, 0.25f}), 0.0); // texel centre (0, 0)
        QCOMPARE(image.sample({0.75f, 0.25f}), 1.0);
        QCOMPARE(image.sample({1.25f, -0.75f}), 0.0); // one turn later
        QCOMPARE(image.sample({0.5f, 0.25f}), 0.5);
        QCOMPARE(image.sample({0.0f, 0.25f}), 0.5); // between texel 1 and, wrapped, texel 0
    }

    void carving_lowers_the_lake_only() {
        ColonyGround ground;
        ground.set_image(flat_height_image(128));
        ColonyWater water;
        water.bake([](QVector2D) { return 0.5; }, {}, {});
        ground.set_water(&water);
        // About 60 from the origin, within the distance where the plateau is flat, so a height
        // below zero here can come only from the carving.
        const QVector2D lake_centre(47.5f, -37.0f);
        QVERIFY(water.sdf(lake_centre) < -4.0);
        QVERIFY(ground.height_at(lake_centre) < ColonyWater::LEVEL - 2.0);
        QCOMPARE(ground.height_at({-30, 10}), 0.0);
    }

    void road_map_runs_centre_to_centre_and_circles_every_slot() {
        const std::vector<float> map = bake_colony_road_map();
        // A slot centre can lie anywhere in its texel, at most half a diagonal from the texel's
        // centre, where the distance is measured.
        const double half_diagonal = S * std::sqrt(2.0) / 2.0;
        for (const Colony::Slot& slot : Colony::SLOTS) {
            const int i = int(std::floor((slot.pos.x() + Colony::ROAD_EXTENT) / S));
            const int j = int(std::floor((slot.pos.y() + Colony::ROAD_EXTENT) / S));
            QVERIFY2(texel(map, i, j)[0] <= half_diagonal + 1e-6, slot.key);
        }
        // Every texel equals the nearest road or ring where that lies within reach, and a texel
        // more than reach beyond every road box and ring square keeps 99.
        auto beyond = [](QVector2D p, QVector2D lo, QVector2D hi, double grow) {
            return p.x() < lo.x() - grow || p.x() > hi.x() + grow || p.y() < lo.y() - grow ||
                   p.y() > hi.y() + grow;
        };
        int untouched = 0;
        for (int j = 0; j < N; j += 3)
            for (int i = 0; i < N; i += 3) {
                const QVector2D p(float(texel_centre(i)), float(texel_centre(j)));
                double nearest = 99.0;
                bool outside_all = true;
                for (const auto& road : Colony::ROADS) {
                    const QVector2D a = Colony::SLOTS[road[0]].pos, b = Colony::SLOTS[road[1]].pos;
                    nearest = std::min(nearest, segment_distance(p, a, b));
                    outside_all =
                        outside_all &&
                        beyond(p, QVector2D(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                               QVector2D(std::max(a.x(), b.x()), std::max(a.y(), b.y())), 4.0 + 2 * S);
                }
                for (int s = 0; s < Colony::SLOT_COUNT; ++s) {
                    const QVector2D c = Colony::SLOTS[s].pos;
                    const double r = Colony::slot_radius(s);
                    // Distance to the circle, not the disc: a slot's own centre is r away from its
                    // ring.
                    nearest = std::min(nearest, std::abs(double((p - c).length()) - r));
                    outside_all = outside_all && beyond(p, c, c, r + 4.0 + 2 * S);
                }
                const float stored = texel(map, i, j)[0];
                // Distances are exact only below the reach of 4. Farther out a texel may hold a
                // larger value, up to the untouched 99, but never one below the true distance.
                if (nearest < 4.0)
                    QVERIFY2(std::abs(stored - nearest) < 1e-3, qPrintable(QString("%1,%2").arg(i).arg(j)));
                else
                    QVERIFY(stored >= nearest - 1e-3);
                if (outside_all) {
                    QCOMPARE(stored, 99.0f);
                    ++untouched;
                }
            }
        QVERIFY(untouched > 1000);
        QCOMPARE(texel(map, 4, 4)[0], 99.0f);
        QCOMPARE(texel(map, N - 3, 5)[0], 99.0f);
    }

    void road_map_keeps_the_earlier_of_two_equal_roads_and_measures_along() {
        // Two roads one metre either side of texel row 256, the second running backwards.
        const float z = float(texel_centre(256));
        const std::vector<float> map =
            bake_road_map({{{-5, z - 1}, {5, z - 1}}, {{5, z + 1}, {-5, z + 1}}}, {{{40, 40}, 3.0}});
        const int i = 256;
        const float* t = texel(map, i, 256);
        QCOMPARE(t[0], 1.0f);
        // On this texel both roads are 1 away, so only the distance along tells them apart: the
        // first gives x + 5, the second, running backwards, would give 5 - x.
        QVERIFY(std::abs(t[1] - (texel_centre(i) + 5)) < 1e-4); // along the first road
        // A ring: distance to the circle and arc length from angle 0.
        const int ri = int(std::floor((43.5 + 72) / S)), rj = int(std::floor((40 + 72) / S));
        const float* r = texel(map, ri, rj);
        const QVector2D p = QVector2D(float(texel_centre(ri)), float(texel_centre(rj))) - QVector2D(40, 40);
        QVERIFY(std::abs(r[0] - std::abs(p.length() - 3.0)) < 1e-4);
        double angle = std::atan2(p.y(), p.x());
        // atan2 gives -pi to pi; the shift makes the arc length run from 0 to a full turn, so an
        // angle just below zero lands near the end.
        if (angle < 0) angle += 2 * M_PI;
        QVERIFY(std::abs(r[1] - angle * 3.0) < 1e-4);
    }

    void ring_map_names_every_ring_a_point_may_mark() {
        // Points spread over each texel: every ring within reach of a point is among the two its
        // texel names, and a texel names a ring only near that ring.
        const std::vector<RoadRing> rings = colony_rings();
        const std::vector<float> map = bake_ring_map(rings);
        int marked = 0;
        for (int j = 0; j < N; ++j)
            for (int i = 0; i < N; ++i) {
                const float* t = texel(map, i, j);
                for (int k = 0; k < 2; ++k)
                    if (t[k] > 0) {
                        // Entries are ring index plus one, kept as floats, and 0 means no ring.
                        const RoadRing& ring = rings[size_t(t[k]) - 1];
                        const QVector2D c(float(texel_centre(i)), float(texel_centre(j)));
                        // A marked point can be up to 0.71 S from its texel's centre, so the
                        // centre may lie that much beyond the reach; S covers it.
                        QVERIFY(std::abs((c - ring.centre).length() - ring.radius) < RING_MARK_REACH + S);
                    }
                for (const double fy : {0.02, 0.5, 0.98})
                    for (const double fx : {0.02, 0.5, 0.98}) {
                        const QVector2D p(float((i + fx) * S - Colony::ROAD_EXTENT),
                                          float((j + fy) * S - Colony::ROAD_EXTENT));
                        for (size_t r = 0; r < rings.size(); ++r) {
                            if (std::abs((p - rings[r].centre).length() - rings[r].radius) > RING_MARK_REACH) continue;
                            ++marked;
                            // This also demands that the layout never brings three rings within
                            // reach of one texel, as a texel has room for two.
                            QVERIFY2(t[0] == float(r + 1) || t[1] == float(r + 1),
                                     qPrintable(QString("ring %1 at texel %2,%3").arg(r).arg(i).arg(j)));
                        }
                    }
            }
        QVERIFY(marked > 10000);
    }

    void ring_map_keeps_the_two_nearest_rings_nearest_first() {
        // Three rings through one texel centre at distances 0.5, 0.1 and 0.3.
        const QVector2D c(float(texel_centre(100)), float(texel_centre(100)));
        const std::vector<float> map = bake_ring_map({{c + QVector2D(5.5f, 0), 5.0}, {c - QVector2D(0, 4.1f), 4.0},
                                                      {c + QVector2D(0, 6.3f), 6.0}});
        const float* t = texel(map, 100, 100);
        // The second ring (0.1) comes first and the third (0.3) next; the first ring (0.5) is
        // dropped although it is listed earliest.
        QCOMPARE(t[0], 2.0f);
        QCOMPARE(t[1], 3.0f);
        QCOMPARE(texel(map, 10, 10)[0], 0.0f);
    }
};

ORBANEL_TEST_MAIN(TestColonyGround)
#include "test_colony_ground.moc"
