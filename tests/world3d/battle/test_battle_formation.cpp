/*
 * Lays out demo and hand-made battles and checks where everything ends up: turret pads on the
 * platform, the dome over it, fighter loops, the packing of ships and the keel mesh. Some slots
 * build a whole scene from a report body and compare it with formulas worked out again here;
 * others call the formation's helpers directly with small inputs. A unit's home is local to its
 * side with x running forwards, so a place behind the front has a negative x.
 */
#include "battle_fakes.h"
#include "battle_look.h"
#include "test_support.h"

#include <QJsonArray>
#include <numbers>

using namespace Battle;

namespace {

// The attacker gets ships alone, while the defender's start is passed whole so that it can hold
// defences too. The fixed seed repeats the same draws in each run.
QJsonObject body_of(const QJsonObject& attacker_ships, const QJsonObject& defender_start) {
    return QJsonObject{{"report", QJsonObject{{"attacker_start", QJsonObject{{"ships", attacker_ships}}},
                                              {"defender_start", defender_start},
                                              {"seed", 99}}}};
}

bool near(double a, double b, double eps = 1e-3) {
    return std::abs(a - b) < eps;
}

// A unit's model plus the clearance of its class, seen from the front: x is the place across, y
// the height. Rectangles are compared within one cls.
struct ClassRect {
    QVector2D centre, size;
    int cls;
};

} // namespace

class TestBattleFormation : public QObject {
    Q_OBJECT
private slots:
    void hex_spots_fill_rings_by_angle() {
        const std::vector<QVector2D> spots = BattleFormation::hex_spots(7, PAD_STEP);
        QCOMPARE(int(spots.size()), 7);
        QCOMPARE(spots[0], QVector2D(0, 0));
        // Lower than any angle atan2 can return, so the first spot of the ring passes.
        double last_angle = -10;
        for (int i = 1; i < 7; ++i) {
            QVERIFY(near(spots[i].length(), 9.0));
            const double angle = std::atan2(spots[i].y(), spots[i].x());
            QVERIFY(angle > last_angle);
            last_angle = angle;
        }
        // The 121 spots of the grid, then further rings: never two spots closer than a step.
        const std::vector<QVector2D> grid = BattleFormation::hex_spots(121, PAD_STEP);
        const std::vector<QVector2D> grown = BattleFormation::hex_spots(300, PAD_STEP);
        QCOMPARE(int(grid.size()), 121);
        QCOMPARE(int(grown.size()), 300);
        // Asking for more spots leaves the first 121 where they were, so a bigger platform does
        // not reshuffle the inner pads.
        for (int i = 0; i < 121; ++i)
            QCOMPARE(grown[i], grid[i]);
        for (int i = 1; i < 121; ++i)
            QVERIFY(grid[i].length() >= grid[i - 1].length() - 1e-3);
        for (std::size_t i = 0; i < grown.size(); ++i)
            for (std::size_t j = i + 1; j < grown.size(); ++j)
                QVERIFY2((grown[i] - grown[j]).length() > PAD_STEP - 1e-3,
                         qPrintable(QString("%1 %2").arg(i).arg(j)));
        QVERIFY(BattleFormation::hex_spots(0, PAD_STEP).empty());
    }

    void seven_turrets_make_a_platform_of_radius_14_58() {
        LaidOut b(
            body_of({}, QJsonObject{{"defenses", QJsonObject{{"rocket_launcher", 4}, {"heavy_laser", 3}}}}));
        QVERIFY(b.scene.has_platform);
        QVERIFY(!b.scene.has_dome);
        // The outermost of seven pads is one step of 9 out, and 5.58 is added beyond it: 14.58.
        QVERIFY(near(b.scene.platform_radius, 9 + 5.58));
        QCOMPARE(int(b.scene.pad_xf.size()), 7);
        for (const BattleUnit& u : b.scene.units) {
            QVERIFY(u.fixed);
            // A fixed unit gets its place from its pad, not from the packing, so home stays at the
            // origin.
            QCOMPARE(u.home, QVector3D());
            // Its model's bottom rests on the deck: pad spot, raised by the deck and half its height.
            const QVector3D on_pad =
                b.scene.pad_xf[u.pad].origin + QVector3D(0, float(0.44 * PAD_SCALE) + u.half.y(), 0);
            QVERIFY((b.scene.platform_xf * on_pad - u.xf.origin).length() < 1e-3);
        }
        QCOMPARE(b.scene.pad_xf[0].origin, QVector3D(0, 0, 0));
    }

    void many_turret_kinds_grow_the_platform_ring_by_ring() {
        // Every kind keeps one model, so 150 unknown defence kinds put 150 turrets on the platform.
        QJsonObject defenses;
        // Three digits keep the 150 keys distinct and sorted by number.
        for (int i = 0; i < 150; ++i)
            defenses.insert(QString("wall_%1").arg(i, 3, 10, QChar('0')), 2);
        LaidOut b(body_of(QJsonObject{{"cruiser", 3}}, QJsonObject{{"defenses", defenses}}));
        QCOMPARE(int(b.scene.pad_xf.size()), 150);
        double far = 0;
        for (std::size_t i = 0; i < b.scene.pad_xf.size(); ++i) {
            far = std::max(far, double(b.scene.pad_xf[i].origin.length()));
            for (std::size_t j = i + 1; j < b.scene.pad_xf.size(); ++j)
                QVERIFY((b.scene.pad_xf[i].origin - b.scene.pad_xf[j].origin).length() > PAD_STEP - 1e-3);
        }
        // The radius follows the farthest pad, whatever ring it is in.
        QVERIFY(near(b.scene.platform_radius, far + 5.58));
        for (const BattleUnit& u : b.scene.units)
            if (u.side == DEF) QVERIFY(u.fixed && u.pad >= 0 && finite(u.xf.origin));
    }

    void defences_alone_stand_below_and_behind_the_front() {
        LaidOut b(Demo::body("bollwerk"));
        const BattleScene& s = b.scene;
        QVERIFY(s.has_platform && s.has_dome);
        QCOMPARE(s.platform_side, DEF);
        // Defences stand on the platform, so without ships the side has no extent, and the
        // platform goes by the fixed offsets checked next.
        QCOMPARE(s.side_extent[DEF], QVector2D(0, 0));
        const double r = s.platform_radius;
        // The defender faces −x from x = +front: 0.9 r + 2 behind it, 4 below, no lateral shift.
        QVERIFY(near(s.platform_xf.origin.x(), s.front + 0.9 * r + 2));
        QVERIFY(near(s.platform_xf.origin.y(), -4));
        QVERIFY(near(s.platform_xf.origin.z(), 0));
        QVERIFY(near(s.dome_radius, r + 5));
        QVERIFY((s.dome_center - (s.platform_xf.origin + s.platform_xf.basis.y * 2.0f)).length() < 1e-4);
        QCOMPARE(s.dome_color, SIDE_SHIELD[DEF]);
        // The dome: the platform orientation scaled by (R, 0.62 R, R).
        QVERIFY(near(s.dome_xf.basis.y.length(), 0.62 * s.dome_radius));
        QVERIFY(near(s.dome_xf.basis.x.length(), s.dome_radius));

        LaidOut fleet(Demo::body("klein"));
        const BattleScene& k = fleet.scene;
        const double L = k.side_extent[DEF].y();
        // Makes sure the defender has ships here; without an extent to clear, the formula below
        // would go untested.
        QVERIFY(L > 0.5);
        const double kr = k.platform_radius;
        // With ships present the platform sinks by 0.85 of their extent, 0.22 of its own radius
        // and 8 more: an extent of 10 and a radius of 20 would give −(8.5 + 4.4 + 8) = −20.9.
        QVERIFY(near(k.platform_xf.origin.y(), -(0.85 * L + 0.22 * kr + 8)));
        QVERIFY(near(k.platform_xf.origin.z(), 0.45 * k.side_extent[DEF].x() + 0.35 * kr));
    }

    void fighters_alone_wait_behind_and_loop_only_at_an_enemy() {
        const QJsonObject defender{{"ships", QJsonObject{{"cruiser", 2}}}};
        LaidOut b(body_of(QJsonObject{{"light_fighter", 9}}, defender));
        for (const BattleUnit& u : b.scene.units) {
            if (u.side != ATT) continue;
            // Being alone does not bring fighters up to the front: they wait 4 to 12 behind it.
            QVERIFY2(u.home.x() >= -12 && u.home.x() <= -4, qPrintable(QString::number(u.home.x())));
            QVERIFY(u.loop_reach > 0);
        }
        // With no enemy there is nothing to loop at, so the reach is 0 and the empty side keeps
        // zero extent and depth.
        LaidOut alone(body_of(QJsonObject{{"light_fighter", 9}}, {}));
        QCOMPARE(int(alone.scene.units.size()), 9);
        for (const BattleUnit& u : alone.scene.units)
            QCOMPARE(u.loop_reach, 0.0);
        QVERIFY(!alone.scene.has_platform);
        QCOMPARE(alone.scene.side_extent[DEF], QVector2D(0, 0));
        QCOMPARE(alone.scene.side_depth[DEF], 0.0);
    }

    void squads_of_three_share_a_loop() {
        LaidOut b(Demo::body("klein"));
        std::vector<const BattleUnit*> fighters;
        for (const BattleUnit& u : b.scene.units)
            if (u.side == ATT && u.is_fighter()) fighters.push_back(&u);
        QCOMPARE(int(fighters.size()), 18);
        for (std::size_t i = 0; i < fighters.size(); ++i) {
            const BattleUnit& u = *fighters[i];
            // i − i % 3 is the first of the squad: for 7 it is 6, and member is 1.
            const BattleUnit& lead = *fighters[i - i % 3];
            const int member = int(i % 3);
            QCOMPARE(u.loop_dir, lead.loop_dir);
            QCOMPARE(u.loop_perp, lead.loop_perp);
            QCOMPARE(u.loop_t, lead.loop_t);
            // Members share one loop, each 0.16 further back in phase than the one before and 1.4
            // wider, so the third is 0.32 behind and 2.8 out.
            QVERIFY(near(lead.loop_ph - u.loop_ph, 0.16 * member, 1e-9));
            QVERIFY(near(u.loop_r - lead.loop_r, 1.4 * member, 1e-9));
            // The reach is measured from each member's own place: all reach the same depth.
            QVERIFY(near(u.home.x() + u.loop_reach, lead.home.x() + lead.loop_reach));
            QVERIFY(u.loop_t >= 6.5 && u.loop_t <= 9.5);
            QVERIFY(near(QVector3D::dotProduct(u.loop_dir, u.loop_perp), 0, 1e-6));
        }
        QVERIFY(fighters[0]->loop_dir != fighters[3]->loop_dir);
    }

    void packing_overflow_stands_at_the_centre_unrecorded() {
        BattleFormation f;
        // The 6 by 6 item takes the centre. With reaches of 1 the 12 by 12 finds no free place, so
        // it is put at the centre anyway and marked as not recorded.
        const Packing p = f.pack({{6, 6}, {12, 12}, {2, 2}}, 1.0, 1.0);
        QCOMPARE(p.spots[0], QVector2D(0, 0));
        QVERIFY(p.recorded[0]);
        QCOMPARE(p.spots[1], QVector2D(0, 0));
        QVERIFY(!p.recorded[1]);
        // The overflowing item blocks nothing: the small one finds a place beside the first.
        QVERIFY(p.recorded[2]);
        // Half of 6 plus half of 2 is 4, the least distance on one axis at which the two do not
        // overlap.
        QVERIFY(std::max(std::abs(p.spots[2].x()), std::abs(p.spots[2].y())) >= 4 - 1e-6);
        QVERIFY(std::max(std::abs(p.spots[2].x()), std::abs(p.spots[2].y())) <= 5 + 1e-6);
        QCOMPARE(p.extent, QVector2D(6, 6));
        // Growing ellipses: with a wide lateral reach the second item goes sideways.
        const Packing wide = f.pack({{4, 4}, {4, 4}}, 20, 2);
        QCOMPARE(wide.spots[1].y(), 0.0f);
        QVERIFY(std::abs(wide.spots[1].x()) >= 4);
    }

    void no_two_units_of_a_class_overlap_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("aspect");
        // Each demo battle is tried in a tall, a square and a wide view, since the reaches depend
        // on the shape.
        for (const char* name : Demo::NAMES)
            for (double aspect : {0.46, 1.0, 2.0})
                QTest::newRow(qPrintable(QString("%1 %2").arg(name).arg(aspect))) << QString(name) << aspect;
    }
    void no_two_units_of_a_class_overlap() {
        QFETCH(QString, name);
        QFETCH(double, aspect);
        LaidOut b(Demo::body(name), aspect);
        for (int side = 0; side < 2; ++side) {
            std::vector<ClassRect> rects;
            for (const BattleUnit& u : b.scene.units) {
                if (u.side != side || u.fixed) continue;
                // The front is seen along x, so across is z and up is y. In the unit's own frame
                // half.x is the half width and half.z the half length, which counts towards the
                // depth further down.
                const QVector2D at(u.home.z(), u.home.y());
                // Two line ships can each drift 0.6 towards the other, so a pair may lose 1.2 of
                // its gap: 3.5 shrinks to 2.3 and 3.0 to 1.8.
                const QVector2D model(2 * u.half.x(), 2 * u.half.y());
                if (u.role == u"fighter")
                    rects.push_back({at, model + QVector2D(2.5f, 3.2f), 1});
                else if (u.role == u"support")
                    rects.push_back({at, model + QVector2D(3.0f, 2.5f), 2});
                // Line ships are jittered by up to 0.6 each way after packing.
                else
                    rects.push_back({at, model + QVector2D(3.5f - 1.2f, 3.0f - 1.2f), 0});
            }
            for (std::size_t i = 0; i < rects.size(); ++i)
                for (std::size_t j = i + 1; j < rects.size(); ++j) {
                    const ClassRect &a = rects[i], &c = rects[j];
                    // Units of different classes may cover each other in this view; the clearance
                    // counts within one class.
                    if (a.cls != c.cls) continue;
                    const bool apart =
                        std::abs(a.centre.x() - c.centre.x()) >= (a.size.x() + c.size.x()) / 2 - 1e-4 ||
                        std::abs(a.centre.y() - c.centre.y()) >= (a.size.y() + c.size.y()) / 2 - 1e-4;
                    QVERIFY2(apart, qPrintable(QString("side %1: %2 and %3").arg(side).arg(i).arg(j)));
                }
            // The extent holds every placed unit, the depth every unit behind the front.
            for (const BattleUnit& u : b.scene.units) {
                if (u.side != side || u.fixed) continue;
                // 0.61 is the jitter of 0.6 with a little for rounding.
                QVERIFY(std::abs(u.home.z()) <= b.scene.side_extent[side].x() + 0.61);
                QVERIFY(std::abs(u.home.y()) <= b.scene.side_extent[side].y() + 0.61);
                // The depth runs to the tail: the distance behind the front plus half the length.
                QVERIFY(-u.home.x() + u.half.z() <= b.scene.side_depth[side] + 1e-3);
            }
        }
        // Support craft stand behind the line and the fighters.
        for (const BattleUnit& u : b.scene.units)
            if (u.role == u"support") QVERIFY(u.home.x() < -6);
    }

    void formation_reaches_follow_the_view_shape() {
        const BattlePlan plan = Plan::build(Demo::body("klein"));
        const BattleScene tall = BattleScene::for_plan(plan, 0.46);
        const BattleScene wide = BattleScene::for_plan(plan, 2.0);
        // An aspect that is not a number must still give usable reaches: the front is 20, between
        // the tall 17 and the wide 23.
        const BattleScene odd = BattleScene::for_plan(plan, std::nan(""));
        QCOMPARE(tall.front, 17.0);
        QCOMPARE(tall.zmax, 19.0);
        QCOMPARE(tall.ymax, 20.0);
        QCOMPARE(wide.front, 23.0);
        QCOMPARE(wide.zmax, 32.0);
        QCOMPARE(wide.ymax, 13.0);
        QCOMPARE(odd.front, 20.0);
        // The sides stand at minus and plus the front and face each other, so the defender's axis
        // across is flipped.
        QCOMPARE(wide.side_origin[ATT], QVector3D(-23, 0, 0));
        QCOMPARE(wide.side_origin[DEF], QVector3D(23, 0, 0));
        QCOMPARE(wide.side_basis[DEF].z, QVector3D(0, 0, -1));
        // Unit phases come from the generator seeded with the plan's seed, one draw per unit.
        SeededRandom rng(std::uint64_t(plan.seed));
        for (const BattleUnit& u : tall.units)
            QCOMPARE(u.ph, rng.u());
    }

    void keel_and_deck_have_no_zero_area_triangles_data() {
        QTest::addColumn<bool>("flat");
        QTest::addColumn<int>("triangles");
        QTest::addColumn<QString>("surface");
        // Four ring pairs of 12 triangles, less the 6 that the pointed end collapses.
        QTest::newRow("keel") << false << 42 << "steel_dark";
        QTest::newRow("deck") << true << 18 << "deck";
    }
    void keel_and_deck_have_no_zero_area_triangles() {
        QFETCH(bool, flat);
        QFETCH(int, triangles);
        QFETCH(QString, surface);
        const KeelMesh m = BattleFormation::keel_mesh(flat);
        QCOMPARE(m.surface, surface);
        QCOMPARE(int(m.positions.size()), triangles * 3);
        QCOMPARE(m.normals.size(), m.positions.size());
        QCOMPARE(m.colors.size(), m.positions.size());
        // Every triangle is front-facing (counter-clockwise) on the side its normal points to,
        // and that side is the outside: away from the axis, or up on the deck's top.
        for (std::size_t i = 0; i < m.positions.size(); i += 3) {
            // The cross product of two edges points to the front of a counter-clockwise triangle,
            // and its length is twice the area, so a collapsed one gives 0.
            const QVector3D n = QVector3D::crossProduct(m.positions[i + 1] - m.positions[i],
                                                        m.positions[i + 2] - m.positions[i]);
            QVERIFY(n.length() > 1e-4);
            QVERIFY((n.normalized() - m.normals[i]).length() < 1e-5);
            QVERIFY(near(m.normals[i + 1].length(), 1));
            // The centre of the triangle, taken without its height, gives the direction away from
            // the axis.
            const QVector3D c = (m.positions[i] + m.positions[i + 1] + m.positions[i + 2]) / 3;
            QVERIFY(QVector3D::dotProduct(m.normals[i], QVector3D(c.x(), 0, c.z())) > 0.01f ||
                    m.normals[i].y() > 0.99f);
        }
        for (const QVector4D& c : m.colors) {
            QCOMPARE(c.y(), 0.25f);
            QVERIFY(near(c.z(), 0.5) || near(c.z(), 0.58) || near(c.z(), 0.66));
        }
        // low starts at 0, so the deck passes when nothing hangs below its plane; the keel reaches
        // 5.4 down.
        float low = 0, wide = 0;
        for (const QVector3D& p : m.positions) {
            low = std::min(low, p.y());
            wide = std::max(wide, QVector2D(p.x(), p.z()).length());
        }
        QVERIFY(near(low, flat ? 0.0 : -5.4));
        QVERIFY(near(wide, 5.0));
    }
};

ORBANEL_TEST_MAIN(TestBattleFormation)
#include "test_battle_formation.moc"
