/*
 * Renders a small scene with a shadow-casting sun and saves the picture to /tmp/dbg.png for
 * looking at. The one thing checked is that render() succeeds; the pixels are not compared.
 */
#include "point_light.h"
#include "render_test_util.h"
#include "test_support.h"
class Dbg : public QObject {
    Q_OBJECT private slots : void run() {
        auto vp = make_viewport(QSize(320, 240), QVector3D(0, 5, 9), 50);
        vp->environment()->ambient_color = QVector3D(0.15f, 0.15f, 0.2f);
        auto* ground = new MeshNode(Primitives::plane(QVector2D(40, 40)), vp->root());
        ground->set_material_override(plain_material(QVector3D(0.7f, 0.7f, 0.7f)));
        for (int i = 0; i < 5; ++i) {
            auto* box = new MeshNode(i % 2 ? Primitives::sphere(0.6f) : Primitives::box(QVector3D(1, 1, 1)),
                                     vp->root());
            // Boxes and spheres alternate along a diagonal, x from -4 to 4 and z from 0 back to
            // -6, so they stand at different depths for the four shadow splits.
            box->set_position(QVector3D(-4 + i * 2, 0.6f, -i * 1.5f));
            box->set_material_override(plain_material(QVector3D(0.7f, 0.3f, 0.2f), 0.4f));
        }
        auto* sun = new DirectionalLight(vp->root());
        sun->set_rotation_degrees(QVector3D(-40, 37, 0));
        sun->set_shadow_enabled(true);
        sun->set_shadow_splits(4);
        sun->set_shadow_max_distance(40);
        QVERIFY(vp->render());
        vp->image().save("/tmp/dbg.png");
    }
};
ORBANEL_TEST_MAIN(Dbg)
#include "dbg_tmp.moc"
