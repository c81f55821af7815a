/*
 * Draws small scenes through a real viewport and compares pixels, statistics, camera projection
 * and picking with values worked out by hand. Each drawing slot builds its own scene under the
 * root that make_viewport provides, and has to render before it reads the image or the statistics,
 * because both describe the last render. Projection and picking work from the camera and the
 * nodes, so they are asked without a render. The slots share no state, and the last one is plain
 * arithmetic on sizes that needs no GL.
 */
#include "render_size.h"
#include "render_test_util.h"
#include "scene_picker.h"
#include "shader_material.h"
#include "test_support.h"

class TestViewport : public QObject {
    Q_OBJECT
private slots:
    void lit_face_is_brighter_than_unlit_face() {
        REQUIRE_GL();
        // Each combination of multisampling and target precision draws the same lighting.
        for (const auto& [msaa, hdr] : {std::pair{0, true}, std::pair{2, true}, std::pair{4, false}}) {
            auto vp = make_viewport(QSize(96, 64));
            vp->set_msaa(msaa);
            vp->set_hdr(hdr);
            auto* box = new MeshNode(Primitives::box(QVector3D(1.5f, 1.5f, 1.5f)), vp->root());
            box->set_material_override(plain_material(QVector3D(0.8f, 0.8f, 0.8f)));
            // Turned by 45 degrees, the box shows two faces that meet in the middle column, 48.
            // The samples 12 pixels to either side lie on one face each.
            box->set_rotation_degrees(QVector3D(0, 45, 0));
            auto* sun = new DirectionalLight(vp->root());
            sun->look_at(QVector3D(-1, 0, 0)); // light travels towards -x: the right face is lit
            QVERIFY(vp->render());
            const QImage img = vp->image();
            QCOMPARE(img.size(), QSize(96, 64));
            const double right = mean_luminance(img, 48 + 12, 32), left = mean_luminance(img, 48 - 12, 32);
            QVERIFY2(right > 0.3, qPrintable(QString("lit face %1 (msaa %2)").arg(right).arg(msaa)));
            // With the sun as the only lamp, this bound holds only while the viewport from
            // make_viewport has next to no ambient light.
            QVERIFY2(left < 0.05, qPrintable(QString("unlit face %1 (msaa %2)").arg(left).arg(msaa)));
            QCOMPARE(mean_luminance(img, 2, 2, 1), 0.0); // background
            QCOMPARE(vp->stats().visible.draw_calls, 1);
            // Six faces of two triangles each; the background and the light add no triangles.
            QCOMPARE(vp->stats().visible.triangles, 12);
            QCOMPARE(vp->stats().objects(), 1);
            QCOMPARE(vp->stats().nodes, 4); // root, camera, box, sun
        }
    }

    void transparent_background_keeps_alpha_and_unshaded_colour_is_exact() {
        REQUIRE_GL();
        auto vp = make_viewport(QSize(64, 64));
        vp->set_transparent_background(true);
        auto* quad = new MeshNode(Primitives::quad(QVector2D(1, 1)), vp->root());
        auto m = plain_material(QVector3D(1.0f, 0.0f, 0.0f));
        // The scene has no light, so only an unshaded material can give the exact red that is
        // compared below.
        m->set_unshaded(true);
        quad->set_material_override(m);
        QVERIFY(vp->render());
        const QImage img = vp->image();
        QCOMPARE(qAlpha(img.pixel(1, 1)), 0);
        QCOMPARE(img.pixelColor(32, 32), QColor(255, 0, 0));
        const QString path = QDir::temp().filePath("orbanel_render_test_quad.png");
        QVERIFY(vp->save_png(path));
        QImage back(path);
        QCOMPARE(back.size(), QSize(64, 64));
        QFile::remove(path);
    }

    void projection_rays_and_picking_find_the_right_object() {
        REQUIRE_GL();
        auto vp = make_viewport(QSize(160, 120), QVector3D(0, 2, 8));
        auto* left = new MeshNode(Primitives::box(QVector3D(1, 1, 1)), vp->root());
        left->set_name("left");
        left->set_position(QVector3D(-2, 0, 0));
        auto* right = new MeshNode(Primitives::sphere(0.6f), vp->root());
        right->set_name("right");
        right->set_position(QVector3D(2, 0, 0));
        // A hidden box in front of the left one must not be hit.
        auto* hidden = new MeshNode(Primitives::box(QVector3D(1, 1, 1)), vp->root());
        hidden->set_position(QVector3D(-2, 0, 2));
        hidden->set_visible(false);
        Camera3D* cam = vp->camera();
        QVERIFY(cam);
        const QPointF at_left = cam->project(QVector3D(-2, 0, 0)),
                      at_right = cam->project(QVector3D(2, 0, 0));
        // The picture is 160 pixels wide, so the camera's axis falls on column 80, between the two
        // objects.
        QVERIFY(at_left.x() < 80 && at_right.x() > 80);
        QVERIFY(!cam->is_position_behind(QVector3D(0, 0, 0)));
        // The camera stands at z = 8 and looks towards lower z, so a point at z = 12 lies behind
        // it.
        QVERIFY(cam->is_position_behind(QVector3D(0, 2, 12)));
        const QVector3D back = cam->unproject(at_right, 8.0f);
        // Projecting the unprojected point must give the same pixel again, whichever depth was
        // chosen.
        QVERIFY((cam->project(back) - at_right).manhattanLength() < 0.01);

        auto hit = vp->pick(at_left);
        QVERIFY(hit);
        QCOMPARE(hit->node, left);
        // The ray runs from (0, 2, 8) towards (-2, 0, 0) and crosses z = 0.5 at x = -1.875, y =
        // 0.125, inside the front face. If the hidden box counted, the hit would come at about z =
        // 2.
        QVERIFY(std::fabs(hit->position.z() - 0.5f) < 0.01f); // the front face of the box
        hit = vp->pick(at_right);
        QVERIFY(hit && hit->node == right);
        // The sphere is made of flat triangles that dip slightly inside the radius of 0.6, hence
        // the wider tolerance.
        QVERIFY(std::fabs((hit->position - QVector3D(2, 0, 0)).length() - 0.6f) < 0.02f);
        // A point beside the sphere inside its box: the box test hits, the triangle test does not.
        const QPointF corner = cam->project(QVector3D(2.55f, 0.55f, 0.55f));
        // The last argument selects the exact test. The point is 0.55 off the centre on each axis,
        // within the box's 0.6, but about 0.95 away from the centre, outside the sphere.
        QVERIFY(vp->pick(corner, 0xFFFFFFFFu, false));
        QVERIFY(!vp->pick(corner, 0xFFFFFFFFu, true));
        QVERIFY(!vp->pick(QPointF(80, 5)));
        // Layers: a mask without the node's layer misses it.
        right->set_layers(2);
        QVERIFY(!vp->pick(at_right, 1));
        QVERIFY(vp->pick(at_right, 2));
    }

    void orthographic_and_off_axis_lenses() {
        REQUIRE_GL();
        auto vp = make_viewport(QSize(64, 32), QVector3D(0, 0, 5));
        Camera3D* cam = vp->camera();
        cam->set_orthographic(4, 0.1f, 50);
        // Here the size of 4 units spans the height: 32 / 4 = 8 pixels per unit, so x = 2 lands on
        // 32 + 16 = 48.
        QVERIFY(std::fabs(cam->project(QVector3D(2, 0, 0)).x() - 48) < 0.01);
        cam->set_keep_width(true);
        // Now the 4 units span the width: 64 / 4 = 16 pixels per unit, so the same point lands on
        // 32 + 32 = 64.
        QVERIFY(std::fabs(cam->project(QVector3D(2, 0, 0)).x() - 64) < 0.01);
        const Ray a = cam->ray_from_screen(QPointF(10, 10)), b = cam->ray_from_screen(QPointF(50, 20));
        QVERIFY(QVector3D::dotProduct(a.direction(), b.direction()) > 0.9999f); // parallel rays
        // Parallel rays differ only in where they start: 40 pixels at 16 per unit are 2.5 units.
        QVERIFY(std::fabs(a.origin().x() - b.origin().x()) > 1.0f);

        // A near-plane window shifted to the right puts the axis at a quarter of the width.
        cam->set_keep_width(false);
        // The window runs from -0.05 to 0.15, so the axis sits at 0.05 / 0.2 = a quarter of 64
        // pixels, which is 16.
        cam->set_frustum(-0.05f, 0.15f, -0.05f, 0.05f, 0.1f, 50);
        QVERIFY(std::fabs(cam->project(QVector3D(0, 0, 0)).x() - 16) < 0.01);
        auto* dot = new MeshNode(Primitives::quad(QVector2D(1, 1)), vp->root());
        auto m = plain_material(QVector3D(1, 1, 1));
        m->set_unshaded(true);
        dot->set_material_override(m);
        QVERIFY(vp->render());
        QCOMPARE(vp->image().pixelColor(16, 16), QColor(255, 255, 255));
        // At distance 5 the window is 10 units wide, or 6.4 pixels per unit. The quad covers about
        // 3 pixels either side of column 16, so column 32 shows the background.
        QCOMPARE(vp->image().pixelColor(32, 16), QColor(0, 0, 0));
        // A ray through the shifted centre still hits it.
        QCOMPARE(vp->pick(QPointF(16, 16))->node, dot);
    }

    void culling_honours_the_extra_margin() {
        REQUIRE_GL();
        auto vp = make_viewport(QSize(64, 64), QVector3D(0, 0, 5));
        // The shader moves the quad 6 units right: from outside the view into its middle.
        auto* quad = new MeshNode(Primitives::quad(QVector2D(1, 1)), vp->root());
        quad->set_position(QVector3D(-6, 0, 0));
        quad->set_material_override(
            ShaderMaterial::create(Shader::from_source("render_mode unshaded;\nvoid vertex() { VERTEX.x += "
                                                       "6.0; }\nvoid fragment() { ALBEDO = vec3(1.0); }")));
        QVERIFY(vp->render());
        // Culling uses the bounds of the mesh and the node's position, and knows nothing of what
        // the shader does to the vertices.
        QCOMPARE(vp->stats().visible.draw_calls, 0);
        QCOMPARE(vp->stats().objects(), 0);
        // The quad's right edge is at -5.5; a margin of 6.5 carries its bounds to x = 1, past the
        // middle of the view.
        quad->set_extra_cull_margin(6.5f);
        QVERIFY(vp->render());
        QCOMPARE(vp->stats().visible.draw_calls, 1);
        QCOMPARE(vp->image().pixelColor(32, 32), QColor(255, 255, 255));
    }

    void two_viewports_share_one_mesh() {
        REQUIRE_GL();
        MeshPtr mesh = Primitives::torus(0.5f, 1.0f, 24, 12);
        // The 0.01 in z keeps the view from being exactly parallel to the vertical axis, where a
        // look-at has no defined sideways direction.
        auto a = make_viewport(QSize(64, 64), QVector3D(0, 4, 0.01f));
        auto b = make_viewport(QSize(48, 32), QVector3D(0, 0, 4));
        auto* na = new MeshNode(mesh, a->root());
        auto* nb = new MeshNode(mesh, b->root());
        auto red = plain_material(QVector3D(1, 0, 0)), green = plain_material(QVector3D(0, 1, 0));
        red->set_unshaded(true);
        green->set_unshaded(true);
        na->set_material_override(red);
        nb->set_material_override(green);
        QVERIFY(a->render());
        const unsigned vao = mesh->gpu_surface(0).vao;
        QVERIFY(b->render());
        QCOMPARE(mesh->gpu_surface(0).vao, vao); // uploaded once, drawn by both
        QVERIFY(a->render());
        // From above the torus is a red ring around an empty hole; from the side a green band.
        const QImage ia = a->image(), ib = b->image();
        QVERIFY(ia.pixelColor(32 + 16, 32).red() > 200);
        QCOMPARE(ia.pixelColor(32, 32), QColor(0, 0, 0));
        QVERIFY(ib.pixelColor(24, 16).green() > 200);
        QCOMPARE(ib.pixelColor(24, 16 + 8), QColor(0, 0, 0));
        QCOMPARE(a->stats().visible.triangles, mesh->triangle_count());
        QVERIFY(a->stats().video_memory_mb > 0);
    }

    void update_modes_draw_when_due() {
        REQUIRE_GL();
        auto vp = make_viewport(QSize(16, 16));
        int frames = 0;
        connect(vp.get(), &Viewport::frame_ready, this, [&] { ++frames; });
        vp->set_update_mode(Viewport::UpdateMode::Never);
        QVERIFY(!vp->render_if_due());
        vp->set_update_mode(Viewport::UpdateMode::Once);
        QVERIFY(vp->render_if_due());
        // Once falls back to Never after its single draw, so the next call is refused.
        QCOMPARE(vp->update_mode(), Viewport::UpdateMode::Never);
        QVERIFY(!vp->render_if_due());
        vp->set_update_mode(Viewport::UpdateMode::Always);
        QVERIFY(vp->render_if_due());
        QVERIFY(vp->render_if_due()); // read back through pixel buffers
        // One frame came from Once and two from Always; the refused calls emit nothing.
        QCOMPARE(frames, 3);
        QCOMPARE(vp->image().size(), QSize(16, 16));
    }

    void render_size_follows_the_cap() {
        struct Case {
            QSizeF units;
            double scale, cap, quality;
            QSize pixels;
        };
        // The cap limits the pixel count, so both sides shrink by the square root of the ratio.
        // 2000 x 2800 is 5.6 million, twice the cap: sqrt(0.5) = 0.7071 gives 1414 x 1979, rounded
        // down. Quality multiplies each side, and the last case shows that a side is raised to at
        // least 16.
        const Case cases[] = {
            {{1000, 2000}, 1.0, 2800000, 1.0, {1000, 2000}}, {{1000, 2000}, 1.0, 2800000, 0.6, {600, 1200}},
            {{2000, 2800}, 1.0, 2800000, 1.0, {1414, 1979}}, {{1000, 750}, 2.0, 2400000, 1.0, {1788, 1341}},
            {{10, 5}, 1.0, 900000, 1.0, {16, 16}},
        };
        for (const Case& c : cases) {
            const auto r = render_size(c.units, c.scale, c.cap, c.quality);
            QVERIFY(r);
            QCOMPARE(r->pixels, c.pixels);
        }
        // This is the third case again, so the loop above has already shown that it yields a
        // value.
        const auto r = render_size({2000, 2800}, 1.0, 2800000, 1.0);
        QVERIFY(std::fabs(r->scale - std::sqrt(0.5)) < 1e-6);
        // Unlike 10 x 5, which is raised to the minimum, a side of 1.5 units gives no size at all.
        QVERIFY(!render_size({1.5, 100}, 2.0, 900000, 1.0));
    }
};

ORBANEL_TEST_MAIN(TestViewport)
#include "test_viewport.moc"
