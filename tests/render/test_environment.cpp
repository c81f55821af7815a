/*
 * Renders small scenes and reads pixels back to check glow, tone mapping, colour adjustments, fog
 * and skies. A test builds its own viewport with make_viewport, places quads or a ball, and then
 * edits the viewport's Environment through a reference, so one scene serves several settings. The
 * viewport's update mode is Never, so a change shows up in image() after the test calls render()
 * again. Sample points come from projecting world positions through the camera, or are fixed
 * pixels chosen for the picture's size.
 */
#include "render_test_util.h"
#include "shader_material.h"
#include "sky.h"
#include "test_support.h"

namespace {
// The material is unshaded, so the colour reaches tone mapping without any light in the scene.
// Values above 1 are allowed and stand for surfaces brighter than white.
MeshNode* unshaded_quad(Node3D* parent, const QVector3D& color, const QVector2D& size, const QVector3D& at) {
    auto* q = new MeshNode(Primitives::quad(size), parent);
    auto m = StandardMaterial::create();
    m->set_albedo(color);
    m->set_unshaded(true);
    q->set_material_override(m);
    q->set_position(at);
    return q;
}
} // namespace

class TestEnvironment : public QObject {
    Q_OBJECT
private slots:
    void glow_spreads_past_an_emissive_edge() {
        REQUIRE_GL();
        auto vp = make_viewport(QSize(128, 64), QVector3D(0, 0, 3));
        // An emissive quad covering the left half of the view, its edge on x = 0.
        auto* quad = new MeshNode(Primitives::quad(QVector2D(4, 4)), vp->root());
        // The quad is 4 wide and centred on x = -2, so it spans -4 to 0 and its right edge falls
        // on the middle of the view.
        quad->set_position(QVector3D(-2, 0, 0));
        auto m = plain_material(QVector3D(0.05f, 0.05f, 0.05f));
        m->set_emission_enabled(true);
        m->set_emission(QVector3D(1.0f, 0.6f, 0.3f));
        m->set_emission_energy(4.0f);
        quad->set_material_override(m);
        Environment& env = *vp->environment();
        env.glow.blend = Environment::GlowBlend::Screen;
        env.glow.intensity = 0.8f;
        // The origin lies on the quad's edge, so its projected x is the pixel column where the
        // emission ends.
        const int edge = int(vp->camera()->project(QVector3D(0, 0, 0)).x());
        // Averages 3 by 3 pixels, 4 to 6 columns right of the edge. It calls image() anew each
        // time, so it reports on the latest render.
        auto outside = [&] { return mean_luminance(vp->image(), edge + 5, 32, 1); };

        QVERIFY(vp->render());
        const double plain = outside();
        // The exact zero is the baseline: black background, no light and no glow, so brightness
        // found here later comes from the glow.
        QCOMPARE(plain, 0.0);
        env.glow.enabled = true;
        QVERIFY(vp->render());
        const double glowing = outside();
        QVERIFY2(glowing > 0.08, qPrintable(QString("beside the edge: %1").arg(glowing)));
        // The glow must also fade with distance: 5 pixels from the edge is brighter than 25 pixels
        // from it.
        QVERIFY(mean_luminance(vp->image(), edge + 5, 32, 1) > mean_luminance(vp->image(), edge + 25, 32, 1));
        // Below the threshold nothing glows.
        m->set_emission_energy(0.5f);
        // Energy 0.5 scales the emission to (0.5, 0.3, 0.15). Glow stays enabled, so the dark
        // result is down to the threshold.
        QVERIFY(vp->render());
        QVERIFY(outside() < 0.01);
        // Additive blending glows too.
        m->set_emission_energy(4.0f);
        // The energy is back at 4 before the blend changes, so the result can be held against the
        // same 0.08 as for Screen.
        env.glow.blend = Environment::GlowBlend::Additive;
        QVERIFY(vp->render());
        QVERIFY(outside() > 0.08);
    }

    void exposure_white_point_and_adjustments() {
        REQUIRE_GL();
        auto vp = make_viewport(QSize(64, 32), QVector3D(0, 0, 3));
        // The two brightnesses lie on either side of the white point of 6 set below: 1.5 under it
        // and 8 over it.
        unshaded_quad(vp->root(), QVector3D(1.5f, 1.5f, 1.5f), QVector2D(1, 1), QVector3D(-1, 0, 0));
        unshaded_quad(vp->root(), QVector3D(8, 8, 8), QVector2D(1, 1), QVector3D(1, 0, 0));
        Environment& env = *vp->environment();
        auto left = [&] {
            return vp->image().pixelColor(vp->camera()->project(QVector3D(-1, 0, 0)).toPoint());
        };
        auto right = [&] {
            return vp->image().pixelColor(vp->camera()->project(QVector3D(1, 0, 0)).toPoint());
        };
        QVERIFY(vp->render());
        QCOMPARE(left(), QColor(255, 255, 255)); // linear: clipped
        env.tonemap = Environment::Tonemap::Aces;
        env.white = 6.0f;
        QVERIFY(vp->render());
        QVERIFY(left().red() < 250);  // below the white point
        QCOMPARE(right().red(), 255); // above it
        // Read before the exposure changes, because left() looks at the current image and would
        // follow the next render.
        const int before = left().red();
        env.exposure = 0.5f;
        QVERIFY(vp->render());
        QVERIFY(left().red() < before - 10);

        // Saturation 0 makes a red quad grey; contrast below 1 pulls it to the middle.
        env.tonemap = Environment::Tonemap::Linear;
        env.exposure = 1;
        // At z = 0.5 the quad stands in front of the other two and covers the centre pixel (32,
        // 16) that the checks below read.
        auto* red = unshaded_quad(vp->root(), QVector3D(0.8f, 0.05f, 0.05f), QVector2D(0.8f, 0.8f),
                                  QVector3D(0, 0, 0.5f));
        Q_UNUSED(red);
        env.adjustments.enabled = true;
        env.adjustments.saturation = 0;
        QVERIFY(vp->render());
        const QColor grey = vp->image().pixelColor(32, 16);
        // One step of difference between channels is allowed for rounding to 8 bits.
        QVERIFY(std::abs(grey.red() - grey.green()) <= 1 && std::abs(grey.green() - grey.blue()) <= 1);
        // Saturation returns to 1 first, so that contrast alone is tested. Contrast 0 removes the
        // distance from the middle, and even the strong red 0.8 ends near 128.
        env.adjustments.saturation = 1;
        env.adjustments.contrast = 0;
        QVERIFY(vp->render());
        QVERIFY(std::abs(vp->image().pixelColor(32, 16).red() - 128) <= 1);
    }

    void fog_hides_far_objects() {
        REQUIRE_GL();
        auto vp = make_viewport(QSize(64, 32), QVector3D(0, 0, 1));
        // Both quads have the same red, so a difference in colour between them can come from the
        // fog alone. The camera is at z = 1, which puts this one 1 unit away and the next 61.
        unshaded_quad(vp->root(), QVector3D(1, 0, 0), QVector2D(0.5f, 0.5f), QVector3D(-0.2f, 0, 0));
        unshaded_quad(vp->root(), QVector3D(1, 0, 0), QVector2D(40, 40), QVector3D(30, 0, -60));
        Environment& env = *vp->environment();
        env.fog.enabled = true;
        env.fog.color = QVector3D(0, 0, 1);
        env.fog.density = 0.08f;
        QVERIFY(vp->render());
        const QColor near = vp->image().pixelColor(vp->camera()->project(QVector3D(-0.2f, 0, 0)).toPoint());
        // The far quad spans x from 10 to 50, and column 60 of 64 looks at about x = 39 at that
        // depth, well inside it.
        const QColor far = vp->image().pixelColor(60, 16);
        QVERIFY(near.red() > 200 && near.blue() < 100);
        QVERIFY(far.blue() > 200 && far.red() < 60);
    }

    void sky_draws_behind_and_reflects_on_metal() {
        REQUIRE_GL();
        // The wide angle of 70 degrees leaves sky visible above and below the ball, which covers
        // about 12 pixels around the centre.
        auto vp = make_viewport(QSize(64, 64), QVector3D(0, 0, 4), 70);
        Environment& env = *vp->environment();
        env.sky = Sky::gradient(QVector3D(0.0f, 0.2f, 1.0f), QVector3D(0.6f, 0.6f, 0.6f),
                                QVector3D(0.3f, 0.1f, 0.0f), QVector3D(0.6f, 0.6f, 0.6f));
        env.sky->set_radiance_size(32);
        env.background = Environment::Background::Sky;
        auto* ball = new MeshNode(Primitives::sphere(1.0f, 32, 16), vp->root());
        auto metal = plain_material(QVector3D(0.9f, 0.9f, 0.9f), 0.15f);
        metal->set_metallic(1.0f);
        ball->set_material_override(metal);
        QVERIFY(vp->render());
        const QColor top = vp->image().pixelColor(32, 1), bottom = vp->image().pixelColor(32, 62);
        QVERIFY(top.blue() > top.red() + 60);       // sky above
        QVERIFY(bottom.red() > bottom.blue() + 40); // ground below
        // Taken before reflections are switched on, with no light in the scene, as the value the
        // reflecting ball has to beat.
        const double dull = mean_luminance(vp->image(), 32, 32);
        env.reflections_from_sky = true;
        QVERIFY(vp->render());
        // Eight rows above the centre is still on the ball, where the surface tilts upwards and
        // mirrors the blue part of the gradient.
        const QColor reflected = vp->image().pixelColor(32, 24); // the upper half mirrors the sky
        QVERIFY2(mean_luminance(vp->image(), 32, 32) > dull + 0.1, "metal reflects the sky");
        QVERIFY(reflected.blue() > reflected.red());
        // Ambient light from the sky lights a white ball without any light.
        metal->set_metallic(0);
        // A rough, non-metallic surface with sky reflections off leaves the ambient light as the
        // source of the ball's brightness. The ball shares this material, so the edits apply to it
        // directly.
        metal->set_roughness(1);
        env.reflections_from_sky = false;
        env.ambient_source = Environment::AmbientSource::Sky;
        QVERIFY(vp->render());
        QVERIFY(mean_luminance(vp->image(), 32, 32) > 0.2);
    }

    void sky_shader_sets_the_background_and_sees_the_sun() {
        REQUIRE_GL();
        auto vp = make_viewport(QSize(32, 32), QVector3D(0, 0, 4));
        auto shader = Shader::from_source("shader_type sky;\nuniform vec3 above = vec3(0.0, 1.0, 0.0);\n"
                                          "void sky() { COLOR = EYEDIR.y > 0.0 ? above : SUN_COLOR; }",
                                          "test_sky");
        auto material = ShaderMaterial::create(shader);
        Environment& env = *vp->environment();
        // The shader splits the view at the horizon: rays going up take the uniform, the others
        // take the sun's colour. Rows 2 and 30 of 32 therefore read one branch each.
        env.sky = Sky::from_material(material);
        QVERIFY(env.sky);
        env.background = Environment::Background::Sky;
        auto* sun = new DirectionalLight(vp->root());
        sun->set_color(QVector3D(1, 0, 0));
        QVERIFY(vp->render());
        QCOMPARE(vp->image().pixelColor(16, 2), QColor(0, 255, 0));
        QCOMPARE(vp->image().pixelColor(16, 30), QColor(255, 0, 0));
        // The sky object stays the same and just a parameter of its material changes. A sky kept
        // from the first render would still be green here.
        material->set_param("above", QVector3D(0, 0, 1));
        QVERIFY(vp->render());
        QCOMPARE(vp->image().pixelColor(16, 2), QColor(0, 0, 255));
        // A transparent viewport draws no sky.
        vp->set_transparent_background(true);
        QVERIFY(vp->render());
        QCOMPARE(qAlpha(vp->image().pixel(16, 2)), 0);
        // Spatial shaders are refused as skies.
        QVERIFY(!Sky::from_material(ShaderMaterial::create(Shader::from_source("void fragment() {}"))));
    }
};

ORBANEL_TEST_MAIN(TestEnvironment)
#include "test_environment.moc"
