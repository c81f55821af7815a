// The model stage drawn with 3D on: a committed ship stands centred and clear of the edges and
// turns between two pictures; a dimmed stage shows its picture tinted; a pose holds its moment.
#include "frame_loop.h"
#include "model_stage.h"
#include "model_stage_registration.h"
#include "render_test_util.h"
#include "resources.h"
#include "test_support.h"
#include "ui.h"
#include "user_args.h"
#include "viewport.h"

namespace {
// These tests draw real frames and judge the pixels with three small measures: the box of opaque
// pixels, the mean difference of two pictures and the mean brightness. Each test needs GL, puts
// stages into a window, steps `FrameLoop` until frames exist and then reads a snapshot or grabs
// the window. The thresholds are loose, so they tell a missing or wrong picture from a good one
// without fixing exact colours.
const QString SOURCE_RES = QStringLiteral(ORBANEL_SOURCE_DIR) + "/res";

// The box of the pixels whose opacity is above `alpha`.
QRect opaque_box(const QImage& image, int alpha = 60) {
    // Starts null: `united` with a null rectangle gives the other one, so the first opaque pixel
    // begins the box. A fully transparent image returns it still invalid, which the caller checks.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > alpha) box = box.united(QRect(x, y, 1, 1));
    return box;
}

// Mean change per colour channel, from 0 to 1, with alpha left out. One pixel in 200 going from
// black to white gives 0.005. `b` must be at least as large as `a`.
double difference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum +=
                std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (a.width() * a.height() * 3 * 255.0);
}

// Mean of red + green + blue per pixel, so the range is 0 to 765.
double brightness(const QImage& image) {
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            sum += qRed(p) + qGreen(p) + qBlue(p);
        }
    return sum / (image.width() * image.height());
}
} // namespace

class TestModelStageRender : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Resources::set_root(SOURCE_RES); }

    void a_ship_is_centred_and_turns() {
        REQUIRE_GL();
        QVERIFY(UI::instance().use_3d());
        QWidget window;
        window.resize(320, 240);
        ModelStage* stage = ModelStage::create("light_fighter", "ship");
        QVERIFY(stage);
        // Parented before the window is shown, because a child added to a visible window stays
        // hidden until it is shown itself.
        stage->setParent(&window);
        stage->setGeometry(window.rect());
        window.show();
        FrameLoop::instance().step(3);
        QVERIFY(stage->viewport()->available());
        // Holds because this window is small enough to stay under the pixel cap.
        QCOMPARE(stage->viewport()->size(), stage->size() * stage->devicePixelRatioF());
        const QImage first = stage->snapshot();
        QVERIFY(!first.isNull());
        const QRect box = opaque_box(first);
        QVERIFY(box.isValid());
        qInfo() << "opaque box" << box << "in" << first.size();
        // `right()` is the last column inside the box: at 320 wide it may be at most 316, which
        // leaves three free columns on either side.
        QVERIFY(box.left() > 2 && box.top() > 2 && box.right() < first.width() - 3 &&
                box.bottom() < first.height() - 3);
        QVERIFY(std::abs(box.center().x() - first.width() / 2) < first.width() / 10);
        QVERIFY(box.width() > first.width() / 3);
        // 40 frames of 1/60 s are two thirds of a second, so at 14 degrees per second the ship
        // turns by 9 degrees at most.
        FrameLoop::instance().step(40);
        const QImage later = stage->snapshot();
        const double moved = difference(first, later);
        qInfo() << "turned by" << moved;
        QVERIFY(moved > 0.005);
        // The picture control shows the frames.
        QVERIFY(!stage->picture()->grab().toImage().isNull());
    }

    void a_dimmed_stage_is_tinted() {
        REQUIRE_GL();
        QWidget window;
        window.resize(400, 200);
        // On black, the transparent parts of a stage add nothing to the brightness.
        QPalette black;
        black.setColor(QPalette::Window, Qt::black);
        window.setPalette(black);
        window.setAutoFillBackground(true);
        ModelStage* lit = ModelStage::create("metal_mine", "building", true, false);
        ModelStage* dim = ModelStage::create("metal_mine", "building", true, true);
        QVERIFY(lit && dim);
        for (ModelStage* s : {lit, dim}) {
            s->setParent(&window);
            // Both stages keep the same angle, so the tint is what sets them apart.
            s->auto_spin = false;
        }
        lit->setGeometry(0, 0, 200, 200);
        dim->setGeometry(200, 0, 200, 200);
        window.show();
        FrameLoop::instance().step(4);
        const QImage shown = window.grab().toImage();
        // `copy` counts in device pixels while the geometry is in points: at a ratio of 2 the
        // dimmed half starts at x = 400.
        const QImage a = shown.copy(QRect(QPoint(0, 0), lit->size() * shown.devicePixelRatio()));
        const QImage b = shown.copy(
            QRect(QPoint(int(200 * shown.devicePixelRatio()), 0), dim->size() * shown.devicePixelRatio()));
        // An undrawn stage on the black window would measure 0.
        QVERIFY(brightness(a) > 1.0);
        QVERIFY2(brightness(b) < brightness(a) * 0.8,
                 qPrintable(QString("%1 %2").arg(brightness(a)).arg(brightness(b))));
    }

    void a_pose_holds_its_moment_even_at_the_animation_end() {
        REQUIRE_GL();
        // The crate's lid: shut at 0, open by 106 degrees from 0.72 s to the animation's end at 3 s.
        for (const double at : {1.5, 3.0}) {
            QWidget window;
            auto* stage = new ModelStage(&window);
            stage->key = "item_resource_pack";
            stage->show_plinth = false;
            // 3.0 is the critical moment: a clock that wraps at the end would be back at 0, with
            // the lid shut.
            stage->pose_time = at;
            stage->resize(200, 200);
            window.show();
            FrameLoop::instance().step(3);
            QVERIFY(!stage->snapshot().isNull());
            // A missing model ends in the check below instead of a null access.
            Node3D* lid = stage->model() ? stage->model()->find("lid") : nullptr;
            QVERIFY(lid);
            // The lid's far edge (local +z) points up when open, sideways when shut.
            const QVector3D edge = lid->transform().mapVector(QVector3D(0, 0, 1));
            // Open by 106 degrees, the edge's height is sin 106° = 0.96; shut it is 0.
            QVERIFY2(edge.y() > 0.9f, qPrintable(QString("at %1: %2").arg(at).arg(edge.y())));
        }
    }
};

int main(int argc, char** argv) {
    TestModelStageRender test;
    return run_orbanel_test(argc, argv, &test, [] {
        // Set before `UI::create`, so the 3D choice is already there when the UI comes up.
        UserArgs::set({"--3d"});
        UI::create();
        register_model_stage();
    });
}
#include "test_model_stage_render.moc"
