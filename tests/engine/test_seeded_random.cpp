/*
 * Pins the output of SeededRandom and text_hash to fixed constants, then checks ranges and spread
 * over many draws. Pairs of generators with the same seed compare two ways of drawing: they stay
 * in step as long as both consume the same number of raw values. The seeds are constants, so the
 * statistical checks come out the same on each run.
 */
#include "seeded_random.h"
#include "test_support.h"
#include "text_hash.h"

#include <cmath>

// Fixed sequences: a replay drawn on one platform must draw the same on every other, so these
// values are the contract, not a sample of it.
class TestSeededRandom : public QObject {
    Q_OBJECT
private slots:
    void sequences_are_fixed_for_a_seed_data() {
        QTest::addColumn<quint64>("seed");
        QTest::addColumn<quint64>("first");
        QTest::addColumn<quint64>("second");
        QTest::addColumn<quint64>("third");
        QTest::newRow("0") << quint64(0) << quint64(0x99ec5f36cb75f2b4ull) << quint64(0xbf6e1f784956452aull)
                           << quint64(0x1a5f849d4933e6e0ull);
        QTest::newRow("918273645") << quint64(918273645) << quint64(0x397e422c610f1e14ull)
                                   << quint64(0x00d7fcb850e354daull) << quint64(0x00b0bfce7295d66dull);
        QTest::newRow("all ones") << ~quint64(0) << quint64(0x8f5520d52a7ead08ull)
                                  << quint64(0xc476a018caa1802dull) << quint64(0x81de31c0d260469eull);
    }
    void sequences_are_fixed_for_a_seed() {
        QFETCH(quint64, seed);
        QFETCH(quint64, first);
        QFETCH(quint64, second);
        QFETCH(quint64, third);
        SeededRandom r(seed);
        QCOMPARE(quint64(r.next()), first);
        QCOMPARE(quint64(r.next()), second);
        QCOMPARE(quint64(r.next()), third);
        // Three draws in, reseeding must drop the state reached so far and start over at the first
        // value.
        r.reseed(seed);
        QCOMPARE(quint64(r.next()), first);
    }

    void reals_and_integers_come_from_the_top_bits() {
        SeededRandom r(48151623);
        QCOMPARE(r.u(), 0.5771269555706771);
        QCOMPARE(r.u32(), 31191774u);
        SeededRandom a(7), b(7);
        for (int i = 0; i < 10000; ++i) {
            const double x = a.u(-3.0, 4.0);
            // One raw draw on each side: the ranged form is low + u * (high - low), here with a
            // width of 4 - (-3) = 7.
            QCOMPARE(x, -3.0 + b.u() * 7.0);
            QVERIFY(x >= -3.0 && x < 4.0);
        }
    }

    void whole_numbers_and_normal_draws_are_fixed() {
        SeededRandom w(20260811);
        const std::int64_t wholes[4] = {-2, 8, 0, 1};
        for (std::int64_t expected : wholes)
            QCOMPARE(w.whole(-3, 9), expected);
        QCOMPARE(SeededRandom(1).whole(4, 4), std::int64_t(4));
        // An upper bound below the lower one gives the lower bound rather than failing.
        QCOMPARE(SeededRandom(1).whole(4, 2), std::int64_t(4));
        SeededRandom n(20260811);
        const double normals[3] = {0.44485512622653406, -0.39879873281983064, -0.043450773163541775};
        for (double expected : normals)
            QVERIFY(std::abs(n.normal() - expected) < 1e-13);
        SeededRandom shifted(5);
        QVERIFY(std::abs(shifted.normal(10, 2) - 8.6780365017166421) < 1e-12);
        // Two draws a normal value; whole numbers cover their range evenly.
        SeededRandom a(9), b(9);
        a.normal();
        // Two u() calls must leave b where one normal() left a. Were normal() to use another
        // number of draws, everything drawn after it in a replay would shift.
        b.u(), b.u();
        QCOMPARE(a.next(), b.next());
        int counts[13] = {};
        double sum = 0, sum2 = 0;
        SeededRandom r(3);
        for (int i = 0; i < 130000; ++i) {
            // -3 to 9 with both ends included is 13 values; adding 3 maps them to 0 to 12, about
            // 130000 / 13 = 10000 each.
            ++counts[r.whole(-3, 9) + 3];
            const double x = r.normal();
            sum += x, sum2 += x * x;
        }
        for (int c : counts)
            QVERIFY2(std::abs(c - 10000) < 500, qPrintable(QString::number(c)));
        QVERIFY(std::abs(sum / 130000) < 0.01);
        // With the mean near 0, the mean square is the variance, which should be 1.
        QVERIFY(std::abs(sum2 / 130000 - 1.0) < 0.02);
    }

    void reals_fill_the_unit_interval_evenly() {
        SeededRandom r(1);
        int bins[10] = {};
        double lo = 1, hi = 0;
        for (int i = 0; i < 100000; ++i) {
            const double x = r.u();
            QVERIFY(x >= 0.0 && x < 1.0);
            lo = std::min(lo, x);
            hi = std::max(hi, x);
            // The check above returns before an x of 1.0 could index past the array; 0.9999 gives
            // 9.
            ++bins[int(x * 10)];
        }
        for (int n : bins)
            QVERIFY2(std::abs(n - 10000) < 500, qPrintable(QString::number(n)));
        QVERIFY(lo < 0.001 && hi > 0.999);
    }

    void text_hash_is_fnv1a_of_utf8() {
        QCOMPARE(text_hash(QString()), 0x811c9dc5u);
        QCOMPARE(text_hash(QStringLiteral("a")), 0xe40c292cu);
        QCOMPARE(text_hash(QStringLiteral("foobar")), 0xbf9cf968u);
        // ß takes two bytes in UTF-8, so hashing UTF-16 units or Latin-1 bytes would give another
        // value.
        QCOMPARE(text_hash(QString::fromUtf8("Schlacht|Gaußkanone")), 0xa8c57218u);
        QCOMPARE(text_hash(std::string_view("foobar")), 0xbf9cf968u);
    }
};

ORBANEL_TEST_MAIN(TestSeededRandom)
#include "test_seeded_random.moc"
