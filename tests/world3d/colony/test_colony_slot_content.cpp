// Slot content and the defence ring as plain functions on a fake resource tree: content by
// level and tier, the picture tier rule, fitting a model, defence copies and ring places.
#include "colony_slot_content.h"

#include "asset_materials.h"
#include "mesh_node.h"
#include "primitives.h"
#include "resources.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using namespace ColonySlotContent;

namespace {
void touch(const QString& root, const QString& path) {
    QDir(root).mkpath(QFileInfo(path).path());
    QFile file(root + "/" + path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}
} // namespace

class TestColonySlotContent : public QObject {
    Q_OBJECT
    QTemporaryDir _tree;

private slots:
    void initTestCase() {
        QVERIFY(_tree.isValid());
        const QString root = _tree.path();
        // metal_mine: a released tier-2 model; "hall" has an unreleased tier-2 model; "depot"
        // has no model, a tier-2 picture and no tier-3 one; "shed" no model and only its base picture.
        for (const char* file : {"world3d/models/metal_mine.glb", "world3d/models/metal_mine_t2.glb",
                                 "world3d/models/hall.glb", "world3d/models/hall_t2.glb",
                                 "world3d/models/gauss_cannon.glb", "world3d/models/light_laser.glb",
                                 "world3d/models/small_shield_dome.glb", "assets/game/buildings/bld_metal_mine_t3.png",
                                 "assets/game/buildings/bld_hall_t2.png", "assets/game/buildings/bld_depot.png",
                                 "assets/game/buildings/bld_depot_t2.png", "assets/game/buildings/bld_shed.png"})
            touch(root, file);
        Resources::set_root(root);
        AssetMaterials::reset_caches_for_tests();
    }

    void content_by_level() {
        const struct {
            const char* key;
            int level;
            const char* wanted;
        } cases[] = {
            {"metal_mine", 0, "pad"},   {"metal_mine", -3, "pad"},   {"metal_mine", 14, "model"},
            {"metal_mine", 15, "model_t2"}, {"metal_mine", 30, "model_t2"}, // no tier-3 model
            {"hall", 15, "model"},                                        // tier 2 present, not released
            {"depot", 14, "sprite"},    {"depot", 15, "sprite_t2"},  {"depot", 30, "sprite_t2"},
            {"shed", 30, "sprite"},     {"nothing", 20, "sprite"},   {"../x", 1, "sprite"},
        };
        for (const auto& c : cases)
            QVERIFY2(wanted(c.key, c.level) == QLatin1String(c.wanted),
                     qPrintable(QStringLiteral("%1 %2: %3").arg(c.key).arg(c.level).arg(wanted(c.key, c.level))));
        // The picture tier follows the pictures whatever the release list says.
        QCOMPARE(picture_suffix("hall", 15), QString("_t2"));
        QCOMPARE(picture_suffix("metal_mine", 30), QString("_t3"));
        QCOMPARE(picture_suffix("metal_mine", 29), QString(""));
    }

    void fitting_a_transformed_child() {
        Node3D model;
        auto* part = new MeshNode(Primitives::box(QVector3D(2, 1, 4)), &model);
        part->set_position(QVector3D(10, 3, -2));
        part->set_scale(2.0f); // 4 x 2 x 8, centred on (10, 3, −2), bottom at 2
        const Aabb box = fit(&model, 12.0);
        QCOMPARE(box.size(), QVector3D(4, 2, 8));
        QCOMPARE(model.scale(), QVector3D(1.5f, 1.5f, 1.5f));
        QCOMPARE(model.position(), QVector3D(-15, -3, 3));
        // The fitted bounds stand centred on the origin, resting on it, 12 deep.
        const Aabb placed = box.transformed(model.transform());
        QCOMPARE(placed.position().y(), 0.0f);
        QCOMPARE(placed.size().z(), 12.0f);
        QCOMPARE(placed.center().x(), 0.0f);

        Node3D empty;
        empty.set_position(QVector3D(1, 2, 3));
        QVERIFY(!fit(&empty, 12.0).has_size());
        QCOMPARE(empty.position(), QVector3D(1, 2, 3));
        QCOMPARE(empty.scale(), QVector3D(1, 1, 1));
    }

    void defence_copies_and_list() {
        const std::pair<int, int> counts[] = {{0, 0}, {-2, 0}, {1, 1}, {3, 1}, {4, 2}, {15, 2},
                                              {16, 3}, {63, 3}, {64, 4}, {1000, 4}};
        for (const auto& [count, copies] : counts)
            QCOMPARE(defense_copies("gauss_cannon", count), copies);
        QCOMPARE(defense_copies("small_shield_dome", 50), 1);
        QCOMPARE(defense_copies("large_shield_dome", 50), 1);
        // In key order; without a model (ion_cannon), with no count (emp) left out.
        const QStringList list = defense_list({{"gauss_cannon", 5}, {"ion_cannon", 9}, {"light_laser", 1},
                                               {"small_shield_dome", 50}, {"emp", 0}});
        QCOMPARE(list, (QStringList{"light_laser", "gauss_cannon", "gauss_cannon", "small_shield_dome"}));
    }

    void the_ring_places_at_most_thirty_evenly() {
        QStringList forty;
        for (int i = 0; i < 40; ++i)
            forty << QString::number(i);
        const auto dry = [](QVector2D) { return 100.0; };
        const auto places = defense_ring(forty, dry);
        QCOMPARE(int(places.size()), 30);
        QStringList keys;
        for (int i = 0; i < 30; ++i) {
            const double a = 2 * M_PI * (i + 0.5) / 30 + 0.26;
            QVERIFY((places[size_t(i)].point - QVector2D(std::cos(a), std::sin(a)) * 71.0f).length() < 1e-3f);
            keys << places[size_t(i)].key;
        }
        // Shuffled the same way every time, and really shuffled.
        QCOMPARE(keys, [&] {
            QStringList again;
            for (const auto& p : defense_ring(forty, dry))
                again << p.key;
            return again;
        }());
        QVERIFY(keys != forty.mid(0, 30));
    }

    void ring_points_step_away_from_water() {
        // One entry stands at π + 0.26. With the water's edge right there, each 0.035 rad step
        // moves it about 2.5 m along the ring: two steps clear 3.5 m. Water everywhere gives up
        // after 12 steps.
        const auto angle_of = [](const RingPlace& p) {
            return std::fmod(std::atan2(p.point.y(), p.point.x()) + 2 * M_PI, 2 * M_PI);
        };
        const double first = M_PI + 0.26;
        const QVector2D edge = QVector2D(std::cos(first), std::sin(first)) * 71.0f;
        const auto near_edge = defense_ring({"a"}, [&](QVector2D p) { return double((p - edge).length()); });
        QVERIFY(std::abs(angle_of(near_edge[0]) - (first + 2 * 0.035)) < 1e-4);
        const auto soaked = defense_ring({"a"}, [](QVector2D) { return -5.0; });
        QVERIFY(std::abs(angle_of(soaked[0]) - (first + 12 * 0.035)) < 1e-4);
        const auto dry = defense_ring({"a"}, [](QVector2D) { return 3.5; });
        QVERIFY(std::abs(angle_of(dry[0]) - first) < 1e-4);
    }
};

ORBANEL_TEST_MAIN(TestColonySlotContent)
#include "test_colony_slot_content.moc"
