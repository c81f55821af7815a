// The model kit drawn: every committed model dressed in both modes, the clip band of the bay
// ship, and one building that looks alike in merge and single-surface mode.
#include "camera_3d.h"
#include "directional_light.h"
#include "environment.h"
#include "kit_test_util.h"
#include "render_test_util.h"
#include "renderer.h"
#include "test_support.h"
#include "viewport.h"

#include <QDirIterator>

namespace {
// Draws dressed models into a viewport and judges them by draw-call counts or by pixels. The
// shared view helper builds a black scene that updates only when render is called, so a test
// controls what each picture contains and can tell model pixels from the background. The usual
// path is to choose the mode through the options, load a model, dress it, hang it under the
// viewport's root, render, and then read the image or the statistics. The mode must be set before
// dressing, and cleanup resets it after each test.
std::unique_ptr<Viewport> view(QSize size, const QVector3D& eye, const QVector3D& target, bool sun) {
    auto vp = std::make_unique<Viewport>();
    vp->set_size(size);
    vp->set_update_mode(Viewport::UpdateMode::Never);
    auto env = std::make_shared<Environment>();
    env->background_color = QVector3D(0, 0, 0);
    env->ambient_color = QVector3D(0.3f, 0.32f, 0.36f);
    vp->set_environment(env);
    auto* camera = new Camera3D(vp->root());
    camera->set_perspective(40, 0.1f, 1000.0f);
    camera->set_position(eye);
    camera->look_at(target);
    camera->make_current();
    if (sun) {
        auto* light = new DirectionalLight(vp->root());
        light->set_rotation_degrees(QVector3D(-50, 30, 0));
        light->set_energy(2.0f);
    }
    return vp;
}

// Searches subfolders too, so the far models under lod are included. The list is sorted because a
// directory iterator promises no order.
QStringList committed_models() {
    QStringList out;
    QDirIterator it(SOURCE_RES + "/world3d/models", {"*.glb"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    out.sort();
    return out;
}

// The caller owns the returned tree until it releases it to a parent node; a file that fails to
// load gives null.
std::unique_ptr<Node3D> load(const QString& file) {
    auto scene = ModelScene::load_file(file);
    return std::unique_ptr<Node3D>(scene ? scene->instantiate() : nullptr);
}

// Mean colour of the pixels that are not background, and their share of the picture.
QVector3D mean_colour(const QImage& image, double* share) {
    QVector3D sum;
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Near-black counts as background: channels of 2, 2 and 1 add up to 5 and are skipped,
            // while 2, 2 and 2 reach 6 and are counted.
            if (c.red() + c.green() + c.blue() < 6) continue;
            sum += QVector3D(c.redF(), c.greenF(), c.blueF());
            ++n;
        }
    *share = double(n) / (image.width() * image.height());
    // A picture with nothing in it gives a zero colour instead of a division by zero.
    return n ? sum / float(n) : QVector3D();
}
} // namespace

class TestKitRender : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Resources::set_root(SOURCE_RES); }
    // Qt Test calls this after a failed test as well, so single-surface mode cannot leak into the
    // following one.
    void cleanup() { use_options({}); }

    void every_committed_model_dresses_in_both_modes() {
        REQUIRE_GL();
        const QStringList files = committed_models();
        // Without a minimum, a wrong folder would give an empty list and the loops below would
        // pass without testing anything.
        QVERIFY(files.size() > 150);
        int small_parts = 0;
        for (const bool merge : {true, false}) {
            use_options(merge ? QStringList() : QStringList{"--einzelflaechen"});
            // One viewport serves every model of a mode, so each model has to leave the tree
            // before the next one is counted.
            auto vp = view(QSize(64, 64), QVector3D(0, 30, 70), QVector3D(0, 4, 0), false);
            for (const QString& file : files) {
                auto model = load(file);
                QVERIFY2(model, qPrintable(file));
                QCOMPARE(AssetMaterials::apply(model.get()), QStringList());
                int expected_draws = 0, singles = 0;
                model->visit([&](Node3D* n) {
                    auto* mn = qobject_cast<MeshNode*>(n);
                    // Hidden meshes are left out because the total is compared with the draw calls
                    // of visible geometry.
                    if (!mn || !mn->mesh() || !mn->is_visible_in_tree()) return;
                    expected_draws += mn->mesh()->surface_count();
                    if (merge) {
                        // Works out to at most two surfaces: one passes as 1 <= 1, two as 2 <= 2,
                        // but three fails against 2.
                        QVERIFY(mn->mesh()->surface_count() <= 1 + int(mn->mesh()->surface_count() > 1));
                        for (int s = 1; s < mn->mesh()->surface_count(); ++s) // only non-atlas ones after
                            QVERIFY(AssetMaterials::row_of(mn->mesh()->surface_material(s)->name()) < 0);
                        if (mn->cast_shadow() == GeometryNode::ShadowCasting::Off) ++small_parts;
                    } else {
                        // Compares material pointers, so an equal copy would not count; each match
                        // adds 1 to the sum.
                        for (int s = 0; s < mn->mesh()->surface_count(); ++s)
                            singles += mn->surface_material(s) == AssetMaterials::get_material(
                                                                      mn->mesh()->surface_material(s)->name());
                    }
                });
                // Ownership passes to the viewport's tree here and comes back with remove_child,
                // which is why the node is deleted by hand afterwards.
                Node3D* placed = model.release();
                vp->root()->add_child(placed);
                QVERIFY(vp->render());
                if (merge)
                    QVERIFY2(vp->stats().visible.draw_calls == expected_draws,
                             qPrintable(QString("%1: %2 draws, %3 expected").arg(file).arg(vp->stats().visible.draw_calls).arg(expected_draws)));
                else
                    QCOMPARE(singles, expected_draws); // every surface wears the library's material
                vp->root()->remove_child(placed);
                delete placed;
            }
        }
        // Makes sure the shadow rule for small parts applied to at least one mesh across the
        // models.
        QVERIFY(small_parts > 0);
    }

    void clip_band_glows_below_the_cut_and_nothing_above() {
        REQUIRE_GL();
        auto vp = view(QSize(128, 128), QVector3D(0, 0, 8), QVector3D(0, 0, 0), true);
        auto* holder = new Node3D(vp->root());
        auto* box = new MeshNode(boxes({"steel_mid"}, 1.0f), holder);
        box->set_scale(QVector3D(1.4f, 4.0f, 1.4f)); // from -2 to 2
        const auto materials = AssetMaterials::apply_clipped(holder);
        QCOMPARE(int(materials.size()), 1);
        QVERIFY(vp->render());
        const QImage whole = vp->image();
        // Row 30 looks at a height of about 1.4 on the box, below its top at 2. Seeing it lit
        // first proves that black pixels later come from the cut.
        QVERIFY(luminance(whole, 64, 30) > 0.01); // unclipped: the top shows
        // The cut is a world height, here the middle of the box, so its upper half should vanish.
        materials[0]->set_param("clip_y", 0.0f);
        QVERIFY(vp->render());
        const QImage cut = vp->image();
        // Written before the colour checks, so the picture is there to look at when one of them
        // fails.
        vp->save_png(QString(ORBANEL_SHEET_DIR) + "/kit_clip_band.png");
        // Row of world height y on the front face (z = 0.7).
        auto row = [](float y) { return int(64 - y / (7.3f * std::tan(qDegreesToRadians(20.0f))) * 64); };
        for (float y : {0.3f, 1.0f, 1.8f})
            QCOMPARE(cut.pixelColor(64, row(y)), QColor(0, 0, 0));
        const QColor band = cut.pixelColor(64, row(-0.06f));
        const QColor below = cut.pixelColor(64, row(-1.0f));
        // The glow must be strong in blue with red clearly behind it, so a merely bright steel
        // surface does not pass.
        QVERIFY2(band.blueF() > 0.8 && band.redF() < band.blueF() - 0.1, qPrintable(band.name()));
        QVERIFY2(luminance(cut, 64, row(-0.06f)) > luminance(cut, 64, row(-1.0f)) + 0.2, qPrintable(below.name()));
        QCOMPARE(cut.pixelColor(64, row(-1.0f)), whole.pixelColor(64, row(-1.0f))); // no glow further down
    }

    void the_hidden_atlas_row_is_not_drawn_and_hides_nothing_behind() {
        REQUIRE_GL();
        // A red box in front of a steel one, merged into one atlas surface, seen from the front.
        auto vp = view(QSize(96, 96), QVector3D(0, 0, 9), QVector3D(0, 0, 0), true);
        auto mesh = boxes({"paint_red", "steel_mid"}, 1.0f);
        auto* holder = new Node3D(vp->root());
        auto* node = new MeshNode(mesh, holder);
        node->set_rotation_degrees(QVector3D(0, 90, 0)); // the second box straight behind the first
        node->set_position(QVector3D(0, 0, -0.75f));
        AssetMaterials::apply(holder);
        QCOMPARE(node->mesh()->surface_name(0), QString("atlas"));
        QVERIFY(vp->render());
        const QColor front = vp->image().pixelColor(48, 48);
        QVERIFY2(front.red() > front.blue() + 20, qPrintable(front.name()));
        // A duplicate, because the dressed material may be shared; setting hide_row on it directly
        // could change other nodes that wear it.
        ShaderMaterialPtr atlas = std::dynamic_pointer_cast<ShaderMaterial>(node->surface_material(0))->duplicate();
        atlas->set_param("hide_row", float(AssetMaterials::row_of("paint_red")));
        node->set_material_override(atlas);
        QVERIFY(vp->render());
        const QColor behind = vp->image().pixelColor(48, 48);
        // The sum rules out the black background, which would satisfy blue >= red on its own. A
        // hidden box that still wrote depth would leave exactly that black.
        QVERIFY2(behind.blue() >= behind.red() && behind.red() + behind.green() + behind.blue() > 30,
                 qPrintable(behind.name())); // the steel box shows through
        atlas->set_param("hide_row", float(AssetMaterials::row_of("steel_mid")));
        QVERIFY(vp->render());
        // Hiding the rear box must give the very first colour again, so the parameter affects the
        // named row and not the red one.
        QCOMPARE(vp->image().pixelColor(48, 48), front);
    }

    void one_building_looks_alike_in_both_modes() {
        REQUIRE_GL();
        QVector3D means[2];
        for (int mode = 0; mode < 2; ++mode) {
            use_options(mode ? QStringList{"--einzelflaechen"} : QStringList());
            // Each mode gets its own viewport, so nothing from the first picture carries over into
            // the second.
            auto vp = view(QSize(160, 160), QVector3D(9, 7, 12), QVector3D(0, 2, 0), true);
            auto model = load(SOURCE_RES + "/world3d/models/research_lab_t3.glb");
            QVERIFY(model);
            AssetMaterials::apply(model.get());
            vp->root()->add_child(model.release());
            QVERIFY(vp->render());
            vp->save_png(QString(ORBANEL_SHEET_DIR) + (mode ? "/kit_single.png" : "/kit_merged.png"));
            double share = 0;
            means[mode] = mean_colour(vp->image(), &share);
            // The building has to fill a fair part of the picture, or the mean would rest on a few
            // pixels.
            QVERIFY(share > 0.15);
            QVERIFY2(means[mode].length() > 0.12, qPrintable(QString::number(means[mode].length()))); // lit
        }
        // Channels are compared one by one, so a shift in hue cannot hide behind equal brightness.
        // The tolerance of 0.04 is about 10 steps out of 255.
        for (int c = 0; c < 3; ++c)
            QVERIFY2(std::abs(means[0][c] - means[1][c]) < 0.04,
                     qPrintable(QString("channel %1: %2 against %3").arg(c).arg(means[0][c]).arg(means[1][c])));
    }
};

ORBANEL_TEST_MAIN(TestKitRender)
#include "test_kit_render.moc"
