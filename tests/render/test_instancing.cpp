/*
 * Checks instanced meshes, particle emitters and text labels through rendered pixels, draw
 * statistics and the positions the nodes report. Instanced copies and labels are drawn straight
 * after a change, while particles need time: those tests render once, advance the frame clock with
 * run_for and then look at the result. The clock is one shared object that keeps running from test
 * to test, so the tests count elapsed time and not absolute time.
 */
#include "frame_loop.h"
#include "instanced_mesh_node.h"
#include "label_3d.h"
#include "particle_emitter.h"
#include "render_test_util.h"
#include "scene_picker.h"
#include "shader_material.h"
#include "test_support.h"

namespace {
// A pure shift in the plane z = 0, so a copy keeps the mesh's size and orientation.
QMatrix4x4 at(float x, float y = 0) {
    QMatrix4x4 m;
    m.translate(x, y, 0);
    return m;
}

// Steps the frame clock by `seconds` and draws, so the viewport's particles advance.
void run_for(Viewport& vp, double seconds) {
    // Time is turned into frames at 60 a second. Rounding matters for values like 29.0 / 60.0,
    // whose product with 60 could land just under 29 and be cut to 28 by the cast.
    const int frames = int(std::round(seconds * 60));
    for (int i = 0; i < frames; i += 6) {
        // A draw follows at most 6 frames, or 0.1 s, of clock time, and the last step takes what
        // is left: 29 frames run as 6, 6, 6, 6, 5. Particle motion is therefore advanced in coarse
        // steps, which some tolerances below allow for.
        FrameLoop::instance().step(std::min(6, frames - i));
        vp.render();
    }
}

// Unshaded because the test viewports have no light, and with vertex colours as albedo so that an
// emitter's colour ramp can reach the picture. Additive blending makes overlapping particles
// brighter, whatever their order.
StandardMaterialPtr particle_material() {
    auto m = StandardMaterial::create();
    m->set_unshaded(true);
    m->set_vertex_color_albedo(true);
    m->set_billboard(StandardMaterial::Billboard::Particles);
    m->set_transparency(StandardMaterial::Transparency::Alpha);
    m->set_blend_mode(StandardMaterial::BlendMode::Add);
    return m;
}

// The lit pixels of a picture (luminance above a trace), as points.
QList<QPoint> lit_pixels(const QImage& image) {
    // The list stays empty when nothing is bright enough, which callers use to tell that the
    // particles have left the picture.
    QList<QPoint> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) > 24) out.append({x, y});
    return out;
}

// Without gravity and with the same colour at both ends of the ramp, particles neither fall nor
// fade, so differences between pictures come from what a test sets. The colour 2 lies above white
// and keeps them bright. Speed is not set here; callers choose it.
ParticleEmitter* still_emitter(Node3D* root, int amount, float lifetime) {
    auto* e = new ParticleEmitter(root);
    e->set_amount(amount);
    e->set_lifetime(lifetime);
    e->set_gravity(QVector3D(0, 0, 0));
    e->set_quad_size(QVector2D(0.25f, 0.25f));
    e->set_color_ramp(QVector4D(2, 2, 2, 1), QVector4D(2, 2, 2, 1));
    e->set_material_override(particle_material());
    return e;
}

// A still emitter that lets all its particles go at once along `direction` at `speed`.
ParticleEmitter* burst_emitter(Node3D* root, int amount, const QVector3D& direction, float spread, float speed) {
    // A lifetime of 4 s is longer than the tests run, so no particle dies during one. The equal
    // lower and upper speed gives the whole burst the same pace.
    ParticleEmitter* e = still_emitter(root, amount, 4.0f);
    e->set_explosiveness(1);
    e->set_direction(direction);
    e->set_spread(spread);
    e->set_velocity(speed, speed);
    return e;
}
} // namespace

class TestInstancing : public QObject {
    Q_OBJECT
private slots:
    void instancing_draws_n_copies() {
        REQUIRE_GL();
        auto vp = make_viewport(QSize(160, 48), QVector3D(0, 0, 9), 50);
        auto* copies = new InstancedMeshNode(vp->root());
        copies->set_mesh(Primitives::box(QVector3D(1, 1, 1)));
        copies->set_use_colors(true);
        copies->set_instance_count(5);
        auto m = plain_material(QVector3D(1, 1, 1));
        m->set_unshaded(true);
        m->set_vertex_color_albedo(true);
        copies->set_material_override(m);
        const QVector4D colors[5] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}};
        for (int i = 0; i < 5; ++i) {
            // The copies stand at x = -4, -2, 0, 2 and 4. The boxes are 1 wide, which leaves a gap
            // of 1 between neighbours.
            copies->set_instance_transform(i, at(-4.0f + 2.0f * float(i)));
            copies->set_instance_color(i, colors[i]);
        }
        auto pixel = [&](float x) {
            // z = 0.5 is the front face of a unit box. Projecting a point at z = 0 would aim
            // inside the box and miss the intended spot slightly for copies away from the centre.
            return vp->image().pixelColor(vp->camera()->project({x, 0, 0.5f}).toPoint());
        };
        QVERIFY(vp->render());
        for (int i = 0; i < 5; ++i) {
            const QVector4D& c = colors[i];
            // The colours match exactly because the material is white and unshaded, so the
            // instance colour passes through unchanged.
            QCOMPARE(pixel(-4.0f + 2.0f * float(i)), QColor::fromRgbF(c.x(), c.y(), c.z()));
        }
        // x = -3 is the middle of a gap. The side of the box at -4 shows in perspective up to
        // about -3.5 * 8.5 / 9.5 = -3.13, so this point is still background.
        QCOMPARE(pixel(-3), QColor(0, 0, 0));
        // The five copies must go out in a single draw call, with 12 triangles for each box.
        QCOMPARE(vp->stats().visible.draw_calls, 1);
        QCOMPARE(vp->stats().visible.triangles, 5 * 12);

        // The first three copies remain, at x = -4, -2 and 0, so the blue one at 0 is still seen
        // and the place at 2 turns black.
        copies->set_visible_instance_count(3);
        QVERIFY(vp->render());
        QCOMPARE(pixel(0), QColor(0, 0, 255));
        QCOMPARE(pixel(2), QColor(0, 0, 0));
        QCOMPARE(vp->stats().visible.triangles, 3 * 12);

        // The whole buffer at once: 16 floats a copy (transform rows, colour), moved up by 10.
        std::vector<float> data = copies->buffer();
        QCOMPARE(int(data.size()), 5 * 16);
        // The transform is three rows of four floats, so index 7 is the last float of the second
        // row, the shift in y. For copy 2 it lies at 2 * 16 + 7 = 39.
        for (int i = 0; i < 5; ++i)
            data[size_t(i) * 16 + 7] = 10.0f;
        QVERIFY(copies->set_buffer(data));
        // A list whose length does not fit the instance count is refused with false.
        QVERIFY(!copies->set_buffer({1.0f, 2.0f}));
        QVERIFY(vp->render());
        QCOMPARE(pixel(0), QColor(0, 0, 0));
        QCOMPARE(vp->stats().visible.draw_calls, 0); // culled: the copies' box left the view
        // -1 lifts the limit of 3 set above. Without it, copy 3, which the pick below expects,
        // would not be among the visible ones.
        copies->set_visible_instance_count(-1);
        for (int i = 0; i < 5; ++i)
            copies->set_instance_transform(i, at(-4.0f + 2.0f * float(i)));
        // No render lies between the new transforms and the pick, so picking has to work from the
        // current data. x = 2 belongs to index (2 + 4) / 2 = 3.
        auto hit = vp->pick(vp->camera()->project({2, 0, 0.5f}));
        QVERIFY(hit);
        QCOMPARE(hit->node, copies);
        QCOMPARE(hit->instance, 3);
    }

    void custom_data_reaches_the_shader() {
        REQUIRE_GL();
        auto vp = make_viewport(QSize(64, 32), QVector3D(0, 0, 5));
        auto* copies = new InstancedMeshNode(vp->root());
        copies->set_mesh(Primitives::quad(QVector2D(1, 1)));
        copies->set_use_custom_data(true);
        copies->set_instance_count(2);
        copies->set_instance_transform(0, at(-1));
        copies->set_instance_transform(1, at(1));
        copies->set_instance_custom(0, QVector4D(1, 0, 0, 0));
        copies->set_instance_custom(1, QVector4D(0, 0, 1, 0));
        // Twelve floats of transform and four of custom data; colours are off and take no room.
        // The shader reads the custom data in the vertex stage and passes it on in a varying.
        QCOMPARE(copies->stride(), 16);
        copies->set_material_override(ShaderMaterial::create(Shader::from_source(
            "render_mode unshaded;\nvarying vec3 c;\nvoid vertex() { c = INSTANCE_CUSTOM.rgb; }\n"
            "void fragment() { ALBEDO = c; }")));
        QVERIFY(vp->render());
        QCOMPARE(vp->image().pixelColor(vp->camera()->project({-1, 0, 0}).toPoint()), QColor(255, 0, 0));
        QCOMPARE(vp->image().pixelColor(vp->camera()->project({1, 0, 0}).toPoint()), QColor(0, 0, 255));
    }

    void particles_live_in_world_space_and_draw_as_billboards() {
        REQUIRE_GL();
        auto vp = make_viewport(QSize(96, 96), QVector3D(0, 0, 8));
        auto* emitter = new ParticleEmitter(vp->root());
        emitter->set_amount(20);
        emitter->set_lifetime(1.0f);
        emitter->set_direction(QVector3D(0, 1, 0));
        emitter->set_spread(10);
        emitter->set_velocity(1, 1);
        emitter->set_gravity(QVector3D(0, 0, 0));
        emitter->set_quad_size(QVector2D(0.3f, 0.3f));
        emitter->set_color_ramp(QVector4D(2, 2, 2, 1), QVector4D(2, 2, 2, 0));
        emitter->set_material_override(particle_material());
        QVERIFY(vp->render());
        // 29 frames are 0.483 s. The tenth birth is at 0.45 and the eleventh due at 0.5, so the
        // count is not taken right on a birth.
        run_for(*vp, 29.0 / 60.0); // births every 0.05 s: 0 to 0.45
        QCOMPARE(emitter->live_count(), 10);
        // Now at 59 frames, 0.983 s: the twentieth birth was at 0.95 and the first particle is
        // still short of its lifetime of 1 s.
        run_for(*vp, 0.5);
        QCOMPARE(emitter->live_count(), 20); // all born, none dead yet at most one lifetime
        QCOMPARE(vp->stats().visible.draw_calls, 1);
        // A billboard is a quad of two triangles.
        QCOMPARE(vp->stats().visible.triangles, 2 * emitter->live_count());
        // The column of particles above the emitter glows; the far side stays dark.
        QVERIFY(mean_luminance(vp->image(), 48, 48 - 12, 1) > 0.2);
        QCOMPARE(mean_luminance(vp->image(), 10, 10, 1), 0.0);

        // World space: moving the emitter leaves the living particles where they are.
        const std::vector<QVector3D> before = emitter->particle_positions();
        // The next frame is the sixtieth, when the clock reaches 1.0 s and another birth is due.
        // Moving the emitter before that step makes the newborn appear at x = 3.
        emitter->set_position(QVector3D(3, 0, 0));
        FrameLoop::instance().step(1);
        QVERIFY(vp->render());
        const std::vector<QVector3D> after = emitter->particle_positions();
        // Starts far above any expected distance, so an empty list would fail the check below.
        float nearest_new = 100;
        for (const QVector3D& p : after)
            nearest_new = std::min(nearest_new, std::fabs(p.x() - 3.0f));
        QVERIFY(nearest_new < 0.2f); // a newborn at the new place
        // With a spread of 10 degrees and a speed of 1, a particle drifts at most about 0.17
        // sideways in its life. The limit of 0.3 thus holds the old column and excludes the new
        // place at 3.
        int stayed = 0;
        for (const QVector3D& p : after)
            stayed += std::fabs(p.x()) < 0.3f ? 1 : 0;
        // Two fewer are accepted because the oldest particles reach the end of their life around
        // this frame.
        QVERIFY(stayed >= int(before.size()) - 2); // the others stayed behind

        // Stopping: no new particles; after a lifetime none are left.
        emitter->set_emitting(false);
        // Longer than the lifetime of 1 s, so the particle born just before the stop has died too.
        run_for(*vp, 1.1);
        QCOMPARE(emitter->live_count(), 0);
        // An emitter without living particles must not cost a draw call.
        QCOMPARE(vp->stats().visible.draw_calls, 0);
    }

    void a_burst_on_a_ring_a_flat_spread_and_damping_reach_the_picture() {
        REQUIRE_GL();
        const QSize size(120, 120);
        // Burst on a ring facing the camera: after one frame every particle stands on the ring;
        // without explosiveness only the first one is born.
        for (const float explosiveness : {1.0f, 0.0f}) {
            // A new viewport for each case, so that no particles carry over from the one before.
            auto vp = make_viewport(size, QVector3D(0, 0, 8));
            ParticleEmitter* e = still_emitter(vp->root(), 24, 4.0f);
            // Without speed, particles stay where they were born and the picture shows the
            // emission shape itself.
            e->set_velocity(0, 0);
            e->set_explosiveness(explosiveness);
            e->set_emission_ring(QVector3D(0, 0, 1), 1.5f, 1.9f, 0.05f);
            QVERIFY(vp->render());
            // One frame is enough for the burst. Evenly spread, 24 births over 4 s come every
            // 0.167 s, so just the first has happened.
            run_for(*vp, 1.0 / 60.0);
            const QList<QPoint> lit = lit_pixels(vp->image());
            const QPointF centre = vp->camera()->project({0, 0, 0});
            // The limits lie 0.3 inside and outside the radii 1.5 and 1.9. That leaves room for
            // the quads, whose corners reach about 0.18 from their centre at a size of 0.25.
            const double inner = QLineF(centre, vp->camera()->project({1.2f, 0, 0})).length();
            const double outer = QLineF(centre, vp->camera()->project({2.2f, 0, 0})).length();
            int on_ring = 0;
            for (const QPoint& p : lit) {
                const double r = QLineF(centre, QPointF(p)).length();
                on_ring += r >= inner && r <= outer ? 1 : 0;
            }
            // An empty picture would satisfy this too, so the triangle counts below check that
            // particles were really submitted.
            QCOMPARE(on_ring, int(lit.size())); // nothing drawn off the ring
            if (explosiveness == 1.0f) {
                QCOMPARE(vp->stats().visible.triangles, 2 * 24);
                QVERIFY2(lit.size() > 150, qPrintable(QString::number(lit.size())));
            } else {
                QCOMPARE(vp->stats().visible.triangles, 2);
            }
        }
        // A wide spread towards the camera: full flatness keeps the flight in the horizontal
        // plane, so the picture stays a thin band; without it the particles fill a disc.
        int heights[2] = {0, 0};
        // The flag is also the index: heights[1] is the flat case and heights[0] the round one.
        for (const int flat : {1, 0}) {
            auto vp = make_viewport(size, QVector3D(0, 0, 8));
            ParticleEmitter* e = burst_emitter(vp->root(), 40, QVector3D(0, 0, 1), 80, 3);
            e->set_flatness(float(flat));
            QVERIFY(vp->render());
            run_for(*vp, 0.6);
            // The two start at opposite ends, so the first lit pixel replaces both and a single
            // lit row gives a height of 0.
            int top = size.height(), bottom = 0;
            for (const QPoint& p : lit_pixels(vp->image()))
                top = std::min(top, p.y()), bottom = std::max(bottom, p.y());
            heights[flat] = bottom - top;
        }
        QVERIFY2(heights[1] < 16 && heights[0] > 3 * heights[1],
                 qPrintable(QString("flat %1, round %2").arg(heights[1]).arg(heights[0])));
        // Damping 5 against a speed of 5: the particle stops to the right and stays there;
        // undamped it flies on out of the picture.
        for (const bool damped : {true, false}) {
            // Losing 5 units of speed a second, a speed of 5 is used up after 1 s, over a distance
            // of 5 * 5 / (2 * 5) = 2.5.
            auto vp = make_viewport(size, QVector3D(0, 0, 8));
            ParticleEmitter* e = burst_emitter(vp->root(), 1, QVector3D(1, 0, 0), 0, 5);
            if (damped) e->set_damping(5, 5);
            QVERIFY(vp->render());
            // 1.2 s is past the stop at 1 s, so this picture already shows the particle at rest.
            run_for(*vp, 1.2);
            const QImage early = vp->image();
            run_for(*vp, 0.6);
            const QList<QPoint> lit = lit_pixels(vp->image());
            if (damped) {
                // The pictures can be compared exactly: the particle stands still and its colour
                // does not change with age.
                QCOMPARE(vp->image(), early);
                QVERIFY(!lit.isEmpty());
                // Stopped about 2.5 out (a little short with frame steps of 0.1 s), drawn there.
                const QVector3D at = e->particle_positions()[0];
                // Cutting the speed before moving, steps of 0.1 s add up to 0.1 * (4.5 + 4.0 + ...
                // + 0.5) = 2.25. The bounds take in that sum as well as the exact 2.5.
                QVERIFY2(at.x() > 2.2f && at.x() < 2.55f, qPrintable(QString::number(at.x())));
                const QPointF stop = vp->camera()->project(at);
                // At this distance the quad is about 5 pixels wide and its corners lie under 4
                // pixels from the centre, so 6 leaves some slack.
                for (const QPoint& p : lit)
                    QVERIFY2(QLineF(stop, QPointF(p)).length() < 6, qPrintable(QString("%1,%2").arg(p.x()).arg(p.y())));
            } else {
                // After 1.8 s at speed 5 the undamped particle is 9 units out, while the view
                // reaches about 2.9 to the side.
                QVERIFY(lit.isEmpty());
            }
        }
    }

    void the_alpha_curve_fades_particles_in_and_out() {
        REQUIRE_GL();
        auto vp = make_viewport(QSize(32, 32), QVector3D(0, 0, 6));
        auto* emitter = new ParticleEmitter(vp->root());
        emitter->set_amount(1);
        emitter->set_lifetime(1.0f);
        emitter->set_velocity(0, 0);
        emitter->set_gravity(QVector3D(0, 0, 0));
        emitter->set_quad_size(QVector2D(2, 2));
        emitter->set_alpha_peak(0.2f);
        auto m = particle_material();
        // Over a black background Mix leaves the colour times its alpha, so the brightness of the
        // centre can be read as the alpha.
        m->set_blend_mode(StandardMaterial::BlendMode::Mix);
        emitter->set_material_override(m);
        // The curve: 0 at birth, 1 at a fifth of the life, 0 at its end, linear between.
        QCOMPARE(emitter->alpha_at(0.0f), 0.0f);
        // Rising part: 0.1 / 0.2 = 0.5. The falling part gives the same value at 0.6, from (1 -
        // 0.6) / (1 - 0.2).
        QCOMPARE(emitter->alpha_at(0.1f), 0.5f);
        QCOMPARE(emitter->alpha_at(0.2f), 1.0f);
        QCOMPARE(emitter->alpha_at(0.6f), 0.5f);
        QCOMPARE(emitter->alpha_at(1.0f), 0.0f);
        QVERIFY(vp->render());
        run_for(*vp, 0.2);
        const double at_peak = mean_luminance(vp->image(), 16, 16, 2);
        // 12 + 42 frames make 0.9 s of a life of 1 s, where the curve gives (1 - 0.9) / (1 - 0.2)
        // = 0.125. In the picture that is stored as roughly 0.39, which the power formula turns
        // back into linear light.
        run_for(*vp, 0.7);
        // At 0.9 of its life the particle keeps an eighth of its alpha (the picture is sRGB).
        const double late = std::pow((mean_luminance(vp->image(), 16, 16, 2) + 0.055) / 1.055, 2.4);
        QVERIFY2(at_peak > 0.9 && std::abs(late - 0.125) < 0.03,
                 qPrintable(QString("%1 %2").arg(at_peak).arg(late)));
        // Off: the ramp alone decides.
        emitter->set_alpha_peak(0.0f);
        // A peak of 0 switches the curve off, so the alpha is full right from birth instead of
        // starting at 0.
        QCOMPARE(emitter->alpha_at(0.0f), 1.0f);
    }

    void one_shot_gravity_and_local_coordinates() {
        REQUIRE_GL();
        auto vp = make_viewport(QSize(32, 32), QVector3D(0, 0, 8));
        auto* emitter = new ParticleEmitter(vp->root());
        emitter->set_amount(6);
        emitter->set_lifetime(0.5f);
        emitter->set_one_shot(true);
        emitter->set_velocity(0, 0);
        emitter->set_gravity(QVector3D(0, -4, 0));
        emitter->set_local_coords(true);
        emitter->set_material_override(particle_material());
        QVERIFY(vp->render());
        // The oldest particle has fallen about 4 * 0.4 * 0.4 / 2 = 0.32 by now, which is why -0.2
        // is a fair limit for the lowest one. Later births have fallen less.
        run_for(*vp, 0.4);
        QVERIFY(emitter->live_count() > 0);
        for (const QVector3D& p : emitter->particle_positions())
            QVERIFY(p.y() <= 0.0f);
        float lowest = 0;
        for (const QVector3D& p : emitter->particle_positions())
            lowest = std::min(lowest, p.y());
        QVERIFY(lowest < -0.2f); // fell under gravity
        // Births take up to 0.5 s and the last particle lives another 0.5 s. At 1.4 s in total the
        // single round is over, and the emitter has switched itself off.
        run_for(*vp, 1.0);
        QCOMPARE(emitter->live_count(), 0);
        QVERIFY(!emitter->emitting());
        // Restart emits again, with a pre-run of a full lifetime.
        emitter->set_preprocess(0.5f);
        // One-shot is cleared before the restart, so the emitter goes on emitting instead of
        // ending after one round.
        emitter->set_one_shot(false);
        emitter->restart();
        QVERIFY(vp->render());
        // No clock step follows the restart. The six particles come from the 0.5 s of pre-run,
        // which covers the whole lifetime.
        QCOMPARE(emitter->live_count(), 6);
    }

    void labels_draw_text_from_a_font() {
        REQUIRE_GL();
        auto vp = make_viewport(QSize(128, 64), QVector3D(0, 0, 3));
        auto* label = new Label3D(vp->root());
        label->set_text("88");
        label->set_font_size(48);
        label->set_pixel_size(0.01f);
        label->set_color(QColor(255, 220, 0));
        label->set_outline_size(3);
        QVERIFY(vp->render());
        // Kept as a QImage of its own, so it still shows the short text after the label changes.
        const QImage short_picture = label->picture();
        QVERIFY(!short_picture.isNull());
        int lit = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 128; ++x) {
                const QColor c = vp->image().pixelColor(x, y);
                // Accepts pixels close to the label's yellow, (255, 220, 0), and leaves out the
                // background, the outline and edges blended with them.
                if (c.red() > 200 && c.green() > 170 && c.blue() < 80) ++lit;
            }
        QVERIFY2(lit > 40, qPrintable(QString("%1 text pixels").arg(lit)));
        // The corner must stay black: the label's picture may not cover the view with a background
        // of its own.
        QCOMPARE(vp->image().pixelColor(2, 2), QColor(0, 0, 0));
        label->set_text("8888");
        QVERIFY(vp->render());
        QVERIFY(label->picture().width() > short_picture.width());
        label->set_text("");
        QVERIFY(vp->render());
        // An empty text is valid and leads to no draw call at all.
        QCOMPARE(vp->stats().visible.draw_calls, 0);
    }
};

ORBANEL_TEST_MAIN(TestInstancing)
#include "test_instancing.moc"
