// The model stage drawn with 3D on: a committed ship stands centred and clear of the edges and
// turns between two pictures; a dimmed stage shows its picture tinted.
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
const QString SOURCE_RES = QStringLiteral(ORBANEL_SOURCE_DIR) + "/res";

// The box of the pixels whose opacity is above `alpha`.
QRect opaque_box(const QImage& image, int alpha = 60) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > alpha) box = box.united(QRect(x, y, 1, 1));
    return box;
}

double difference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (a.width() * a.height() * 3 * 255.0);
}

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
        stage->setParent(&window);
        stage->setGeometry(window.rect());
        window.show();
        FrameLoop::instance().step(3);
        QVERIFY(stage->viewport()->available());
        QCOMPARE(stage->viewport()->size(), stage->size() * stage->devicePixelRatioF());
        const QImage first = stage->snapshot();
        QVERIFY(!first.isNull());
        const QRect box = opaque_box(first);
        QVERIFY(box.isValid());
        qInfo() << "opaque box" << box << "in" << first.size();
        QVERIFY(box.left() > 2 && box.top() > 2 && box.right() < first.width() - 3 &&
                box.bottom() < first.height() - 3);
        QVERIFY(std::abs(box.center().x() - first.width() / 2) < first.width() / 10);
        QVERIFY(box.width() > first.width() / 3);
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
        QPalette black;
        black.setColor(QPalette::Window, Qt::black);
        window.setPalette(black);
        window.setAutoFillBackground(true);
        ModelStage* lit = ModelStage::create("metal_mine", "building", true, false);
        ModelStage* dim = ModelStage::create("metal_mine", "building", true, true);
        QVERIFY(lit && dim);
        for (ModelStage* s : {lit, dim}) {
            s->setParent(&window);
            s->auto_spin = false;
        }
        lit->setGeometry(0, 0, 200, 200);
        dim->setGeometry(200, 0, 200, 200);
        window.show();
        FrameLoop::instance().step(4);
        const QImage shown = window.grab().toImage();
        const QImage a = shown.copy(QRect(QPoint(0, 0), lit->size() * shown.devicePixelRatio()));
        const QImage b = shown.copy(QRect(QPoint(int(200 * shown.devicePixelRatio()), 0), dim->size() * shown.devicePixelRatio()));
        QVERIFY(brightness(a) > 1.0);
        QVERIFY2(brightness(b) < brightness(a) * 0.8, qPrintable(QString("%1 %2").arg(brightness(a)).arg(brightness(b))));
    }
};

int main(int argc, char** argv) {
    TestModelStageRender test;
    return run_orbanel_test(argc, argv, &test, [] {
        UserArgs::set({"--3d"});
        UI::create();
        register_model_stage();
    });
}
#include "test_model_stage_render.moc"
