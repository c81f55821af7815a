// The colony traffic on the real models: which haulers run and what they carry when, the parked
// fleet's choice and its stability, and the shuttle's flights onto a landing mark.
#include "colony_layout.h"
#include "colony_traffic.h"
#include "colony_world.h"

#include "asset_materials.h"
#include "far_swap.h"
#include "model_life.h"
#include "kit_random.h"
#include "resources.h"
#include "test_support.h"

#include <QtTest>
#include <cmath>

namespace {
const QString SOURCE_RES = QStringLiteral(ORBANEL_SOURCE_DIR) + "/res";
// One simulated frame in seconds. Frame counts below turn into time through it: 120 steps are two
// seconds, 60 * 60 steps are one minute.
constexpr double DT = 1.0 / 60.0;

// The map iterates in key order, so the list comes out sorted and the expected lists below have to
// be written in ascending order too.
QStringList keys_of(const std::map<QString, ColonyTraffic::Hauler>& haulers) {
    QStringList keys;
    for (const auto& [key, h] : haulers)
        keys << key;
    return keys;
}
} // namespace

class TestColonyTraffic : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once, before the first test. The root must be set before a model is
    // loaded. The random source is seeded once for the whole class, so what a test draws from it
    // depends on the tests run before.
    void initTestCase() {
        Resources::set_root(SOURCE_RES);
        kit_random().reseed(5);
    }

    void the_models_carry_what_traffic_needs() {
        // The hauler: about 1.1 x 0.7 x 2.6 m, long along z, with wheels and the four cargos.
        Node3D* hauler = AssetMaterials::model_scene("hauler")->instantiate();
        const Aabb box = ModelLife::_bounds(hauler);
        // The width may lie between 0.85 and 1.35 and the length between 2.2 and 3.0; the height
        // has just an upper limit.
        QVERIFY2(std::abs(box.size().x() - 1.1f) < 0.25f && std::abs(box.size().z() - 2.6f) < 0.4f &&
                     box.size().y() < 1.6f,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(box.size().x()).arg(box.size().y()).arg(box.size().z())));
        QStringList cargo;
        int wheels = 0;
        hauler->visit([&](Node3D* n) {
            if (n->name().startsWith("cargo_")) cargo << n->name();
            if (n->name().startsWith("wheel_")) ++wheels;
        });
        // The visit follows the model's tree, so the names are sorted before they are compared.
        // The list must match exactly: a fifth cargo fails as a missing one does, while extra
        // wheels are accepted.
        cargo.sort();
        QCOMPARE(cargo, (QStringList{"cargo_crate", "cargo_crystal", "cargo_ore", "cargo_tank"}));
        QVERIFY(wheels >= 4);
        delete hauler;
        // Every tier of the trade office has a level landing mark with room for the shuttle.
        for (const char* key : {"trade_office", "trade_office_t2", "trade_office_t3"}) {
            Node3D* office = AssetMaterials::model_scene(key)->instantiate();
            Node3D* mark = nullptr;
            office->visit([&](Node3D* n) {
                if (!mark && n->name() == "mount_landing") mark = n;
            });
            QVERIFY2(mark, key);
            // mapVector leaves out the translation, so this is the mark's own up axis as the
            // office turns it. A y above 0.99 allows a tilt of about 8 degrees.
            const QVector3D up = mark->world_transform().mapVector(QVector3D(0, 1, 0)).normalized();
            QVERIFY2(up.y() > 0.99f, key);
            const Aabb whole = ModelLife::_bounds(office);
            QVERIFY2(std::max(whole.size().x(), whole.size().z()) > ColonyTraffic::AIR_LENGTH, key);
            delete office;
        }
    }

    void haulers_follow_the_built_flows() {
        // A flow needs both of its ends built: the mine alone has nowhere to deliver. With a
        // storage the mine and the recycler both drive there; without one the mine goes straight
        // to the shipyard.
        const struct {
            QHash<QString, int> levels;
            QStringList haulers;
        } cases[] = {
            {{{"metal_mine", 3}, {"shipyard", 1}}, {"metal_mine>shipyard"}},
            {{{"metal_mine", 3}}, {}},
            {{{"metal_mine", 3}, {"recycling_plant", 1}, {"metal_storage", 2}},
             {"metal_mine>metal_storage", "recycling_plant>metal_storage"}},
            {{{"recycling_plant", 1}, {"shipyard", 1}}, {}}, // no alternative for the recycler
        };
        for (const auto& c : cases) {
            ColonyWorld world;
            auto* traffic = new ColonyTraffic(&world);
            traffic->setup(&world);
            traffic->set_levels(c.levels);
            QCOMPARE(keys_of(traffic->haulers()), c.haulers);
        }
        const auto flows = ColonyTraffic::wanted_flows({{"metal_mine", 1}, {"shipyard", 1}});
        QCOMPARE(QString(flows.at("metal_mine>shipyard").cargo), QString("ore"));

        // A running hauler stays as it is when others come and go.
        ColonyWorld world;
        auto* traffic = new ColonyTraffic(&world);
        traffic->setup(&world);
        traffic->set_levels({{"metal_mine", 1}, {"metal_storage", 1}});
        // The node's address stands for its identity: a hauler that was dropped and made anew
        // under the same key would show up as another pointer.
        const Node3D* first = traffic->haulers().at("metal_mine>metal_storage").vehicle.node;
        // The storage is built already, so the shipyard adds a flow out of the storage and does
        // not redirect the mine.
        traffic->set_levels({{"metal_mine", 1}, {"metal_storage", 1}, {"shipyard", 1}});
        QCOMPARE(keys_of(traffic->haulers()), (QStringList{"metal_mine>metal_storage", "metal_storage>shipyard"}));
        QCOMPARE(traffic->haulers().at("metal_mine>metal_storage").vehicle.node, first);
    }

    void a_hauler_carries_from_loading_to_unloading() {
        ColonyWorld world;
        auto* traffic = new ColonyTraffic(&world);
        traffic->setup(&world);
        traffic->set_levels({{"metal_mine", 1}, {"metal_storage", 1}});
        // This refers to the traffic's own entry, so the steps below show through it. A change of
        // levels that drops the flow would leave the reference dangling.
        const ColonyTraffic::Hauler& h = traffic->haulers().at("metal_mine>metal_storage");
        QCOMPARE(h.cargo_nodes.size(), 4); // ore, crystal, tank, crate
        QCOMPARE(h.vehicle.wheels.size() > 0, true);
        QVERIFY(h.there.total > 5 && h.back.total > 5);
        const QVector2D target = Colony::SLOTS[size_t(Colony::slot_index("metal_storage"))].pos;
        // Indexed by the state's number, so the four states have to be numbered 0 to 3.
        bool seen[4] = {};
        int last = h.state;
        for (int frame = 0; frame < 60 * 60; ++frame) {
            traffic->step(DT);
            seen[h.state] = true;
            // The cargo appears 1.4 s into loading and goes 1.4 s into unloading. At exactly 1.4
            // the hauler is still empty while loading and still full while unloading. Whatever the
            // state, crystal, tank and crate stay hidden on this flow.
            const bool loaded = (h.state == ColonyTraffic::LOADING && h.t > 1.4) || h.state == ColonyTraffic::THERE ||
                                (h.state == ColonyTraffic::UNLOADING && h.t <= 1.4);
            for (auto it = h.cargo_nodes.begin(); it != h.cargo_nodes.end(); ++it)
                QVERIFY2(it.value()->visible() == (loaded && it.key() == "ore"),
                         qPrintable(QStringLiteral("state %1 t %2 %3").arg(h.state).arg(h.t).arg(it.key())));
            // Catches the one frame in which the drive ends, when the vehicle still stands where
            // the route brought it. This needs the previous state, so `last` is updated after the
            // check.
            if (last == ColonyTraffic::THERE && h.state == ColonyTraffic::UNLOADING) {
                // Arrived at the target's ring.
                const QVector3D at = h.vehicle.node->position();
                const double ring = Colony::slot_radius(Colony::slot_index("metal_storage"));
                QVERIFY(std::abs((QVector2D(at.x(), at.z()) - target).length() - ring) < 1.0);
            }
            last = h.state;
        }
        QVERIFY(seen[0] && seen[1] && seen[2] && seen[3]);
    }

    void the_fleet_shows_eight_by_order() {
        // Places grow much more slowly than counts: 3 destroyers get one place, 12 battleships two
        // and 100 motherships three. Here 1 + 2 + 1 + 2 + 1 + 1 fills all eight, so the 240 light
        // fighters get none.
        const QHash<QString, int> counts{{"light_fighter", 240}, {"cruiser", 30},  {"battleship", 12}, {"destroyer", 3},
                                         {"carrier", 1},         {"recycler", 4}, {"large_cargo", 8}};
        const QStringList eight{"destroyer", "battleship", "battleship", "carrier",
                                "cruiser",   "cruiser",    "recycler",   "large_cargo"};
        QCOMPARE(ColonyTraffic::fleet_list(counts, [](const QString&) { return true; }), eight);
        // A type without a model takes no place: the light fighter moves up.
        QCOMPARE(ColonyTraffic::fleet_list(counts, [](const QString& k) { return k != "carrier"; }).last(),
                 QString("light_fighter"));
        QCOMPARE(ColonyTraffic::fleet_list({{"mothership", 100}}, [](const QString&) { return true; }).size(), 3);

        ColonyWorld world;
        auto* traffic = new ColonyTraffic(&world);
        traffic->setup(&world);
        traffic->set_fleet(counts);
        QCOMPARE(traffic->fleet_stamp(), eight.join(','));
        QCOMPARE(int(traffic->fleet().size()), 8);
        for (int i = 0; i < 8; ++i) {
            const ColonyTraffic::Ship& s = traffic->fleet()[size_t(i)];
            QCOMPARE(s.node->key, eight[i]);
            // Four lanes at 78, 86, 94 and 102, taken in turn, each ship up to 3 off its lane.
            // Ship 5 uses lane 1 and so lies between 83 and 89.
            QVERIFY(std::abs(s.radius - (78.0 + 8.0 * (i % 4))) <= 3.0);
            QVERIFY(s.speed >= 0.016 && s.speed <= 0.03);
            const QVector3D p = s.node->position();
            QVERIFY(std::abs(QVector2D(p.x(), p.z()).length() - s.radius) < 1e-3);
        }
        const double start = traffic->fleet()[3].angle;
        for (int i = 0; i < 120; ++i)
            traffic->step(DT);
        // A copy, not a reference: it keeps the node and angle from before the second set_fleet,
        // which must leave a fleet with the same stamp where it is.
        const ColonyTraffic::Ship moved = traffic->fleet()[3];
        QVERIFY(std::abs(moved.angle - start - 120 * DT * moved.speed) < 1e-9);
        traffic->set_fleet(counts);
        QCOMPARE(traffic->fleet()[3].node, moved.node);
        QCOMPARE(traffic->fleet()[3].angle, moved.angle);
    }

    void the_shuttle_lands_and_leaves() {
        ColonyWorld world;
        // The world is not built here, so this node is the only mount_landing in it and the
        // traffic has to find it by its name.
        auto* mark = new Node3D(&world);
        mark->set_name("mount_landing");
        mark->set_position(QVector3D(10, 2, -4));
        mark->set_rotation(QQuaternion::fromAxisAndAngle(0, 1, 0, 90)); // forward (−z) turns to −x
        auto* traffic = new ColonyTraffic(&world);
        traffic->setup(&world);
        const QVector3D pad(10, 2, -4), fwd(-1, 0, 0);

        double clock = 0;
        // The shuttle may not exist before its first flight, hence the null test ahead of
        // visible(). The clock limit turns a shuttle that does not come into a failure instead of
        // an endless loop.
        while (!traffic->shuttle() || !traffic->shuttle()->visible()) {
            traffic->step(DT);
            clock += DT;
            QVERIFY(clock < 20);
        }
        QVERIFY(std::abs(clock - 6.0) < 0.05);
        QCOMPARE(traffic->flight(), int(ColonyTraffic::APPROACH));
        // The approach starts 130 behind the mark and 56 above it. With forward along −x that is
        // (140, 58, −4).
        QVERIFY((traffic->shuttle()->position() - (pad - fwd * 130 + QVector3D(0, 56, 0))).length() < 1e-3f);
        const QVector3D nose = traffic->shuttle()->rotation().rotatedVector(QVector3D(0, 0, -1));
        QVERIFY((nose - fwd).length() < 1e-4f);

        const double approach = clock;
        bool stood = false;
        while (traffic->flight() != ColonyTraffic::WAITING) {
            traffic->step(DT);
            clock += DT;
            // The flight could return to waiting without having landed, so standing is recorded on
            // the way; while it lasts the shuttle must sit exactly on the mark.
            if (traffic->flight() == ColonyTraffic::STANDING) {
                stood = true;
                QVERIFY((traffic->shuttle()->position() - pad).length() < 1e-4f);
            }
            QVERIFY(clock < 60);
        }
        QVERIFY(stood);
        // Approach, stand and departure together take 29.2 s; the tolerance is six frames.
        QVERIFY(std::abs(clock - approach - 29.2) < 0.1);
        QVERIFY(!traffic->shuttle()->visible());
        QVERIFY(traffic->flight_timer() <= -14.0 && traffic->flight_timer() > -30.0);

        // A freed mark hides the shuttle mid-flight; the timer counts down from where it stood.
        while (traffic->flight() != ColonyTraffic::STANDING || traffic->flight_timer() < 3.0)
            traffic->step(DT);
        // Read before the mark goes, since the next step must take exactly one DT off this value.
        const double timer = traffic->flight_timer();
        delete mark;
        traffic->step(DT);
        QVERIFY(!traffic->shuttle()->visible());
        QVERIFY(std::abs(traffic->flight_timer() - (timer - DT)) < 1e-9);
        QCOMPARE(traffic->landing_mark(), nullptr);
    }
};

ORBANEL_TEST_MAIN(TestColonyTraffic)
#include "test_colony_traffic.moc"
