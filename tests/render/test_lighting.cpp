#include "point_light.h"
#include "render_test_util.h"
#include "test_support.h"

namespace {
// Ground plane, a box floating above the origin, a sun from nearly straight above.
struct ShadowScene {
    std::unique_ptr<Viewport> vp;
    DirectionalLight* sun = nullptr;
    MeshNode* box = nullptr;
    MeshNode* ground = nullptr;

    explicit ShadowScene(int splits) {
        vp = make_viewport(QSize(128, 96), QVector3D(0, 7, 7), 50);
        vp->set_shadow_atlas_size(1024);
        ground = new MeshNode(Primitives::plane(QVector2D(20, 20)), vp->root());
        ground->set_material_override(plain_material(QVector3D(0.7f, 0.7f, 0.7f)));
        box = new MeshNode(Primitives::box(QVector3D(1.2f, 0.4f, 1.2f)), vp->root());
        box->set_position(QVector3D(0, 1.5f, 0));
        box->set_material_override(plain_material(QVector3D(0.7f, 0.2f, 0.2f)));
        sun = new DirectionalLight(vp->root());
        sun->set_rotation_degrees(QVector3D(-85, 0, 0));
        sun->set_shadow_enabled(true);
        sun->set_shadow_splits(splits);
        sun->set_shadow_max_distance(40);
    }
    double ground_at(const QVector3D& p) {
        const QPointF px = vp->camera()->project(p);
        return mean_luminance(vp->image(), int(px.x()), int(px.y()), 1);
    }
};
} // namespace

class TestLighting : public QObject {
    Q_OBJECT
private slots:
    void shadow_darkens_the_ground() {
        REQUIRE_GL();
        for (int splits : {1, 2, 4}) {
            ShadowScene s(splits);
            QVERIFY(s.vp->render());
            const double shaded = s.ground_at(QVector3D(0, 0, 0.1f)),
                         lit = s.ground_at(QVector3D(2.5f, 0, 0));
            QVERIFY2(lit > 0.4, qPrintable(QString("lit ground %1").arg(lit)));
            QVERIFY2(shaded < lit * 0.3,
                     qPrintable(QString("splits %1: shadow %2, lit %3").arg(splits).arg(shaded).arg(lit)));
            const int casting_draws = s.vp->stats().shadow.draw_calls;
            QCOMPARE(s.vp->stats().shadow.objects, 2); // ground and box

            // Without casting, the same spot is lit.
            s.box->set_cast_shadow(GeometryNode::ShadowCasting::Off);
            QVERIFY(s.vp->render());
            QVERIFY(std::fabs(s.ground_at(QVector3D(0, 0, 0.1f)) - lit) < 0.05);
            QVERIFY(s.vp->stats().shadow.draw_calls < casting_draws);
            QCOMPARE(s.vp->stats().shadow.objects, 1); // the ground still casts
        }
    }

    void casters_out_of_sight_draw_only_when_their_shadow_is_seen() {
        REQUIRE_GL();
        ShadowScene s(2);
        s.sun->set_rotation_degrees(QVector3D(-45, 0, 0)); // shadows fall 1 to -z for 1 down
        // Above and behind the camera, its shadow on the middle of the ground.
        s.box->set_position(QVector3D(0, 9, 9));
        QVERIFY(s.vp->render());
        QCOMPARE(s.vp->stats().visible.objects, 1);
        QCOMPARE(s.vp->stats().shadow.objects, 2);
        const double lit = s.ground_at(QVector3D(2.5f, 0, 0));
        QVERIFY2(s.ground_at(QVector3D(0, 0, 0.1f)) < lit * 0.3, qPrintable(QString("lit %1").arg(lit)));
        // Its shadow beyond the ground's far edge: nothing seen can take it, so it is not drawn.
        s.box->set_position(QVector3D(0, 9, 21));
        QVERIFY(s.vp->render());
        QCOMPARE(s.vp->stats().shadow.objects, 1);
        QVERIFY(std::fabs(s.ground_at(QVector3D(0, 0, 0.1f)) - lit) < 0.05);
        // Beside the view, its shadow still out of sight; then shifted so the shadow falls in it.
        s.box->set_position(QVector3D(30, 9, 9));
        QVERIFY(s.vp->render());
        QCOMPARE(s.vp->stats().shadow.objects, 1);
        s.box->set_position(QVector3D(1, 9, 9));
        QVERIFY(s.vp->render());
        QCOMPARE(s.vp->stats().shadow.objects, 2);
    }

    void shadow_only_caster_is_invisible_but_casts() {
        REQUIRE_GL();
        ShadowScene s(1);
        s.box->set_cast_shadow(GeometryNode::ShadowCasting::ShadowsOnly);
        QVERIFY(s.vp->render());
        QVERIFY(s.ground_at(QVector3D(0, 0, 0.1f)) < 0.15);
        // Where the box itself would show (its top face) the ground is seen, in shadow or not,
        // but never the box's red.
        const QPointF top = s.vp->camera()->project(QVector3D(0, 1.7f, 0));
        const QColor c = s.vp->image().pixelColor(top.toPoint());
        QVERIFY(c.red() <= c.green() + 2);
        QCOMPARE(s.vp->stats().visible.objects, 1);
    }

    void point_light_reaches_its_range_and_its_layers() {
        REQUIRE_GL();
        auto vp = make_viewport(QSize(128, 64), QVector3D(0, 8, 0.01f), 60);
        auto* ground = new MeshNode(Primitives::plane(QVector2D(20, 20)), vp->root());
        ground->set_material_override(plain_material(QVector3D(0.8f, 0.8f, 0.8f)));
        auto* lamp = new PointLight(vp->root());
        lamp->set_position(QVector3D(-3, 1, 0));
        lamp->set_range(2.5f);
        lamp->set_energy(2);
        lamp->set_color(QVector3D(1.0f, 0.5f, 0.2f));
        QVERIFY(vp->render());
        Camera3D* cam = vp->camera();
        auto at = [&](const QVector3D& p) {
            const QPointF px = cam->project(p);
            return vp->image().pixelColor(px.toPoint());
        };
        const QColor near = at(QVector3D(-3, 0, 0)), far = at(QVector3D(3, 0, 0));
        QVERIFY(near.red() > 150 && near.red() > near.blue() + 60); // warm light under the lamp
        QCOMPARE(far, QColor(0, 0, 0));                             // beyond its range
        // A light that reaches only layer 2 leaves the ground (layer 1) dark.
        lamp->set_cull_mask(2);
        QVERIFY(vp->render());
        QCOMPARE(at(QVector3D(-3, 0, 0)), QColor(0, 0, 0));
        ground->set_layer_enabled(2, true);
        QVERIFY(vp->render());
        QVERIFY(at(QVector3D(-3, 0, 0)).red() > 150);
    }

    void a_large_receiver_takes_more_lights_nearest_the_eye_first() {
        REQUIRE_GL();
        // Twelve small lamps in a row over one ground plane, all inside its box.
        auto vp = make_viewport(QSize(96, 24), QVector3D(0, 10, 0.01f), 70);
        auto* ground = new MeshNode(Primitives::plane(QVector2D(26, 6)), vp->root());
        ground->set_material_override(plain_material(QVector3D(0.8f, 0.8f, 0.8f)));
        std::vector<QVector3D> spots;
        for (int i = 0; i < 12; ++i) {
            auto* lamp = new PointLight(vp->root());
            spots.push_back(QVector3D(-11.0f + 2.0f * float(i), 0, 0));
            lamp->set_position(spots.back() + QVector3D(0, 0.6f, 0));
            lamp->set_range(0.9f);
            lamp->set_energy(3);
        }
        auto lit = [&] {
            int n = 0;
            for (const QVector3D& p : spots) {
                const QPointF px = vp->camera()->project(p);
                n += luminance(vp->image(), int(px.x()), int(px.y())) > 0.2 ? 1 : 0;
            }
            return n;
        };
        QVERIFY(vp->render());
        QCOMPARE(lit(), 8); // the default limit
        ground->set_light_limit(12);
        QVERIFY(vp->render());
        QCOMPARE(lit(), 12);
        // Over the limit the lamps nearest the eye stay: the eye over x = -4 keeps -7, -5, -3, -1.
        ground->set_light_limit(4);
        vp->camera()->set_position(QVector3D(-4, 10, 0.01f));
        vp->camera()->look_at(QVector3D(-4, 0, 0));
        QVERIFY(vp->render());
        for (int i = 0; i < 12; ++i) {
            const QPointF px = vp->camera()->project(spots[size_t(i)]);
            QCOMPARE(luminance(vp->image(), int(px.x()), int(px.y())) > 0.2, i >= 2 && i <= 5);
        }
    }

    void specular_amount_and_ambient_light() {
        REQUIRE_GL();
        auto vp = make_viewport(QSize(64, 64), QVector3D(0, 0, 4));
        auto* ball = new MeshNode(Primitives::sphere(1.2f, 32, 16), vp->root());
        ball->set_material_override(plain_material(QVector3D(0.0f, 0.0f, 0.0f), 0.2f));
        auto* sun = new DirectionalLight(vp->root());
        sun->look_at(QVector3D(0, 0, -1)); // from the camera's side: a highlight in the middle
        sun->set_specular(1.0f);
        QVERIFY(vp->render());
        const double with_specular = mean_luminance(vp->image(), 32, 32);
        sun->set_specular(0.0f);
        QVERIFY(vp->render());
        const double without = mean_luminance(vp->image(), 32, 32);
        QVERIFY2(with_specular > without + 0.2,
                 qPrintable(QString("%1 vs %2").arg(with_specular).arg(without)));
        // Ambient light alone lights a white ball evenly.
        sun->set_visible(false);
        ball->set_material_override(plain_material(QVector3D(1, 1, 1)));
        vp->environment()->ambient_color = QVector3D(0.25f, 0.25f, 0.25f);
        QVERIFY(vp->render());
        const double centre = mean_luminance(vp->image(), 32, 32),
                     side = mean_luminance(vp->image(), 32 - 14, 32);
        QVERIFY(centre > 0.3 && std::fabs(centre - side) < 0.08);
    }
};

ORBANEL_TEST_MAIN(TestLighting)
#include "test_lighting.moc"
