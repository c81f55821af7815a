// The model stage without drawing: placement and camera numbers, the turn, `create` and
// `available`, the render size the stage asks for, the axis rule with real touches inside a
// kit scroll area, and icon framing (with and without visible meshes).
#include "camera_3d.h"
#include "frame_loop.h"
#include "gesture_taming.h"
#include "kit_openers.h"
#include "mesh_node.h"
#include "model_life.h"
#include "model_stage.h"
#include "model_stage_registration.h"
#include "render_size.h"
#include "resources.h"
#include "test_support.h"
#include "ui.h"
#include "viewport.h"

#include <QPointingDevice>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtMath>

namespace msr = model_stage_rules;

namespace {
// These tests check the model stage on two levels. The first part calls the pure rules in
// `model_stage_rules` (placement, camera, turn, drag axis) with hand-worked numbers and needs no
// widget. The rest builds real `ModelStage` widgets, sets their fields, shows the window and steps
// `FrameLoop`, after which the stage is expected to be built and its model, pivot, camera and
// viewport can be read. `Page` adds the scroll area for the touch test. The set-up in `main` must
// run first, because the widgets and openers lean on the shared `UI` instance.
const QString SOURCE_RES = QStringLiteral(ORBANEL_SOURCE_DIR) + "/res";

// The tolerance is absolute, not relative, so checks on larger numbers or on pixels pass their own
// `eps`.
bool close(double a, double b, double eps = 1e-4) {
    return std::abs(a - b) < eps;
}

// A window with a drag-scroll area over tall content holding one stage of a ship.
struct Page {
    // Declared before `area`, whose initializer already uses it as parent. It owns the whole
    // widget tree, so everything in the page goes when the window goes.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QScrollArea* area = new QScrollArea(window.get());
    // Has no parent until the layout takes it into `column`, which `setWidget` then hands to the
    // scroll area.
    ModelStage* stage = new ModelStage;

    Page() {
        window->resize(520, 900);
        UI::instance().set_root_window(window.get());
        area->setGeometry(0, 0, 520, 900);
        area->setWidgetResizable(true);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        GestureTaming::make_drag_scroll(area);
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        auto* top = new QWidget;
        top->setFixedHeight(300);
        layout->addWidget(top);
        stage->key = "light_fighter";
        stage->kind = "ship";
        stage->setFixedSize(400, 300);
        layout->addWidget(stage);
        auto* filler = new QWidget;
        filler->setFixedHeight(3000);
        layout->addWidget(filler);
        area->setWidget(column);
        window->show();
        FrameLoop::instance().step(2);
        // A scroll bar clamps its value to its range, and the range is empty until the content is
        // laid out, so this has to come after `show` and the frames. Starting at 100 leaves room
        // to see scrolling in either direction.
        area->verticalScrollBar()->setValue(100);
    }
    // Mapped anew at each call, so the current scroll position is included. Touch points are given
    // in these window coordinates.
    QPoint centre() const { return stage->mapTo(window.get(), stage->rect().center()); }
    int scroll() const { return area->verticalScrollBar()->value(); }
};
} // namespace

class TestModelStage : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other slots; models are then looked up in the source
    // tree's resources.
    void initTestCase() { Resources::set_root(SOURCE_RES); }

    void models_are_placed_on_the_plinth() {
        // A box 4 wide, 2 high, 1 deep standing at y = 1, off centre.
        const Aabb box(QVector3D(1, 1, -0.5f), QVector3D(4, 2, 1));
        // The box's centre is (3, 2, 0) and its longest side 4, so the scale is 10 / 4 = 2.5. The
        // position moves the scaled centre to x = z = 0 and the scaled underside (y = 1) to the
        // ground: -3 * 2.5 = -7.5 and -1 * 2.5 = -2.5. The radius is half the scaled length of 10.
        const msr::Placement building = msr::place_model(box, false, true);
        QCOMPARE(building.scale, 2.5f); // fits 10 units
        QCOMPARE(building.position, QVector3D(-3 * 2.5f, -1 * 2.5f, 0));
        QCOMPARE(building.yaw_degrees, 0.0f);
        QCOMPARE(building.height, 5.0f);
        QCOMPARE(building.radius, 5.0f);
        QCOMPARE(building.plinth_radius, 6.0f);

        // A ship gets three things a building does not: a half turn, a lift of 1.5 that also
        // counts in the height (5 + 1.5), and a plinth of 0.4 times its scaled length (10 * 0.4 =
        // 4).
        const msr::Placement ship = msr::place_model(box, true, true);
        QCOMPARE(ship.yaw_degrees, 180.0f);
        QCOMPARE(ship.lift, 1.5f);
        QCOMPARE(ship.position, QVector3D(3 * 2.5f, -1 * 2.5f + 1.5f, 0)); // the turn mirrors the centre
        QCOMPARE(ship.height, 6.5f);
        QCOMPARE(ship.plinth_radius, 4.0f);

        // Without a plinth there is nothing to hover over, so the lift falls away and the ship
        // stands on the ground like a building.
        const msr::Placement bare = msr::place_model(box, true, false);
        QCOMPARE(bare.lift, 0.0f);
        QCOMPARE(bare.position.y(), -2.5f);
        QCOMPARE(bare.plinth_radius, 0.0f);

        // A tall model counts its height at 90 %.
        const msr::Placement tower =
            msr::place_model(Aabb(QVector3D(0, 0, 0), QVector3D(1, 20, 1)), false, true);
        // 20 * 0.9 = 18 is the size that is fitted into 10 units, so the placed tower is about
        // 11.1 units high, slightly more than the 10 allowed sideways.
        QCOMPARE(tower.scale, 10.0f / 18.0f);
    }

    void the_camera_frames_model_and_plinth() {
        msr::Placement m;
        m.height = 5, m.radius = 5, m.plinth_radius = 6;
        const msr::CameraPlace c = msr::place_camera(400, 300, m, false);
        const double tan_v = std::tan(qDegreesToRadians(13.0));
        const double pitch = qDegreesToRadians(20.0);
        // Half extents of what must fit: the plinth's radius with 6 % to spare across, and upwards
        // the model's half height plus the plinth's disc, both as foreshortened by the camera's
        // pitch.
        const double half_w = 6 * 1.06, half_h = (2.5 + 0.3) * std::cos(pitch) + 6 * std::sin(pitch);
        // The larger of the two distances wins. Here the width needs 6.36 / 0.3078 = 20.66 and the
        // height 4.68 / 0.2309 = 20.29, so the width decides and the distance is 20.66 * 1.05 + 3,
        // about 24.7.
        const double dist = std::max(half_w / (tan_v * 400 / 300), half_h / tan_v) * 1.05 + 3;
        QVERIFY(close(c.distance, dist));
        // The focus is a quarter unit below half the height: 5 / 2 - 0.25.
        QCOMPARE(c.focus, QVector3D(0, 2.25f, 0));
        QVERIFY(
            (c.position - (c.focus + QVector3D(0, std::sin(pitch), std::cos(pitch)) * float(dist))).length() <
            1e-4f);
        QVERIFY(close(c.near, std::max(0.05 * dist, 0.1)));
        QVERIFY(close(c.far, 3 * dist, 1e-3));
        // Ships are seen flatter; a narrow stage is held at an aspect of 0.2.
        const msr::CameraPlace ship = msr::place_camera(400, 300, m, true);
        QVERIFY(close(ship.position.y() - ship.focus.y(), std::sin(qDegreesToRadians(14.0)) * ship.distance,
                      1e-3));
        // The aspects are 0.01 and 0.2. Equal distances show that the first is raised to the
        // limit; otherwise the camera would move twenty times as far off.
        QCOMPARE(msr::place_camera(10, 1000, m, false).distance,
                 msr::place_camera(20, 100, m, false).distance);
    }

    void the_turn_starts_at_once_and_yields_to_the_finger() {
        msr::Turn t;
        QCOMPARE(t.angle, -38.0);
        const double dt = 1.0 / 60.0;
        msr::step_turn(t, dt, false, true);
        // A full-speed frame would turn 14 / 60 = 0.23 degrees; the first one must stay below a
        // hundredth of that, yet already move.
        QVERIFY(t.angle > -38.0 && t.angle < -38.0 + 14 * dt * 0.01); // fading in
        for (int i = 0; i < 72; ++i)                                  // 1.2 s later: full speed
            msr::step_turn(t, dt, false, true);
        const double before = t.angle;
        msr::step_turn(t, dt, false, true);
        QVERIFY(close(t.angle - before, 14 * dt));

        // A flick keeps turning and slows down; the automatic turn waits 2.2 s after the release.
        msr::Drag d;
        msr::begin_drag(d, t);
        msr::step_turn(t, dt, true, true);
        QCOMPARE(t.idle, 0.0);
        msr::apply_turn(t, 3.0, dt);
        // 3 degrees in 1/60 s are 180 degrees per second; the expected speed is half of that, so
        // one jerky move does not set the whole flick.
        QVERIFY(close(t.speed, 90.0));
        d.dragging = false;
        const double released = t.angle;
        msr::step_turn(t, dt, false, true);
        // The frame moves by the old speed first (90 / 60 = 1.5 degrees) and slows down
        // afterwards, to about 85.3. The automatic turn adds nothing here because the drag has
        // just set `idle` to 0.
        QVERIFY(close(t.angle - released, 90.0 * dt));
        QVERIFY(close(t.speed, 90.0 * std::exp(-3.2 * dt)));
        msr::Turn still;
        still.idle = 0;
        for (int i = 0; i < 131; ++i)
            msr::step_turn(still, dt, false, true);
        // Compared exactly: while waiting, the turn must not creep even by a rounding error.
        QCOMPARE(still.angle, -38.0); // 2.18 s: not yet
        msr::Turn off;
        // With the automatic turn off, even a whole second leaves a fresh turn where it was.
        msr::step_turn(off, 1.0, false, false);
        QCOMPARE(off.angle, -38.0);
    }

    void the_drag_axis_is_judged_after_five_pixels() {
        // Half a degree per pixel, and no value as long as the axis is open or once the drag is
        // vertical. In the third case the drag is already sideways, so 30 px downwards give 0.0
        // rather than no value. In the last, the sum (41, 5) would look sideways, so the empty
        // second answer proves that the decision fell at (1, 5).
        struct Case {
            QList<QPointF> moves;
            QList<std::optional<double>> turns;
        };
        const QList<Case> cases = {
            {{{4, 0}}, {std::nullopt}},
            {{{4, 0}, {2, 1}}, {std::nullopt, 3.0}}, // the whole travel counts
            {{{6, 1}, {0, 30}, {-4, 0}}, {3.0, 0.0, -2.0}},
            {{{1, 5}, {40, 0}}, {std::nullopt, std::nullopt}}, // vertical for good
        };
        for (const Case& c : cases) {
            msr::Drag d;
            msr::Turn t;
            msr::begin_drag(d, t);
            for (int i = 0; i < c.moves.size(); ++i)
                QVERIFY(msr::drag_turn(d, c.moves[i]) == c.turns[i]);
        }
    }

    void create_gives_none_without_3d_or_model() {
        QVERIFY(!UI::instance().use_3d()); // offscreen: no GL
        QVERIFY(!ModelStage::create("light_fighter", "ship"));
        QVERIFY(kit_openers().model_stage);
        QVERIFY(!kit_openers().model_stage("light_fighter", "ship", true, false));
        // `available` answers from the model files alone, so it says yes here although `create`
        // gives none.
        QVERIFY(ModelStage::available("light_fighter"));
        QVERIFY(ModelStage::available("shipyard_t3"));
        // A key is a plain name: one that climbs out with `../` is refused although it ends in an
        // available model, and the empty key counts as no model.
        for (const QString& key :
             {QString("no_such_model"), QString("../models/light_fighter"), QString("Light"), QString()})
            QVERIFY2(!ModelStage::available(key), qPrintable(key));
    }

    void the_render_size_follows_the_cap() {
        struct Case {
            QSizeF units;
            double scale;
            QSize pixels;
        };
        // 390 x 440 at scale 3 would be 1170 x 1320; both sides shrink by the same factor of about
        // 0.763, which keeps the aspect. The 3 units wide case is raised to the least width of 16
        // pixels.
        const Case cases[] = {
            {{390, 440}, 3.0, {893, 1007}}, {{84, 84}, 3.0, {252, 252}},     {{3, 400}, 1.0, {16, 400}},
            {{300, 300}, 2.0, {600, 600}},  {{2000, 2000}, 1.0, {948, 948}},
        };
        for (const Case& c : cases) {
            const auto r = render_size(c.units, c.scale, ModelStage::MAX_PIXELS);
            QVERIFY(r);
            QCOMPARE(r->pixels, c.pixels);
            // The slack is about one pixel more on each side of a square picture at the cap.
            QVERIFY(r->pixels.width() * r->pixels.height() <= ModelStage::MAX_PIXELS + 2 * 948);
        }
        // The lower limit is in units, not pixels: 1.5 units would still be 4.5 pixels at this
        // scale, but no size is given.
        QVERIFY(!render_size({400, 1.5}, 3.0, ModelStage::MAX_PIXELS));

        // The stage asks for it: in units of the kit, at the window's scale.
        QWidget window;
        const double up = UI::instance().unit_points();
        auto* stage = new ModelStage(&window);
        stage->key = "light_fighter";
        // Widget sizes are in points, so the units are multiplied by the points per unit. 3 units
        // wide repeats the 16 pixel case above on a real stage.
        stage->resize(int(std::lround(3 * up)), int(std::lround(400 * up)));
        window.show();
        FrameLoop::instance().step();
        QVERIFY(stage->built());
        const QSize first = stage->viewport()->size();
        QCOMPARE(first.width(), 16);
        stage->resize(int(std::lround(300 * up)), 1);
        QCOMPARE(stage->viewport()->size(), first); // under 2 units: untouched
        stage->resize(int(std::lround(300 * up)), int(std::lround(200 * up)));
        // No frame is stepped after the resize, so the viewport must follow at once. The expected
        // units come from the stage's real size, since rounding to whole points has shifted them a
        // little.
        QCOMPARE(stage->viewport()->size(),
                 render_size(QSizeF(stage->width() / up, stage->height() / up),
                             up * stage->devicePixelRatioF(), ModelStage::MAX_PIXELS)
                     ->pixels);
    }

    void a_ship_stands_lifted_on_a_narrow_plinth() {
        QWidget window;
        auto* stage = new ModelStage(&window);
        stage->key = "light_fighter";
        stage->kind = "ship";
        stage->resize(400, 300);
        window.show();
        FrameLoop::instance().step();
        QVERIFY(stage->model());
        QVERIFY(stage->life());
        QVERIFY(stage->life()->active());
        QVERIFY(stage->pivot()->find("plinth_floor_glow"));
        const Aabb placed = ModelLife::_bounds(stage->model());
        // The underside hovers by exactly the lift that `place_model` gives a ship on a plinth.
        QVERIFY(close(placed.position().y(), 1.5));
        QVERIFY(close(placed.center().x(), 0) && close(placed.center().z(), 0));
        QVERIFY(close(stage->placement().plinth_radius, std::max(placed.size().x(), placed.size().z()) * 0.4,
                      1e-3));
        // The camera looks at the focus from above.
        const QVector3D eye = stage->camera()->position();
        QVERIFY(eye.y() > stage->placement().height / 2 - 0.25f);
        QVERIFY(eye.z() > 0);

        QWidget other_window;
        auto* idle = new ModelStage(&other_window);
        idle->key = "shipyard";
        idle->active = false;
        idle->show_plinth = false;
        idle->resize(300, 300);
        other_window.show();
        FrameLoop::instance().step();
        QVERIFY(!idle->life()->active());
        QVERIFY(!idle->pivot()->find("plinth"));
        // No plinth and not a ship, so the model stands on the ground.
        QVERIFY(close(ModelLife::_bounds(idle->model()).position().y(), 0));
    }

    void sideways_drags_turn_and_vertical_drags_scroll() {
        Page page;
        std::unique_ptr<QPointingDevice> owned(QTest::createTouchDevice());
        QWindow* handle = page.window->windowHandle();
        const QPoint c = page.centre();
        // No frame is stepped from here on, so a change of the angle comes from the finger and can
        // be compared exactly.
        const double start = page.stage->turn_angle();

        // Each `touchEvent` is a temporary that sends its points when the statement ends, so the
        // checks in between see the move already handled.
        QTest::touchEvent(handle, owned.get()).press(0, c);
        QTest::touchEvent(handle, owned.get()).move(0, c + QPoint(4, 0));
        QCOMPARE(page.stage->turn_angle(), start); // 4 px: undecided
        QTest::touchEvent(handle, owned.get()).move(0, c + QPoint(6, 1));
        QVERIFY(close(page.stage->turn_angle(), start + 3.0)); // sideways: the whole 6 px
        QTest::touchEvent(handle, owned.get()).move(0, c + QPoint(6, 41));
        QTest::touchEvent(handle, owned.get()).move(0, c + QPoint(6, 81));
        QVERIFY(close(page.stage->turn_angle(), start + 3.0));
        QCOMPARE(page.scroll(), 100); // the stage kept the drag
        QTest::touchEvent(handle, owned.get()).release(0, c + QPoint(6, 81));
        // The claim lasts for one drag; the second drag below has to start without it.
        QVERIFY(!page.stage->property("drag_claimed").toBool());

        // A drag that starts vertical scrolls all the way, even when it turns sideways.
        const double before = page.stage->turn_angle();
        QTest::touchEvent(handle, owned.get()).press(0, c);
        QTest::touchEvent(handle, owned.get()).move(0, c - QPoint(1, 10));
        QTest::touchEvent(handle, owned.get()).move(0, c - QPoint(1, 30));
        QTest::touchEvent(handle, owned.get()).move(0, c - QPoint(61, 30));
        QTest::touchEvent(handle, owned.get()).move(0, c - QPoint(61, 50));
        QTest::touchEvent(handle, owned.get()).release(0, c - QPoint(61, 50));
        QCOMPARE(page.stage->turn_angle(), before);
        // All 50 px of upward travel count, including the first 10 that settled the axis; the 60
        // px sideways add nothing.
        QCOMPARE(page.scroll(), 150);
    }

    void icon_framing_without_visible_meshes_keeps_the_camera() {
        QWidget window;
        auto* stage = new ModelStage(&window);
        stage->key = "light_fighter";
        stage->show_plinth = false;
        stage->resize(200, 200);
        window.show();
        FrameLoop::instance().step();
        stage->model()->set_visible(false);
        const QVector3D eye = stage->camera()->position();
        // With nothing to measure, the turn is still set but the camera stays, so the pose must
        // not depend on finding a mesh.
        stage->frame_for_icon(30, 20, 0.98);
        QCOMPARE(stage->camera()->position(), eye);
        QCOMPARE(stage->turn_angle(), 30.0);
        stage->model()->set_visible(true);
        stage->frame_for_icon(30, 20, 0.98);
        QVERIFY(stage->camera()->position() != eye);
    }

    void icon_framing_fills_the_share_of_the_picture() {
        // A small crate (scaled up by its placement) and a long ship (scaled down).
        const struct {
            const char* key;
            double yaw, pitch, fill;
        } cases[] = {{"item_resource_pack", -30, 24, 0.98}, {"battleship", -38, 18, 0.98}, {"light_fighter", 30, 20, 0.6}};
        for (const auto& c : cases) {
            QWidget window;
            auto* stage = new ModelStage(&window);
            stage->key = c.key;
            stage->show_plinth = false;
            // The turn would otherwise change the yaw between framing and measuring.
            stage->auto_spin = false;
            stage->resize(256, 256);
            window.show();
            FrameLoop::instance().step();
            QVERIFY2(stage->model(), c.key);
            stage->frame_for_icon(c.yaw, c.pitch, c.fill);
            const Camera3D* camera = stage->camera();
            const QVector3D eye = camera->position();
            // A camera looks along its local -z, and column 2 of its transform is +z. Depth is
            // tested apart from the projection, since a point behind the eye can also project into
            // the picture.
            const QVector3D ahead = -camera->world_transform().column(2).toVector3D().normalized();
            // Started inside out, so the first corner replaces all four. If no mesh is visited,
            // `used` comes out hugely negative and the check fails.
            double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
            stage->model()->visit(
                [&](Node3D* n) {
                    auto* mesh = qobject_cast<MeshNode*>(n);
                    if (!mesh || !mesh->mesh() || !mesh->is_visible_in_tree()) return;
                    const Aabb box = mesh->mesh()->bounds();
                    for (int i = 0; i < 8; ++i) {
                        // Measured on the corners of each mesh's box, not on its surface, so the
                        // filled share is that of the boxes.
                        const QVector3D corner = mesh->world_transform().map(box.corner(i));
                        // Every corner lies in front of the camera, beyond its near plane.
                        QVERIFY2(QVector3D::dotProduct(corner - eye, ahead) > camera->near(), c.key);
                        const QPointF px = camera->project(corner);
                        left = std::min(left, px.x()), right = std::max(right, px.x());
                        top = std::min(top, px.y()), bottom = std::max(bottom, px.y());
                    }
                },
                true);
            const QSize vp = stage->viewport()->size();
            // Only the tighter direction has to reach the share: a long ship fills the width and
            // leaves the height partly empty.
            const double used = std::max((right - left) / vp.width(), (bottom - top) / vp.height());
            QVERIFY2(close(used, c.fill, 0.02), qPrintable(QString("%1 fills %2").arg(c.key).arg(used)));
            QVERIFY2(close((left + right) / 2, vp.width() / 2.0, 2) && close((top + bottom) / 2, vp.height() / 2.0, 2),
                     c.key);
        }
    }
};

int main(int argc, char** argv) {
    TestModelStage test;
    return run_orbanel_test(argc, argv, &test, [] {
        UI::create();
        GestureTaming::install();
        register_model_stage();
    });
}
#include "test_model_stage.moc"
