// The colony's shaders drawn: the crystal shard glows up its height with the look's colours.
#include "mesh_node.h"
#include "primitives.h"
#include "render_test_util.h"
#include "resources.h"
#include "shader_material.h"
#include "test_support.h"

namespace {
const QString SOURCE_RES = QStringLiteral(ORBANEL_SOURCE_DIR) + "/res";

// Mean of the brightest channel over a small block.
double brightness(const QImage& image, QPoint at) {
    double sum = 0;
    int n = 0;
    for (int y = at.y() - 1; y <= at.y() + 1; ++y)
        for (int x = at.x() - 1; x <= at.x() + 1; ++x) {
            const QColor c = image.pixelColor(x, y);
            sum += std::max({c.redF(), c.greenF(), c.blueF()});
            ++n;
        }
    return sum / n;
}
} // namespace

class TestColonyRender : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Resources::set_root(SOURCE_RES); }

    void crystal_glow_rises_with_the_mesh_height() {
        REQUIRE_GL();
        auto vp = make_viewport(QSize(96, 160), QVector3D(0, 0, 7), 40);
        auto* shard = new MeshNode(vp->root());
        shard->set_mesh(Primitives::cone(0.42f, 3.0f, 6, 1));
        auto crystal = ShaderMaterial::load(QStringLiteral("world3d/shaders/crystal"));
        QVERIFY(crystal);
        shard->set_material_override(crystal);
        crystal->set_param("use_mesh_height", 1.0f);
        crystal->set_param("y_offset", 1.5f);
        crystal->set_param("y_span", 3.0f);
        crystal->set_param("base_color", QVector3D(0.01f, 0.1f, 0.16f));
        crystal->set_param("glow_color", QVector3D(0.0f, 0.0f, 1.0f));
        crystal->set_param("core_color", QVector3D(1.0f, 0.0f, 0.0f));
        crystal->set_param("glow", 1.0f);
        QVERIFY(vp->render());
        const QPoint low = vp->camera()->project({0, -1.2f, 0.2f}).toPoint();
        const QPoint high = vp->camera()->project({0, 1.0f, 0.05f}).toPoint();
        const QColor low_colour = vp->image().pixelColor(low), high_colour = vp->image().pixelColor(high);
        // Blue glow at the foot, turning red toward the tip, and brighter there.
        QVERIFY2(low_colour.blue() > low_colour.red(), qPrintable(low_colour.name()));
        QVERIFY2(high_colour.red() > high_colour.blue(), qPrintable(high_colour.name()));
        QVERIFY(brightness(vp->image(), high) > brightness(vp->image(), low));

        // Without the mesh height the shard glows evenly in glow_color; glow scales it.
        crystal->set_param("use_mesh_height", 0.0f);
        QVERIFY(vp->render());
        const QColor flat = vp->image().pixelColor(high);
        QVERIFY(flat.blue() > flat.red());
        const double lit = brightness(vp->image(), low);
        crystal->set_param("glow", 0.0f);
        QVERIFY(vp->render());
        QVERIFY(brightness(vp->image(), low) < lit * 0.5);
    }
};

ORBANEL_TEST_MAIN(TestColonyRender)
#include "test_colony_render.moc"
