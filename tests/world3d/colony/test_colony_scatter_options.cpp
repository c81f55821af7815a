/*
 * Checks that colony scenery is placed repeatably and within its bounds, and that command-line
 * options turn into the expected values. The placement tests call the generators twice with the
 * same arguments, compare the results exactly, then read position and scale back out of the
 * matrices to test them against a made-up ground function. The option test is table-driven: each
 * row holds arguments, the name of a field group and the text that group must print as.
 */
#include "colony_options.h"
#include "colony_scatter.h"
#include "test_support.h"

#include <cmath>

namespace {
// Height varies with both coordinates and stays within ±5, so an object set on the ground of some
// other spot would show up as a wrong y.
double wavy(QVector2D p) {
    return std::sin(p.x() * 0.05) * 3.0 + std::cos(p.y() * 0.07) * 2.0;
}
} // namespace

class TestColonyScatterOptions : public QObject {
    Q_OBJECT
private slots:
    void equal_seeds_give_equal_instance_buffers() {
        // Three big meshes and two small ones: the result holds one list of transforms per mesh,
        // big ones first, so indices 0 to 2 are big and 3 to 4 small.
        const auto a = ColonyScatter::rocks(3, 2, wavy);
        const auto b = ColonyScatter::rocks(3, 2, wavy);
        QCOMPARE(a.size(), size_t(5));
        QCOMPARE(a[0].size(), size_t(40));
        QCOMPARE(a[4].size(), size_t(110));
        QVERIFY(a == b);
        QVERIFY(a[0] != a[1]); // one generator runs on through all meshes
        // Each rock lies in its ring and is sunk 0.12 × scale below the ground.
        for (size_t m = 0; m < a.size(); ++m)
            for (const QMatrix4x4& t : a[m]) {
                // Column 3 of the matrix is the translation; the distance from the centre is taken
                // on x and z only, since y is height.
                const QVector3D at = t.column(3).toVector3D();
                const double d = QVector2D(at.x(), at.z()).length();
                QVERIFY(d >= (m < 3 ? 82.0 : 78.0) - 1e-3 && d <= 190.0 + 1e-3);
                // Rotation keeps lengths, so the length of the first column is the scale. It is
                // needed again below, because the sinking depth grows with it: scale 2 sits 0.24
                // below the ground.
                const double s = QVector3D(t.column(0)).length();
                QVERIFY(s >= (m < 3 ? 1.0 : 0.5) - 1e-4 && s <= (m < 3 ? 2.8 : 1.6) + 1e-4);
                QVERIFY(std::abs(at.y() - (wavy({at.x(), at.z()}) - 0.12 * s)) < 1e-3);
            }
        // Without small meshes the big ones keep their places.
        const auto big_only = ColonyScatter::rocks(3, 0, wavy);
        // This holds only while the big meshes draw from the generator before the small ones;
        // drawing small ones first would shift every big rock.
        QVERIFY(big_only[2] == a[2]);

        const auto c1 = ColonyScatter::crystals(wavy);
        const auto c2 = ColonyScatter::crystals(wavy);
        QCOMPARE(c1.shards.size(), size_t(308));
        QVERIFY(c1.shards == c2.shards);
        QCOMPARE(c1.lights.size(), c2.lights.size());
        for (const auto& light : c1.lights) {
            // The bounds come to 18.7 and 26.4, both exclusive.
            QVERIFY(light.range > 11.0 * 1.7 && light.range < 11.0 * 2.4);
            QVERIFY(QVector2D(light.position.x(), light.position.z()).length() < 110.0);
        }
    }

    void dressing_stands_beyond_its_sites() {
        // A point beyond a slot: its direction from the centre, turned counter-clockwise.
        const QVector2D mine(-46, -34);
        // The mine lies about 57.2 from the centre, so with angle 0 and distance 10 the point must
        // lie about 67.2 out on the same line.
        const QVector2D out = ColonyScatter::outside("metal_mine", 0, 10);
        QVERIFY((out - (mine + mine.normalized() * 10)).length() < 1e-4f);
        const QVector2D turned = ColonyScatter::outside("metal_mine", 90, 10) - mine;
        // A zero dot product proves the right angle but not its side; the sign of the cross
        // product on the next line settles the direction of the turn.
        QVERIFY(std::abs(QVector2D::dotProduct(turned, mine)) < 1e-3f);
        QVERIFY(mine.x() * turned.y() - mine.y() * turned.x() > 0);

        const auto shore = [](double angle, double offset) {
            return QVector2D(float(47.5 + std::cos(angle) * (12 + offset)), float(-37 + std::sin(angle) * (12 + offset)));
        };
        const auto a = ColonyScatter::dressing(true, true, wavy, shore);
        QVERIFY(a.ore_a == ColonyScatter::dressing(true, true, wavy, shore).ore_a);
        QCOMPARE(a.ore_a.size(), size_t(7));
        QCOMPARE(a.ore_b.size(), size_t(7));
        QCOMPARE(a.stones.size(), size_t(6));
        QCOMPARE(a.crystal_field.size(), size_t(64));
        QCOMPARE(a.shore_stones.size(), size_t(22));
        QCOMPARE(a.vents.size(), size_t(4));
        for (const QMatrix4x4& t : a.ore_a) {
            const QVector3D at = t.column(3).toVector3D();
            const double d = (QVector2D(at.x(), at.z()) - mine).length();
            QVERIFY(d >= 9.5 - 1e-3 && d <= 18.5 + 1e-3);
        }
        // Vents at the reach plus their extra distance; crystal lights 3 m over the ground.
        const QVector2D geo(50, -12);
        // Listed in the order the vents are returned, so reordering them breaks the check. The
        // first vent, for example, must stand 9.6 + 1.5 = 11.1 from its site.
        const double extra[] = {1.5, 5.0, 2.2, 5.6};
        for (size_t i = 0; i < a.vents.size(); ++i)
            QVERIFY(std::abs((a.vents[i].pos - geo).length() - (9.6 + extra[i])) < 1e-3);
        for (const QVector3D& l : a.crystal_lights)
            QVERIFY(std::abs(l.y() - (wavy({l.x(), l.z()}) + 3.0)) < 1e-3);
        // Without rocks the rock-based dressing is left out; the crystal field does not move.
        const auto bare = ColonyScatter::dressing(false, false, wavy, shore);
        QVERIFY(bare.ore_a.empty() && bare.stones.empty() && bare.shore_stones.empty());
        QCOMPARE(bare.crystal_field.size(), size_t(64));
        QVERIFY(bare.crystal_field != a.crystal_field); // one generator: fewer draws before it
    }

    // Qt Test finds this table by its name, the test's name plus "_data", and runs the test once
    // per row; rename both together.
    void options_read_as_far_as_they_go_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        QTest::newRow("defaults") << QStringList() << "all"
                                  << "shot= frames=150 dist=96 yaw=-0.6 pan=- pitch=-";
        // Trailing letters are dropped, so "40.5m" gives 40.5, but text with no leading number
        // gives 0 and not the default of -0.6.
        QTest::newRow("numbers") << QStringList{"--dist=40.5m", "--yaw=abc", "--frames=12x", "--pitch=2"}
                                 << "all"
                                 << "shot= frames=12 dist=40.5 yaw=0 pan=- pitch=2";
        QTest::newRow("pan") << QStringList{"--pan=45,-36"} << "pan"
                             << "45,-36";
        QTest::newRow("pan with three parts") << QStringList{"--pan=1,2,3"} << "pan"
                                              << "-";
        QTest::newRow("pan with one part") << QStringList{"--pan=7"} << "pan"
                                           << "-";
        // Only the first value exceeds its limit: 95 becomes 89 while 20 passes unchanged.
        QTest::newRow("sun clamped") << QStringList{"--sonne=95,20"} << "sonne"
                                     << "89,20";
        QTest::newRow("sun with one part") << QStringList{"--sonne=30"} << "sonne"
                                           << "-";
        QTest::newRow("place") << QStringList{"--ort=1:2:3"} << "ort"
                               << "1:2:3";
        QTest::newRow("place with two parts") << QStringList{"--ort=1:2"} << "ort"
                                              << "-";
        // Values beyond the int range stop at its ends, and fractions are cut, not rounded: 2.7
        // becomes 2.
        QTest::newRow("whole numbers held in an int") << QStringList{"--ort=1e10:-1e10:2.7"} << "ort"
                                                      << "2147483647:-2147483648:2";
        QTest::newRow("frames held in an int") << QStringList{"--frames=1e30"} << "all"
                                               << "shot= frames=2147483647 dist=96 yaw=-0.6 pan=- pitch=-";
        // The empty entry between the two commas is dropped, and the distance option given without
        // a value yields 46.
        QTest::newRow("probe keys") << QStringList{"--bau=senate,,shipyard", "--bau-nah"} << "bau"
                                    << "senate,shipyard 46";
        QTest::newRow("probe distance") << QStringList{"--bau=senate", "--bau-nah=30"} << "bau"
                                        << "senate 30";
        QTest::newRow("lamps off") << QStringList{"--ohne-lampen", "--schatten=2"} << "lamps"
                                   << "off 2";
    }
    void options_read_as_far_as_they_go() {
        QFETCH(QStringList, args);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        const ColonyOptions o = ColonyOptions::parse(args);
        // An unset number prints as -1 and other unset options as "-". A field name that matches
        // no branch leaves this empty, so the comparison fails.
        QString got;
        if (field == "all")
            got = QString("shot=%1 frames=%2 dist=%3 yaw=%4 pan=%5 pitch=%6")
                      .arg(o.shot)
                      .arg(o.frames)
                      .arg(o.dist)
                      .arg(o.yaw)
                      .arg(o.pan ? "set" : "-")
                      .arg(o.pitch ? QString::number(*o.pitch) : "-");
        else if (field == "pan")
            got = o.pan ? QString("%1,%2").arg(o.pan->x()).arg(o.pan->y()) : "-";
        else if (field == "sonne")
            got = o.sonne ? QString("%1,%2").arg(o.sonne->first).arg(o.sonne->second) : "-";
        else if (field == "ort")
            got = o.ort ? QString("%1:%2:%3").arg((*o.ort)[0]).arg((*o.ort)[1]).arg((*o.ort)[2]) : "-";
        else if (field == "bau")
            got = o.bau.join(',') + ' ' + QString::number(o.bau_nah.value_or(-1));
        else if (field == "lamps")
            got = QString(o.ohne_lampen ? "off" : "on") + ' ' + QString::number(o.schatten.value_or(-1));
        QCOMPARE(got, expected);
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the moc output has to be included after it for
// the test to link.
ORBANEL_TEST_MAIN(TestColonyScatterOptions)
#include "test_colony_scatter_options.moc"
