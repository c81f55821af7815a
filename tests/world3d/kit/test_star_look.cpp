// Star colours and the shared hash: the check values, the colour classes, heat and tint.
#include "star_look.h"
#include "test_support.h"

#include <QtTest>

// Pins the numbers of a deterministic hash and of the star colours picked by system number, along
// with the heat and tint derived from a colour. The hash test compares fixed values and then
// sweeps many arguments for the range; the colour test goes from system to colour, then from
// colour to heat and tint. `close` is a plain static helper outside the slots, so QtTest does not
// run it as a test.
class TestStarLook : public QObject {
    Q_OBJECT

    static bool close(const QVector4D& a, const QVector4D& b, float eps = 1e-4f) {
        // The default tolerance fits the four-decimal constants in the tint table, whose rounding
        // is off by at most 0.00005.
        return std::abs(a.x() - b.x()) < eps && std::abs(a.y() - b.y()) < eps && std::abs(a.z() - b.z()) < eps &&
               std::abs(a.w() - b.w()) < eps;
    }

private slots:
    void hash_check_values() {
        struct Case {
            int64_t n, salt;
            double value;
        };
        // The first five rows are fixed values. The others compare the hash with itself at a
        // reduced argument: 2^62 is a multiple of 2^31 and acts as 0, while INT64_MAX has all low
        // 31 bits set and acts as 2147483647.
        const Case cases[] = {
            {0, 0, 0.0},
            {1, 0, 0.9780206},
            {0, 1, 0.0825154},
            {1, 7, 0.7837704},
            {10, 7, 0.2148833},
            // Large arguments wrap in the low 31 bits instead of overflowing.
            {int64_t(1) << 62, 3, StarLook::hash01(0, 3)},
            {-(int64_t(1) << 62), 3, StarLook::hash01(0, 3)},
            {INT64_MAX, 1, StarLook::hash01(2147483647, 1)},
            {-1, 0, StarLook::hash01(2147483647, 0)}, // a negative sum taken modulo 2^31
        };
        for (const Case& c : cases)
            QVERIFY2(std::abs(StarLook::hash01(c.n, c.salt) - c.value) < 5e-8,
                     qPrintable(QString("%1 %2").arg(c.n).arg(c.salt)));
        double largest = 0;
        for (int64_t n = -5000; n < 5000; ++n) {
            // In C++ `n % 13` keeps the sign of n, so the sweep covers salts from -12 to 12 as
            // well as negative n.
            const double v = StarLook::hash01(n * 977, n % 13);
            QVERIFY(v >= 0.0 && v < 1.0);
            largest = std::max(largest, v);
        }
        // Ten thousand evenly spread values would put about ten above 0.999, so a hash stuck in a
        // lower part of the range fails.
        QVERIFY(largest > 0.999);
    }

    void colour_classes_heat_and_tint() {
        struct ColourCase {
            int64_t system;
            QVector4D colour;
        };
        const ColourCase colours[] = {
            {1, StarLook::WHITE}, {2, StarLook::YELLOW}, {8, StarLook::BLUE}, {10, StarLook::ORANGE}};
        for (const ColourCase& c : colours)
            QCOMPARE(StarLook::color(c.system), c.colour);
        // Zero, negative and very large system numbers must still land on one of the four class
        // colours, compared exactly.
        for (int64_t system : {int64_t(0), int64_t(-7), int64_t(1) << 40}) {
            const QVector4D c = StarLook::color(system);
            QVERIFY(c == StarLook::ORANGE || c == StarLook::YELLOW || c == StarLook::WHITE || c == StarLook::BLUE);
        }
        // Yellow is the neutral point: its heat below is 0 and its tint is 1 in every channel.
        QCOMPARE(StarLook::REFERENCE, StarLook::YELLOW);

        struct HeatCase {
            QVector4D star;
            double heat;
        };
        const HeatCase heats[] = {
            {StarLook::ORANGE, -0.22}, {StarLook::YELLOW, 0.0}, {StarLook::WHITE, 0.56}, {StarLook::BLUE, 0.82}};
        for (const HeatCase& c : heats)
            QVERIFY(std::abs(StarLook::heat(c.star) - c.heat) < 1e-6);

        struct TintCase {
            QVector4D star;
            double soften;
            QVector4D tint;
        };
        // Softening is not a straight blend towards white: at 0.5 orange's red goes from 1.2403 to
        // 1.0952, not to the midpoint 1.1202.
        const TintCase tints[] = {
            {StarLook::ORANGE, 0.0, {1.2403f, 0.9518f, 0.7698f, 1}},
            {StarLook::WHITE, 0.0, {0.8019f, 0.9975f, 1.6077f, 1}},
            {StarLook::BLUE, 0.0, {0.6787f, 0.9996f, 1.9502f, 1}},
            {StarLook::ORANGE, 0.5, {1.0952f, 0.9775f, 0.9427f, 1}},
            {StarLook::BLUE, 0.5, {0.8527f, 1.0085f, 1.3492f, 1}},
            {StarLook::YELLOW, 0.0, {1, 1, 1, 1}},
            {StarLook::YELLOW, 0.7, {1, 1, 1, 1}},
            {StarLook::YELLOW, 1.0, {1, 1, 1, 1}},
        };
        for (const TintCase& c : tints) {
            const QVector4D t = StarLook::tint(c.star, c.soften);
            QVERIFY2(close(t, c.tint), qPrintable(QString("%1 %2 %3").arg(t.x()).arg(t.y()).arg(t.z())));
            // These are the Rec. 709 luminance weights: a tint shifts the hue but keeps the
            // brightness of white. For orange, 0.2637 + 0.6807 + 0.0556 = 1. The computed tint is
            // used because the rounded table would be too coarse for this tolerance.
            QVERIFY(std::abs(0.2126 * t.x() + 0.7152 * t.y() + 0.0722 * t.z() - 1.0) < 1e-5);
        }
    }
};

ORBANEL_TEST_MAIN(TestStarLook)
#include "test_star_look.moc"
