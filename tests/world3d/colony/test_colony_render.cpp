// The colony's shaders drawn: the crystal shard glows up its height with the look's colours; the
// terrain stands where `height_at` says; each landscape variant paints its own ground. The
// construction crews drawn: sparks and glow beside the welding drones, a crane's hook posed on
// its timeline.
#include "colony_construction_layer.h"
#include "colony_crane.h"
#include "colony_crane_model.h"
#include "colony_layout.h"
#include "colony_world.h"

#include "animation_player.h"
#include "frame_loop.h"

#include "mesh_node.h"
#include "particle_emitter.h"
#include "primitives.h"
#include "render_test_util.h"
#include "resources.h"
#include "shader_material.h"
#include "test_support.h"
#include "user_args.h"

#include <QSignalSpy>
#include <functional>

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

// A hosted world in the viewport, stepped until it is built and its noise is ready.
ColonyWorld* hosted_world(Viewport& viewport) {
    auto* world = new ColonyWorld();
    world->set_embedded(true);
    viewport.root()->add_child(world);
    step_until_done(
        [&] {
            world->step(1.0 / 60.0);
            return world->is_built() && world->noise_ready();
        },
        60000);
    return world;
}

// A hosted world seen in an 8 x 8 picture without multisampling, showing only the nodes `keep`
// picks among its children: a probe of single points.
ColonyWorld* probe_world(Viewport& viewport, const std::function<bool(ColonyWorld*, Node3D*)>& keep) {
    viewport.set_size(QSize(8, 8));
    viewport.set_msaa(0);
    viewport.set_update_mode(Viewport::UpdateMode::Never);
    ColonyWorld* world = hosted_world(viewport);
    for (Node3D* child : world->child_nodes())
        child->set_visible(keep(world, child));
    return world;
}
} // namespace

class TestColonyRender : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Resources::set_root(SOURCE_RES); }

    void drawn_ground_stands_at_height_at() {
        REQUIRE_GL();
        // A tiny picture straight down on each probe point; the terrain's fragment stage is patched
        // to write its height (relative to the expected one) as grey, nothing else changes.
        Viewport viewport;
        ColonyWorld* world = probe_world(viewport, [](ColonyWorld* w, Node3D* n) { return n == w->terrain(); });
        QVERIFY(world->is_built() && world->noise_ready());
        auto env = std::make_shared<Environment>();
        env->background_color = QVector3D(1, 0, 1);
        viewport.set_environment(env);
        auto* probe = new Camera3D(viewport.root());
        probe->set_orthographic(0.05f, 0.5f, 60.0f);
        probe->make_current();

        const ShaderMaterialPtr terrain = world->terrain_material();
        const QString patched = terrain->shader()
                                    ->replaced("varying float water_s;", "varying float water_s;\nuniform float probe_height;")
                                    .replace("ALBEDO = color;", "ALBEDO = vec3(0.0);")
                                    .replace("SPECULAR = 0.3;", "SPECULAR = 0.0;")
                                    .replace("EMISSION = glow;",
                                             "EMISSION = vec3(clamp((ground_pos.y - probe_height) * 2.0 + 0.5, 0.0, 1.0));");
        terrain->set_shader(Shader::from_source(patched, "terrain_probe"));

        // Points on the mesh's vertices: the plateau, the relief ring, the rim, the lake's banks.
        const double step = Colony::WORLD_SIZE / 256.0;
        const int columns[] = {128, 140, 150, 158, 163, 170, 178, 190, 205, 221, 236, 250};
        const int rows[] = {128, 102, 108, 96};
        int checked = 0;
        for (int i : columns)
            for (int j : rows) {
                const QVector2D p(float(-Colony::WORLD_SIZE / 2 + i * step), float(-Colony::WORLD_SIZE / 2 + j * step));
                const double expected = world->height_at(p);
                terrain->set_param("probe_height", float(expected));
                probe->set_position(QVector3D(p.x(), float(expected + 30.0), p.y()));
                probe->look_at(QVector3D(p.x(), float(expected), p.y()), QVector3D(0, 0, -1));
                QVERIFY(viewport.render());
                // Grey g in sRGB back to linear, then to metres from the expected height.
                const double g = viewport.image().pixelColor(4, 4).redF();
                const double linear = g <= 0.04045 ? g / 12.92 : std::pow((g + 0.055) / 1.055, 2.4);
                const double drawn = expected + (linear - 0.5) / 2.0;
                QVERIFY2(std::abs(drawn - expected) < 0.05,
                         qPrintable(QString("(%1, %2): drawn %3, height_at %4").arg(p.x()).arg(p.y()).arg(drawn).arg(expected)));
                ++checked;
            }
        QCOMPARE(checked, 48);
        // The probe reads a real offset: expecting 0.2 m more reads darker.
        const QVector2D rim(170.0f, 20.0f);
        terrain->set_param("probe_height", float(world->height_at(rim) + 0.2));
        probe->set_position(QVector3D(rim.x(), 60, rim.y()));
        probe->look_at(QVector3D(rim.x(), 0, rim.y()), QVector3D(0, 0, -1));
        QVERIFY(viewport.render());
        QVERIFY(viewport.image().pixelColor(4, 4).redF() < 0.6);
    }

    void slot_rings_are_drawn_in_their_mark_colour() {
        REQUIRE_GL();
        // Straight down on a point of a slot's ring and on one 3 m outside it, once marked green
        // (2) and once red (3): the ring takes the mark's colour, the ground beside it stays.
        Viewport viewport;
        ColonyWorld* world = probe_world(
            viewport, [](ColonyWorld* w, Node3D* n) { return n == w->terrain() || n == w->sun(); });
        QVERIFY(world->is_built() && world->noise_ready());
        viewport.set_environment(world->environment());
        auto* probe = new Camera3D(viewport.root());
        probe->set_orthographic(0.2f, 0.5f, 80.0f);
        probe->make_current();
        const Colony::Slot& slot = Colony::SLOTS[0];
        const auto seen = [&](float off_ring, int mark) {
            world->set_slot_marks({{QString::fromLatin1(slot.key), mark}});
            const QVector2D p = slot.pos + QVector2D(float(Colony::slot_radius(0)) + off_ring, 0);
            const float ground = float(world->height_at(p));
            probe->set_position(QVector3D(p.x(), ground + 30.0f, p.y()));
            probe->look_at(QVector3D(p.x(), ground, p.y()), QVector3D(0, 0, -1));
            if (!viewport.render()) return QColor();
            return viewport.image().pixelColor(4, 4);
        };
        const QColor green = seen(0, 2), red = seen(0, 3);
        const QString text = green.name() + " " + red.name();
        // The glow brightens both past white in places: the marks tell apart by their balance.
        QVERIFY2(green.green() - green.red() > red.green() - red.red() + 20, qPrintable(text));
        QVERIFY2(green.green() > green.red() && red.red() > red.green(), qPrintable(text));
        const QColor beside_green = seen(3, 2), beside_red = seen(3, 3);
        QCOMPARE(beside_green, beside_red);
    }

    void each_variant_has_its_own_ground() {
        REQUIRE_GL();
        // The same patch of the relief ring seen straight down under each variant's look.
        const char* variants[] = {"ice", "volcanic", "class_m"};
        QVector3D mean[3];
        for (int v = 0; v < 3; ++v) {
            UserArgs::set({QStringLiteral("--welt=") + variants[v], "--3d"});
            Viewport viewport;
            viewport.set_size(QSize(32, 32));
            viewport.set_update_mode(Viewport::UpdateMode::Never);
            ColonyWorld* world = hosted_world(viewport);
            QVERIFY(world->is_built() && world->noise_ready());
            QCOMPARE(world->look().variant, QString(variants[v]));
            world->dust()->set_visible(false);
            viewport.set_environment(world->environment());
            auto* probe = new Camera3D(viewport.root());
            probe->set_orthographic(16.0f, 1.0f, 200.0f);
            const QVector2D at(-20.0f, 118.0f);
            const float ground = float(world->height_at(at));
            probe->set_position(QVector3D(at.x(), ground + 60.0f, at.y()));
            probe->look_at(QVector3D(at.x(), ground, at.y()), QVector3D(0, 0, -1));
            probe->make_current();
            QVERIFY(viewport.render());
            const QImage image = viewport.image();
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    mean[v] += QVector3D(float(c.redF()), float(c.greenF()), float(c.blueF()));
                }
            mean[v] /= float(image.width() * image.height());
        }
        UserArgs::set({});
        const auto text = [](QVector3D c) { return QStringLiteral("(%1 %2 %3)").arg(c.x()).arg(c.y()).arg(c.z()); };
        const QString seen = text(mean[0]) + " " + text(mean[1]) + " " + text(mean[2]);
        QVERIFY2(mean[0].z() > mean[0].x(), qPrintable(seen));                 // ice: blue over red
        QVERIFY2(mean[1].x() > mean[1].z() * 1.2f, qPrintable(seen));          // volcanic: warm
        QVERIFY2(mean[1].length() < mean[0].length() * 0.7f, qPrintable(seen)); // and darker than ice
        for (int a = 0; a < 3; ++a)
            for (int b = a + 1; b < 3; ++b)
                QVERIFY2((mean[a] - mean[b]).length() > 0.05f, qPrintable(seen));
    }

    void a_probe_at_work_shows_sparks_and_glow_beside_the_drones() {
        REQUIRE_GL();
        UserArgs::set({"--bau=metal_mine,shipyard", "--bau-sofort", "--bau-nah=16"});
        Viewport viewport;
        viewport.set_size(QSize(960, 540));
        viewport.set_msaa(0);
        viewport.set_update_mode(Viewport::UpdateMode::Never);
        auto* world = new ColonyWorld();
        world->set_embedded(false);
        world->set_viewport_size(viewport.size());
        auto* layer = new ColonyConstructionLayer(world, world);
        world->set_construction(layer);
        viewport.root()->add_child(world);
        QVERIFY(step_until_done(
            [&] {
                world->step(1.0 / 60.0);
                return world->is_built() && world->noise_ready();
            },
            60000));
        viewport.set_environment(world->environment());
        const QRect frame(QPoint(8, 8), viewport.size() - QSize(16, 16));
        // Step and draw until three drones in the picture weld with their sparks flying.
        std::vector<const ColonyDroneLook::Look*> welders;
        for (int i = 0; i < 900 && welders.size() < 3; ++i) {
            FrameLoop::instance().step(1);
            world->step(1.0 / 60.0);
            QVERIFY(viewport.render());
            welders.clear();
            for (const ColonySites::Site& s : layer->sites().sites())
                for (const ColonyDroneLook::Look& look : layer->crew_nodes(s.id)->drones())
                    if (look.glow->visible() && look.sparks->live_count() >= 4 &&
                        frame.contains(viewport.camera()->project(look.rig.tool->world_position()).toPoint()))
                        welders.push_back(&look);
        }
        QVERIFY(welders.size() >= 3);
        const QImage lit = viewport.image();
        std::vector<QVector3D> sparks;
        for (const auto* look : welders) {
            for (const QVector3D& p : look->sparks->particle_positions()) {
                QVERIFY((p - look->rig.tool->world_position()).length() < 3.0f);
                sparks.push_back(p);
            }
            look->sparks->set_visible(false);
        }
        QVERIFY(viewport.render());
        const QImage glow_only = viewport.image();
        for (const auto* look : welders) look->glow->set_visible(false);
        QVERIFY(viewport.render());
        const QImage plain = viewport.image();

        // The glow (of a drone not hidden behind its hull): a bright dot around the tool tip, white
        // at its heart and blue toward its rim, so at least as much blue as red is added there.
        QStringList seen_glows;
        int glowing = 0;
        for (const auto* look : welders) {
            const QPoint tip = viewport.camera()->project(look->rig.tool->world_position()).toPoint();
            double red = 0, blue = 0;
            for (int y = tip.y() - 10; y <= tip.y() + 10; ++y)
                for (int x = tip.x() - 10; x <= tip.x() + 10; ++x) {
                    const QColor a = glow_only.pixelColor(x, y), b = plain.pixelColor(x, y);
                    red += a.redF() - b.redF(), blue += a.blueF() - b.blueF();
                }
            seen_glows << QString("red %1 blue %2").arg(red).arg(blue);
            if (blue > 20.0 && blue > red * 0.95) ++glowing;
        }
        QVERIFY2(glowing >= 1, qPrintable(seen_glows.join("; ")));
        // The sparks: brighter where they fly (some of them, the rest hidden behind hull and drone
        // or faded out: how many depends on the moment the welders were found), within a couple of
        // units of their tools.
        int bright = 0, seen = 0;
        for (const QVector3D& p : sparks) {
            const QPoint at = viewport.camera()->project(p).toPoint();
            if (!frame.contains(at)) continue;
            ++seen;
            const double gain = (mean_luminance(lit, at.x(), at.y(), 2) - mean_luminance(glow_only, at.x(), at.y(), 2)) * 25;
            if (gain > 0.25) ++bright;
        }
        QVERIFY2(seen >= 6 && bright >= 3, qPrintable(QString("%1 of %2").arg(bright).arg(seen)));
        UserArgs::set({});
    }

    void a_crane_hook_is_drawn_where_the_timeline_puts_it() {
        REQUIRE_GL();
        // A stand-in crane: a white hook block that the timeline lifts from (1, 0, 0) at 4 to
        // (-1, 1, 0) at 8.8, seen from the front on black.
        auto vp = make_viewport(QSize(160, 120), QVector3D(0, 0.5f, 6), 40);
        auto* crane = new Node3D(vp->root());
        auto* hook = new MeshNode(crane);
        hook->set_name("mount_hook");
        hook->set_mesh(Primitives::box({0.3f, 0.3f, 0.3f}));
        auto white = StandardMaterial::create();
        white->set_unshaded(true);
        hook->set_material_override(white);
        auto* player = new AnimationPlayer(crane);
        Animation::Track lift{"mount_hook", Animation::Path::Translation, Animation::Interpolation::Linear,
                              {0.0f, 4.0f, 8.8f, 14.0f}, {{0, 0, 0, 0}, {1, 0, 0, 0}, {-1, 1, 0, 0}, {0, 0, 0, 0}}};
        player->add_animation(std::make_shared<Animation>("work", std::vector<Animation::Track>{lift}));
        const ColonyCrewModels::CraneRig rig = ColonyCrewModels::rig_crane(crane);
        ColonyCrane::Crane k;
        k.grow = 1.0;
        // The centre of the white pixels, drawn right after the pose is set.
        const auto drawn_at = [&](double anim_t) {
            k.anim_t = anim_t;
            ColonyCrewModels::show(rig, k);
            if (!vp->render()) return QPointF(-1, -1);
            const QImage image = vp->image();
            QPointF sum;
            int n = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (luminance(image, x, y) > 0.5) sum += QPointF(x, y), ++n;
            return n ? sum / n : QPointF(-1, -1);
        };
        for (const double t : {4.0, 8.8, 4.0}) {
            const QPointF at = drawn_at(t);
            const QPointF want = vp->camera()->project(t > 5 ? QVector3D(-1, 1, 0) : QVector3D(1, 0, 0));
            QVERIFY2(QLineF(at, want).length() < 2.0, qPrintable(QString("%1: %2,%3").arg(t).arg(at.x()).arg(at.y())));
        }
        QVERIFY(!rig.player->is_playing());
    }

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
