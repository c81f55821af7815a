// The system scene: orbits, reach and fit, the positions rule and its bound, planet looks by
// slot (fogged, nest, settled, debris and own), pop-in end values, system fleets, and the world
// in system mode: selection, taps, the camera's fit, follow and refit, data before and after
// the cut.
#include "galaxy_colors.h"
#include "galaxy_demo.h"
#include "galaxy_system.h"
#include "galaxy_world.h"
#include "resources.h"
#include "test_support.h"
#include "viewport.h"

#include <QSignalSpy>
#include <QtTest>

using namespace galaxy_system;

namespace {
// Extras go in last and insert replaces existing keys, so an extra named "position" would win over
// the argument.
QJsonObject slot(int position, int planet_id, const QJsonObject& extra = {}) {
    QJsonObject s{{"position", position}, {"planet_id", planet_id}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        s.insert(it.key(), it.value());
    return s;
}

// The origin is always system 1, position 1. With the default outbound state, the target decides
// where the fleet shows.
QJsonObject fleet(int id, int system, int position, const QString& state = "outbound") {
    return {{"id", id},
            {"state", state},
            {"origin", QJsonObject{{"system", 1}, {"position", 1}}},
            {"target", QJsonObject{{"system", system}, {"position", position}}}};
}

struct WorldFixture {
    Viewport viewport;
    GalaxyWorld* world = new GalaxyWorld();
    // The 10000 systems make numbers such as 5638 valid, and the home argument 0 names no system.
    explicit WorldFixture(QSize size = QSize(800, 600)) {
        world->set_embedded(true);
        viewport.set_size(size);
        viewport.root()->add_child(world);
        world->set_systems(10000, {}, 0);
    }
    // Frames are a sixtieth of a second, so step(240) is four seconds of world time.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world->step(1.0 / 60);
    }
};
} // namespace

class TestGalaxySystem : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Resources::set_root(QStringLiteral(ORBANEL_SOURCE_DIR) + "/res"); }

    void orbits_reach_and_fit() {
        // Orbits start at 16 and grow by 5 per position. Reach is the last orbit plus 9, with at
        // least eight positions counted: 16 + 40 + 9 = 65, and 16 + 60 + 9 = 85 for twelve.
        QCOMPARE(orbit_radius(0), 16.0);
        QCOMPARE(orbit_radius(2), 26.0);
        QCOMPARE(reach(0), 65.0);
        QCOMPARE(reach(8), 65.0);
        QCOMPARE(reach(12), 85.0);
        // Landscape 38 degrees across the height: the height's term decides at 16:9.
        const double t = std::tan(19 * M_PI / 180);
        // Takes the half-angle tangents across and up. 56 is orbit_radius(8), and with t near
        // 0.344 the distance is about 173.3.
        const double fit = fit_distance(8, t * 16 / 9, t);
        QVERIFY(std::abs(fit - 56 * (std::cos(0.62) + std::sin(0.62) / (0.74 * t))) < 1e-9);
        // Systems with fewer than eight positions are framed like one with eight, so an empty
        // system still gets a usable distance.
        QCOMPARE(fit_distance(0, 1, 1), fit_distance(8, 1, 1));
        QVERIFY(fit_distance(12, 1, 1) > fit_distance(8, 1, 1));
    }

    void positions_rule() {
        // The drawn count is the larger of the announced number and the highest valid record, kept
        // within 0 to MAX_POSITIONS. Nine announced with a record at 12 draws 12; two announced
        // with a record at 3 draws 3.
        const struct {
            QJsonArray records;
            qint64 positions;
            int drawn;
        } cases[] = {
            {{}, 0, 0},
            {{}, 9, 9},
            {{slot(12, 0)}, 9, 12},
            {{slot(3, 0), QJsonValue("x"), QJsonValue(5), slot(-4, 1)}, 2, 3},
            {{}, 1000000, MAX_POSITIONS},
            {{slot(4000000, 1)}, 8, 8}, // a position past the bound is dropped
            {{}, -5, 0},
        };
        for (const auto& c : cases)
            QCOMPARE(read_slots(c.records, c.positions).positions, c.drawn);
        // Five positions are drawn but the map holds one: empty positions have no key, so look
        // them up with care.
        QCOMPARE(int(read_slots({slot(3, 0), QJsonValue("x")}, 5).by_position.size()), 1);
    }

    void bodies_by_slot() {
        // Unexplored: unknown kind, dashed blue-grey orbit, no rings, no city, no shell.
        const Body fogged = body_for(5000, 1, 4, slot(4, 9, {{"is_self", true}}), false);
        // The slot says is_self, yet nothing of it may show while the system is unexplored. The
        // int cast gives QCOMPARE the same type on both sides.
        QCOMPARE(fogged.kind, int(K_UNKNOWN));
        QVERIFY(fogged.dashed && fogged.rings.empty() && !fogged.atmosphere && !fogged.city);
        QCOMPARE(fogged.orbit_strength, 0.75f);

        // A nest is occupied but shows no city lights; its glow and a ring of kind 2 mark it
        // instead.
        const Body nest = body_for(5638, 1, 9, slot(9, 9009, {{"is_alien", true}}), true);
        QCOMPARE(nest.kind, int(K_ALIEN));
        QVERIFY(!nest.city);
        QCOMPARE(nest.col_glow, QVector3D(0.95f, 0.25f, 1.0f));
        QCOMPARE(int(nest.rings.size()), 1);
        QCOMPARE(nest.rings[0].kind, 2);

        const Body own = body_for(5638, 1, 4, slot(4, 1, {{"is_self", true}, {"debris_metal", 5}}), true);
        // Ring order matters to this check: debris (4) comes first, then owner (1). Metal alone is
        // enough to count as debris.
        QCOMPARE(int(own.rings.size()), 2);
        QCOMPARE(own.rings[0].kind, 4);
        QCOMPARE(own.rings[1].kind, 1);
        QVERIFY(own.city && own.debris);
        QCOMPARE(own.col_city, QVector3D(1.0f, 0.78f, 0.42f));
        QCOMPARE(own.orbit_color, galaxy_colors::COL_OWN);

        const Body fed = body_for(5638, 1, 6, slot(6, 9006, {{"is_federation", true}}), true);
        QCOMPARE(fed.col_city, QVector3D(0.45f, 0.9f, 1.0f));
        // An empty record in an explored system is a free slot. Its orbit is fainter than a fogged
        // one, 0.55 against 0.75.
        const Body free_slot = body_for(5638, 1, 7, {}, true);
        QVERIFY(!free_slot.city && free_slot.rings.empty());
        QCOMPARE(free_slot.orbit_strength, 0.55f);

        // Variant planets: the surface class by position, the variant from the colony rule.
        const Body inner = body_for(5638, 1, 2, {}, true), outer_body = body_for(5638, 1, 11, {}, true);
        // Position fixes the group of three looks, and the colony rule picks one of them, so the
        // test accepts any of the group.
        QVERIFY(QStringList({"volcanic", "desert", "sulfur"}).contains(inner.variant));
        QVERIFY(QStringList({"ice", "tundra", "methane"}).contains(outer_body.variant));
        QCOMPARE(outer_body.kind, int(K_ICE));
        QCOMPARE(variant_kind("desert"), int(K_ROCK));
        // A name that is not known falls back to rock instead of failing.
        QCOMPARE(variant_kind("nonsense"), int(K_ROCK));
        // Terran looks have seas; the galaxy counts (at least 1).
        bool sea = false, differs = false;
        // Positions 4 to 9 are all terran, but seas and differences between galaxies depend on the
        // variant, so one hit among the six is enough. Galaxy 0 must give the same looks as galaxy
        // 1.
        for (int p = 4; p <= 9; ++p) {
            const Body b = body_for(5638, 1, p, {}, true);
            QCOMPARE(b.kind, int(K_TERRAN));
            sea = sea || b.sea;
            differs = differs || body_for(5638, 2, p, {}, true).variant != b.variant;
            QCOMPARE(body_for(5638, 0, p, {}, true).variant, b.variant);
        }
        QVERIFY(sea && differs);
    }

    void pop_in_end_values() {
        // Later positions start later, by 0.08 each. Position 15 ends at g = 2.2 - 1.2 = 1.0, the
        // last one to finish exactly at full size.
        for (int p : {1, 8, 15})
            QVERIFY(std::abs(pop_in(1, p) - 1) < 1e-12);
        QCOMPARE(pop_in(0, 1), 0.0);
        QVERIFY(std::abs(pop_in(1, 20) - pop_in(0.6 / 2.2, 0)) < 1e-9); // ends at g = 2.2 - 0.08 p
        QVERIFY(pop_in(1, 20) > 0.9 && pop_in(1, 20) < 1.11);           // g = 0.6: near the overshoot
        // Here g would be 2.2 - 2.24 = -0.04, which is held at zero size instead of going
        // negative.
        QCOMPARE(pop_in(1, 28), 0.0);
        double top = 0;
        // Dividing by 2.2 cancels the time scale for position 0, so the loop walks g from 0 to 1
        // and finds the overshoot of about a tenth.
        for (double g = 0; g <= 1; g += 0.01)
            top = std::max(top, pop_in(g / 2.2, 0));
        QVERIFY(top > 1.09 && top < 1.11);
    }

    void fogged_system_in_the_world() {
        WorldFixture f;
        // With false the world switches to the system at once; the default plays a transition that
        // has to be stepped through.
        f.world->show_system(5000, false);
        f.world->set_system_slots(5000, {}, 15, false, {});
        f.step();
        QVERIFY(!f.world->system_revealed());
        // The reference stays in use after the next set_system_slots, so the scene object is
        // updated in place, not replaced.
        const auto& scene = f.world->system_scene();
        QCOMPARE(int(scene.planets().size()), 15);
        for (const auto& [p, planet] : scene.planets()) {
            QCOMPARE(planet.body.kind, int(K_UNKNOWN));
            QCOMPARE(std::get<float>(planet.ring_mat->param("dashed")), 1.0f);
        }
        QCOMPARE(scene.marker_count(), 0);
        QCOMPARE(scene.dim(), 0.7f);
        QVERIFY(scene.haze_shown());
        // Revealed again: haze gone, full light.
        f.world->set_system_slots(5000, {slot(2, 3)}, 15, true, {});
        // No step runs in between: changing the revealed state takes effect inside the setter.
        QVERIFY(f.world->system_revealed() && !scene.haze_shown());
        QCOMPARE(scene.dim(), 1.0f);
    }

    void zero_positions_draw_the_sun_only() {
        WorldFixture f;
        f.world->show_system(77, false);
        f.world->set_system_slots(77, {}, 0);
        f.step();
        QVERIFY(f.world->planet_positions().empty());
        // With no planets, the fit still comes from the lens and the eight-position minimum, and
        // the zoom limit follows it at 1.35 times.
        QCOMPARE(f.world->system_fit(),
                 fit_distance(8, f.world->rig().lens().tan_h, f.world->rig().lens().tan_v));
        QCOMPARE(f.world->rig().max_distance(), f.world->system_fit() * 1.35);
        QCOMPARE(f.world->rig().min_distance(), GalaxyCamera::SYS_DIST_MIN);
    }

    void selection_fleets_and_taps() {
        WorldFixture f;
        const QJsonObject view = GalaxyDemo::system(5638);
        f.world->show_system(5638, false);
        // Only the first fleet qualifies. The second aims at position 14 of 12, the third at
        // another system, and the number is no object.
        f.world->set_system_slots(5638, view.value("slots").toArray(), 12, true,
                                  {fleet(1, 5638, 8), fleet(2, 5638, 14), fleet(3, 4000, 8), QJsonValue(1)});
        f.step(60);
        const auto& scene = f.world->system_scene();
        QCOMPARE(int(f.world->planet_positions().size()), 12);
        QCOMPARE(f.world->planet_slot(9).value("is_alien").toBool(), true);
        QVERIFY(f.world->planet_slot(13).isEmpty());
        // Only the fleet for a drawn position of this system shows.
        QCOMPARE(int(scene.fleets().size()), 1);
        QCOMPARE(scene.fleets()[0].fleet.pos, 8);
        QCOMPARE(int(f.world->fleet_markers().size()), 1);
        // Rings: debris at 3, own at 4, federation at 6, own at 8, alien at 9, debris at 12.
        QCOMPARE(scene.marker_count(), 6);

        f.world->select_planet(4);
        QCOMPARE(f.world->selected_planet(), 4);
        // Selection adds one ring to the six already there.
        QCOMPARE(scene.marker_count(), 7);
        QVERIFY(f.world->rig().goal_distance() <= f.world->system_fit());
        // The goal changes at once while the camera travels there over the next steps, so the test
        // reads goal_distance and not the current distance.
        const double close = 15 * scene.planets().at(4).body.radius;
        QCOMPARE(f.world->rig().goal_distance(), close);
        f.step(240);
        QCOMPARE(f.world->followed_planet(), 4);
        // The camera trails the planet it follows, hence a tolerance instead of equality.
        QVERIFY((f.world->rig().target() - scene.planets().at(4).world).length() < 0.2f);
        // Selecting farther planets never zooms out.
        f.world->select_planet(12);
        QVERIFY(f.world->rig().goal_distance() <= close + 1e-9);
        // Position 14 is past the twelve drawn, so the call is ignored and 12 stays selected. 0 is
        // different: it clears the selection and sends the camera back to the fit.
        f.world->select_planet(14); // not drawn: nothing changes
        QCOMPARE(f.world->selected_planet(), 12);
        f.world->select_planet(0);
        QCOMPARE(f.world->selected_planet(), 0);
        QCOMPARE(f.world->rig().goal_distance(), f.world->system_fit());
        QCOMPARE(f.world->followed_planet(), 0);
        // Five seconds bring the camera back to the full view, so the corner tap below lands
        // beside the planets.
        f.step(300);

        // Taps: beside all planets with none selected emits nothing; on a planet selects it;
        // beside again clears it.
        QSignalSpy tapped(f.world, &GalaxyWorld::planet_tapped);
        f.world->tap_at(QPointF(2, 2));
        QCOMPARE(tapped.size(), 0);
        // Taken right before the tap with no step between, so the screen position still matches
        // the camera.
        const auto at = f.world->planet_screen_pos(8);
        QVERIFY(at.front && at.radius > 0);
        f.world->tap_at(at.pos + QPointF(1, 1));
        QCOMPARE(tapped.size(), 1);
        // takeFirst also empties the spy, so the next size of 1 counts only the new signal. That
        // one carries 0, meaning the selection was cleared.
        QCOMPARE(tapped.takeFirst().at(0).toInt(), 8);
        QCOMPARE(f.world->selected_planet(), 8);
        f.world->tap_at(QPointF(2, 2));
        QCOMPARE(tapped.size(), 1);
        QCOMPARE(tapped.takeFirst().at(0).toInt(), 0);
        QCOMPARE(f.world->planet_screen_pos(13).radius, 0.0);
    }

    void data_before_and_after_the_cut_and_refit() {
        WorldFixture f;
        // The slots may arrive before the system is shown; the world keeps them until the cut and
        // then builds from them.
        f.world->set_system_slots(5144, GalaxyDemo::system(5144).value("slots").toArray(), 10);
        f.world->show_system(5144);
        QVERIFY(f.world->planet_positions().empty()); // stored, not built before the cut
        while (f.world->mode() == "map")
            f.step();
        QCOMPARE(int(f.world->planet_positions().size()), 10);
        QVERIFY(f.world->system_scene().grow() < 0.1); // popping in
        // A call after the switch rebuilds at once; outside a transition it glides to the fit.
        f.world->set_system_slots(5144, {slot(3, 5)}, 4);
        QCOMPARE(int(f.world->planet_positions().size()), 4);
        // The transition has to end first, since only then does a new slot list start a glide to
        // the new fit.
        while (f.world->in_transition())
            f.step();
        f.world->set_system_slots(5144, {}, 9);
        QVERIFY(f.world->rig().gliding());
        QCOMPARE(f.world->rig().goal_distance(), f.world->system_fit());
        f.step(400);
        QVERIFY(std::abs(f.world->camera_distance() - f.world->system_fit()) < 0.01);

        // A resize refits a distance within 6 % of the old fit, not one farther off.
        const double old_fit = f.world->system_fit();
        f.viewport.set_size(QSize(390, 844));
        f.step();
        QVERIFY(std::abs(f.world->system_fit() - old_fit) > 1);
        // The camera stood on the old fit, so one step puts it on the new one exactly, without a
        // glide.
        QCOMPARE(f.world->camera_distance(), f.world->system_fit());
        // At 0.8 of the fit the camera is 20 % off, outside the 6 % band, so the next resize must
        // leave the distance alone.
        f.world->rig().set_distance(f.world->system_fit() * 0.8);
        f.viewport.set_size(QSize(800, 600));
        f.step();
        QVERIFY(std::abs(f.world->camera_distance() - old_fit) > old_fit * 0.06);
    }
};

ORBANEL_TEST_MAIN(TestGalaxySystem)
#include "test_galaxy_system.moc"
