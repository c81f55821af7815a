/*
 * Gathers facts about the device and interface into a text, shown inside the safe area. Frames
 * drive it: the first probes OpenGL and makes the first report, later ones add up time until the
 * next refresh, and a resize asks for one too. Layout is worked out in canvas units and multiplied
 * by `unit_points` only for placing and painting.
 */
#include "device_check.h"

#include "apple_services.h"
#include "console.h"
#include "device_report.h"
#include "frame_loop.h"
#include "kit_label.h"
#include "ui.h"

#include <QPainter>
#include <QTimer>

namespace {
constexpr double BORDER = 2;
constexpr double MARGIN_X = 10, MARGIN_Y = 8;
constexpr double FONT_SIZE = 13;
} // namespace

DeviceCheck::DeviceCheck(QWidget* parent) : CheckScene(parent) {
    _label = UI::instance().make_label(QString(), FONT_SIZE, UI::TEXT);
    _label->setParent(this);
    _label->setWordWrap(true);
    _label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text keeps characters such as "<" in a reported value from being read as markup.
    _label->setTextFormat(Qt::PlainText);
}

void DeviceCheck::check_frame(int frame) {
    if (frame == 1) {
        // Until this is set, a resize only places the label, so no report is made before the
        // probe.
        _started = true;
        DeviceFacts::probe_gl();
        refresh();
        return;
    }
    _since_refresh += FrameLoop::instance().delta();
    if (_since_refresh >= REFRESH_INTERVAL) refresh();
}

void DeviceCheck::resizeEvent(QResizeEvent*) {
    _place();
    // After the interface kit has taken the same resize (its canvas size is in the report).
    if (_started) QTimer::singleShot(0, this, &DeviceCheck::refresh);
}

QRectF DeviceCheck::_frame_rect() const {
    const UI& ui = UI::instance();
    const double k = ui.unit_points();
    const layout_units::Insets in = ui.safe_insets();
    // Dividing by `k` turns points into canvas units: 390 points at 1.5 points per unit are 260
    // units, from which the insets are taken.
    const QRectF whole(0, 0, width() / k, height() / k);
    return whole.adjusted(in.left, in.top, -in.right, -in.bottom);
}

void DeviceCheck::_place() {
    const double k = UI::instance().unit_points();
    const QRectF f = _frame_rect().adjusted(MARGIN_X, MARGIN_Y, -MARGIN_X, -MARGIN_Y);
    _label->setGeometry(QRectF(f.topLeft() * k, f.size() * k).toRect());
}

void DeviceCheck::refresh() {
    // Reset on each refresh, so one caused by a resize also restarts the interval.
    _since_refresh = 0;
    DeviceFacts::refresh(window());
    UI& ui = UI::instance();
    DeviceReportInput in;
    in.facts = DeviceFacts::current();
    in.canvas = ui.canvas_size();
    in.canvas_scale = ui.unit_points() * ui.pixels_per_point();
    in.insets = ui.safe_insets();
    in.use_3d = ui.use_3d();
    in.apple_login = AppleServices::apple_login_available();
    in.game_center = AppleServices::game_center_available();
    const QStringList lines = device_report(in);
    const QString text = lines.join('\n');
    // Placed and repainted before the early return, so label and border follow the window even
    // when the text is unchanged.
    _place();
    update();
    if (text == _report) return;
    _report = text;
    _label->setText(text);
    for (const QString& line : lines)
        console_line("GERAET " + line);
}

void DeviceCheck::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), BACKGROUND);
    const double k = UI::instance().unit_points();
    const QRectF f = _frame_rect();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(UI::ACCENT, BORDER * k));
    p.setBrush(Qt::NoBrush);
    // The pen is centred on the outline, so the rectangle moves in by half the border, 1 unit, and
    // shrinks by 2. The whole stroke then stays inside the safe area.
    const double half = BORDER / 2;
    p.drawRect(QRectF((f.topLeft() + QPointF(half, half)) * k, (f.size() - QSizeF(BORDER, BORDER)) * k));
}
