#include "render_test_util.h"
#include "scene_picker.h"
#include "test_support.h"

// Runs on the offscreen platform without a display: no OpenGL context can be made.
class TestUnavailable : public QObject {
    Q_OBJECT
private slots:
    void viewports_report_unavailable_and_never_crash() {
        QVERIFY(!Renderer::available());
        QVERIFY(!Renderer::compatibility_mode());
        auto vp = make_viewport(QSize(64, 64));
        QVERIFY(!vp->available());
        auto* box = new MeshNode(Primitives::box(QVector3D(1, 1, 1)), vp->root());
        box->set_material_override(plain_material(QVector3D(1, 0, 0)));
        QVERIFY(!vp->render());
        vp->set_update_mode(Viewport::UpdateMode::Always);
        QVERIFY(!vp->render_if_due());
        QVERIFY(vp->image().isNull());
        QVERIFY(!vp->save_png(QDir::temp().filePath("orbanel_never.png")));
        // The scene itself still answers: projection and picking need no GL.
        const QPointF centre = vp->camera()->project(QVector3D(0, 0, 0));
        QVERIFY(std::fabs(centre.x() - 32) < 0.01 && std::fabs(centre.y() - 32) < 0.01);
        const auto hit = vp->pick(centre);
        QVERIFY(hit && hit->node == box);
        // Freeing the scene without a context touches no GL.
        delete box;
        vp.reset();
    }
};

ORBANEL_TEST_MAIN(TestUnavailable)
#include "test_unavailable.moc"
