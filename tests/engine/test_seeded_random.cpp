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
            QCOMPARE(x, -3.0 + b.u() * 7.0);
            QVERIFY(x >= -3.0 && x < 4.0);
        }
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
        QCOMPARE(text_hash(QString::fromUtf8("Schlacht|Gaußkanone")), 0xa8c57218u);
        QCOMPARE(text_hash(std::string_view("foobar")), 0xbf9cf968u);
    }
};

ORBANEL_TEST_MAIN(TestSeededRandom)
#include "test_seeded_random.moc"
