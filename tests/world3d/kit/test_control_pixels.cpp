// The pixel size of a viewport over a control: canvas x unit_points x device pixel ratio, for the
// plain rule and for a control laid out on the interface's units.
#include "control_pixels.h"
#include "render_size.h"
#include "test_support.h"
#include "ui.h"

#include <QWidget>
#include <cmath>
#include <memory>

class TestControlPixels : public QObject {
    Q_OBJECT
private slots:
    void viewport_pixels_follow_canvas_units_and_pixel_ratio() {
        struct Case {
            QSizeF canvas;
            double unit_points, pixel_ratio;
            QSize pixels;
        };
        const Case cases[] = {
            {{520, 1125}, 0.75, 3.0, {1170, 2531}},      // phone of 390 x 844 points (canvas rounded)
            {{1440, 900}, 8.0 / 9.0, 1.0, {1280, 800}},  // desktop of 1280 x 800 points
            {{1440, 900}, 8.0 / 9.0, 1.25, {1600, 1000}}, // the same at 125 %
            {{101, 51}, 1.0, 1.5, {152, 77}},             // halves round up
            {{0, 0}, 0.75, 2.0, {1, 1}},                  // never empty
        };
        for (const Case& c : cases)
            QCOMPARE(viewport_pixels(c.canvas, c.unit_points, c.pixel_ratio), c.pixels);
    }

    void a_control_gives_its_points_times_pixel_ratio() {
        std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
        window->resize(1280, 800);
        UI::instance().set_root_window(window.get());
        const double unit = UI::instance().unit_points();
        QVERIFY(unit < 0.95); // a real conversion, not one point per unit
        auto* control = new QWidget(window.get());
        control->resize(637, 401);
        const QSizeF canvas = control_pixels::canvas(QSizeF(637, 401));
        QVERIFY(std::abs(canvas.width() - 637 / unit) < 1e-9);
        const double ratio = control->devicePixelRatioF();
        QCOMPARE(control_pixels::viewport(control), QSize(qRound(637 * ratio), qRound(401 * ratio)));
        QCOMPARE(control_pixels::viewport(control, QSizeF(390, 844)), QSize(qRound(390 * ratio), qRound(844 * ratio)));
    }
};

int main(int argc, char** argv) {
    TestControlPixels test;
    return run_orbanel_test(argc, argv, &test, [] { UI::create(); });
}
#include "test_control_pixels.moc"
