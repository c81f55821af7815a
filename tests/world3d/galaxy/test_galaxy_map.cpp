// The map's rules and the world's lazy rebuilds, without drawing: grid layout, star positions,
// the fog mask, the star and ring table, the instance rows, one rebuild per frame, the first snap.
#include "galaxy_colors.h"
#include "galaxy_map.h"
#include "galaxy_world.h"
#include "resources.h"
#include "star_look.h"
#include "test_support.h"
#include "viewport.h"

#include <QtTest>

using namespace galaxy_map;
using namespace galaxy_colors;

namespace {
// Flags left out stay false, so entry(50, 9) describes a system with nine planets and no owner,
// nest or debris.
QJsonObject entry(int s, int planets, bool own = false, bool alien = false, bool fed = false,
                  bool debris = false) {
    return {{"system", s},    {"planets", planets}, {"own", own},
            {"alien", alien}, {"federation", fed},  {"debris", debris}};
}

// Carries no id and no times. Rings need only the state and the two systems, while a route would
// also need departure and arrival times.
QJsonObject fleet(int origin, int target, const char* state) {
    return {{"state", state},
            {"origin", QJsonObject{{"system", origin}}},
            {"target", QJsonObject{{"system", target}}}};
}

// A world inside a viewport's tree (no drawing needed), built, with a few systems of its own.
struct WorldFixture {
    Viewport viewport;
    GalaxyWorld* world = new GalaxyWorld();
    WorldFixture() {
        world->set_embedded(true);
        viewport.set_size(QSize(800, 600));
        viewport.root()->add_child(world);
    }
};

// Allows 1e-5 of straight-line distance, because positions and colours come back through float
// rows and four-part colours.
bool near(const QVector3D& a, const QVector3D& b) {
    return (a - b).length() < 1e-5f;
}
} // namespace

class TestGalaxyMap : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this once before the other slots, so the resource root is set before any world
    // exists.
    void initTestCase() { Resources::set_root(QStringLiteral(ORBANEL_SOURCE_DIR) + "/res"); }

    void grid_layout() {
        const struct {
            int count, cols, rows, kept;
        } cases[] = {{10000, 100, 100, 10000},
                     {200, 15, 14, 200},
                     {0, 1, 1, 1},
                     {-5, 1, 1, 1},
                     {1 << 30, 256, 256, MAX_COUNT}};
        // The 200 case: 15 is the smallest width whose square (225) holds 200, and 200 / 15 rounds
        // up to 14 rows. Zero and negative counts become one system; huge ones are cut to
        // MAX_COUNT.
        for (const auto& c : cases) {
            const Grid g = grid_for(c.count);
            QCOMPARE(g.cols, c.cols);
            QCOMPARE(g.rows, c.rows);
            QCOMPARE(g.count, c.kept);
        }
        const Grid g = grid_for(200);
        QCOMPARE(200 - (g.rows - 1) * g.cols, 5); // the last row
        const std::vector<QVector3D> pos = layout(g);
        for (int s = 1; s <= g.count; ++s) {
            // Systems count from 1 and the vector from 0, hence s - 1. Going from position to cell
            // and back must return s, so jitter may not push a star over a cell border.
            const QPoint cell = cell_of(g, pos[size_t(s - 1)]);
            QCOMPARE(system_of_cell(g, cell.x(), cell.y()), s); // every star inside its own cell
            QVERIFY(std::abs(pos[size_t(s - 1)].y()) <= 0.35f);
        }
        // Row 13, column 5 would be 13 * 15 + 5 + 1 = 201, one more than the 200 systems. 0 can
        // mean "no system" because numbering starts at 1.
        QCOMPARE(system_of_cell(g, 5, 13), 0); // past the last system
        QCOMPARE(system_of_cell(g, -1, 0), 0);
    }

    void system_pos_out_of_range() {
        WorldFixture f;
        f.world->set_systems(200, {}, 0);
        // Asked without a step: positions are ready as soon as set_systems returns, unlike the
        // star rows. The null vector is the answer for numbers outside 1 to count.
        QVERIFY(!f.world->system_pos(1).isNull());
        for (int s : {0, -3, 201, 1 << 30})
            QCOMPARE(f.world->system_pos(s), QVector3D());
        f.world->set_systems(0, {}, 0);
        QCOMPARE(f.world->count(), 1);
    }

    void fog_mask() {
        const Grid g = grid_for(100);
        QSet<int> open;
        // Opens a 5 x 5 block, rows and columns 2 to 6, which is systems 23 to 67 in a grid ten
        // wide.
        for (int r = 2; r <= 6; ++r)
            for (int c = 2; c <= 6; ++c)
                open.insert(r * 10 + c + 1);
        // The galaxy_map:: prefix is needed, since this slot has the same name and hides the
        // namespace function.
        const QImage m = galaxy_map::fog_mask(g, {{55}});
        QCOMPARE(m.size(), QSize(10, 10));
        // Each pixel is the mean of its 3 x 3 neighbourhood: one open cell of nine gives 255 / 9,
        // cut to 28.
        QCOMPARE(m.pixelColor(4, 5).red(), 28); // system 55 = row 5, column 4, alone
        QCOMPARE(m.pixelColor(0, 0).red(), 0);
        // At the corner, the window's outside cells take the nearest edge cell. Four of the nine
        // samples then land on system 1, giving 113.
        QCOMPARE(galaxy_map::fog_mask(g, {1}).pixelColor(0, 0).red(), 4 * 255 / 9); // the border repeats
        const QImage area = galaxy_map::fog_mask(g, open);
        QCOMPARE(area.pixelColor(4, 4).red(), 255);
        QCOMPARE(area.pixelColor(1, 1).red(), 28); // one revealed neighbour of nine
        // An empty set means there is no fog at all, not that everything is hidden, so the mask is
        // full white.
        const QImage clear = galaxy_map::fog_mask(g, {});
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                QCOMPARE(clear.pixelColor(x, y).red(), 255);

        WorldFixture f;
        QCOMPARE(f.world->fog_mask().size(), QSize(4, 4)); // before any list: no fog
        QCOMPARE(f.world->fog_mask().pixelColor(3, 3).red(), 255);
        f.world->set_revealed({5});
        QCOMPARE(f.world->fog_mask().size(), QSize(100, 100)); // the grid before any entry
        QCOMPARE(f.world->fog_fade(), 0.0);
        f.world->set_revealed({});
        QVERIFY(f.world->is_revealed(1234));
        QCOMPARE(f.world->fog_mask().pixelColor(50, 50).red(), 255);
    }

    void star_and_ring_table() {
        WorldFixture f;
        const int debris_only = 30, fogged = 40, settled = 50, home = 60, colony = 70;
        // Home has every flag set to test which one wins. The number and the string are not
        // objects and must be skipped without disturbing the other entries.
        f.world->set_systems(100,
                             {entry(home, 7, true, true, true, true), entry(colony, 3, true),
                              entry(debris_only, 0, false, false, false, true), entry(fogged, 2, false, true),
                              entry(settled, 9), QJsonValue(42), QJsonValue("x")},
                             home);
        f.world->set_revealed({home, colony, debris_only, settled});
        // Target 500 lies past the 100 systems, so that fleet gets no ring. The returning fleet
        // must mark its origin, colony, and leave system 1 bare.
        f.world->set_fleets({fleet(home, fogged, "outbound"), fleet(settled, 500, "outbound"),
                             fleet(colony, 1, "returning")});
        // The setters only store data; this step builds the rows and markers read below.
        f.world->step(1.0 / 60);
        const std::vector<float>& rows = f.world->star_rows();
        QCOMPARE(int(rows.size()), 100 * INSTANCE_FLOATS);
        // System s starts at (s - 1) * INSTANCE_FLOATS. These pointers reach into the world's own
        // vector, so read them before another rebuild.
        const auto row = [&rows](int s) { return &rows[size_t(s - 1) * INSTANCE_FLOATS]; };
        const auto colour = [&row](int s) { return QVector3D(row(s)[12], row(s)[13], row(s)[14]); };
        QVERIFY(near(colour(home), COL_OWN)); // own wins over alien
        QCOMPARE(row(home)[16], 1.4f);
        // The entry's nest flag and planets must not show through fog: the colour equals that of
        // system 1, which has no entry.
        QVERIFY(near(colour(fogged), QVector3D(0.45f, 0.52f, 0.85f)));
        QCOMPARE(row(fogged)[16], 0.44f);
        QVERIFY(near(colour(debris_only), StarLook::color(debris_only).toVector3D()));
        QVERIFY(near(colour(settled), COL_SETTLED));
        QCOMPARE(row(settled)[15], 1.5f + 6 * 0.08f);             // planets capped at 6
        QVERIFY(near(colour(1), QVector3D(0.45f, 0.52f, 0.85f))); // fog on: unrevealed and empty

        struct Ring {
            int kind;
            float scale;
            QVector3D colour;
        };
        // A second ring with the same system and kind would overwrite the first, so the size
        // counts distinct pairs.
        std::map<std::pair<int, int>, Ring> by; // (system, kind) -> ring
        for (const Marker& m : f.world->markers()) {
            int s = 0;
            // Markers carry no system number, so each is matched by position. System 1 is in the
            // list so that a wrong ring there would raise the count to 8.
            for (int t : {home, colony, debris_only, fogged, settled, 1})
                if (near(m.position, f.world->system_pos(t))) s = t;
            QVERIFY2(s != 0, "a ring at no known system");
            by[{s, m.kind}] = {m.kind, m.scale, m.color.toVector3D()};
        }
        // Home has kinds 1 and 4, colony 1 and 5, debris_only 4, settled 0 and fogged 5.
        QCOMPARE(int(by.size()), 7);
        QCOMPARE(by.at({home, 1}).scale, 3.2f);
        QCOMPARE(by.at({home, 4}).scale, 3.6f + 0.25f);
        QCOMPARE(by.at({colony, 1}).scale, 2.5f);
        QCOMPARE(by.at({debris_only, 4}).scale, 1.75f);
        QCOMPARE(by.at({settled, 0}).scale, 1.25f + 6 * 0.1f);
        QVERIFY(near(by.at({fogged, 5}).colour, COL_OUT)); // fogged: only the fleet ring
        QVERIFY(!by.count({fogged, 2}));
        QVERIFY(near(by.at({colony, 5}).colour, COL_BACK)); // returning: the origin
        QVERIFY(f.world->beacon()->visible());
        QVERIFY(near(f.world->beacon()->position(), f.world->system_pos(home)));
    }

    void golden_instance_rows() {
        float star[INSTANCE_FLOATS];
        // The first twelve floats are three matrix rows with the position in each fourth slot (3,
        // 7, 11). Colour follows from 12, slot 18 stays 0, and the last star value goes to slot
        // 19.
        write_star(star, QVector3D(1.5f, -0.25f, 3), {COL_OWN, 1.5f, 1.4f, 0.625f, 1.0f});
        const float want_star[INSTANCE_FLOATS] = {1, 0, 0,    1.5f, 0,     1,    0,    -0.25f, 0, 0,
                                                  1, 3, 0.2f, 1.0f, 0.82f, 1.5f, 1.4f, 0.625f, 0, 1.0f};
        float ring[INSTANCE_FLOATS];
        // The scale applies to x and z only, and the ring is written 0.03 below its given height:
        // 0.1 becomes 0.07.
        write_marker(ring, {QVector3D(2, 0.1f, -4), 2.3f, QVector4D(COL_OUT, 1.3f), 5, 0.25f});
        const float want_ring[INSTANCE_FLOATS] = {2.3f, 0,  0,    2,    0,     1,    0, 0.1f - 0.03f, 0, 0,
                                                  2.3f, -4, 1.0f, 0.7f, 0.28f, 1.3f, 5, 0.25f,        0, 0};
        for (int i = 0; i < INSTANCE_FLOATS; ++i) {
            QCOMPARE(star[i], want_star[i]);
            QCOMPARE(ring[i], want_ring[i]);
        }
        // A rare bright star: h10 above 0.975.
        int rare = 0;
        // The hash decides which stars are rare, so the test searches for the first one instead of
        // fixing a number.
        for (int s = 1; s < 5000 && !rare; ++s)
            if (StarLook::hash01(s, 10) > 0.975) rare = s;
        QVERIFY(rare > 0);
        // A null entry is valid and means nothing is known about the system. If hash 9 gave 0.5,
        // the size would be (0.5 + 0.17) * 1.7 = 1.139.
        const StarRow r = star_row(rare, nullptr, false);
        QCOMPARE(r.spikes, 0.55f);
        QCOMPARE(r.size, (0.5f + float(StarLook::hash01(rare, 9)) * 0.34f) * 1.7f);
    }

    void one_rebuild_and_one_snap() {
        WorldFixture f;
        // Counts are compared with this starting value, so rebuilds made during setup do not
        // matter.
        const int before = f.world->star_rebuilds();
        f.world->set_systems(10000, {entry(5638, 3, true)}, 5638);
        f.world->set_revealed({5638});
        f.world->set_fleets({fleet(5638, 10, "outbound")});
        f.world->set_systems(10000, {entry(5638, 4, true)}, 5638);
        QCOMPARE(f.world->star_rebuilds(), before); // setters never rebuild
        f.world->step(1.0 / 60);
        QCOMPARE(f.world->star_rebuilds(), before + 1);
        f.world->step(1.0 / 60);
        QCOMPARE(f.world->star_rebuilds(), before + 1);
        // Only x and z are compared, because the star's own height is not part of this check.
        const QVector3D own = f.world->system_pos(5638);
        QVERIFY(std::abs(f.world->rig().target().x() - own.x()) < 1e-4f);
        QVERIFY(std::abs(f.world->rig().target().z() - own.z()) < 1e-4f);
        // System 10 is now home and lies far from 5638, so a second snap would clearly move the
        // target.
        f.world->set_systems(10000, {entry(10, 1, true)}, 10); // later data never moves the camera
        f.world->step(1.0 / 60);
        QVERIFY(std::abs(f.world->rig().target().x() - own.x()) < 1e-4f);
    }
};

// The moc file is included after the class because Q_OBJECT is used in a .cpp file and its
// generated code needs the full class definition.
ORBANEL_TEST_MAIN(TestGalaxyMap)
#include "test_galaxy_map.moc"
