/*
 * Draws a list of slots and fleets on one lane and turns a release into a lane number. set_data()
 * stores both lists and the lane count, and paintEvent() reads them afresh on each repaint, asking
 * the rules for lane, marker and fleet positions. Touch and mouse releases both end in
 * release_at(), which uses the same unit, width and lane count as the painting, so a hit matches
 * what is drawn. Repaints come from new data or, while there are fleets, from the frame signal.
 */
#include "orbit_strip.h"

#include "frame_loop.h"
#include "json_read.h"
#include "orbit_strip_rules.h"
#include "resources.h"
#include "slot_record.h"
#include "style_box.h"
#include "ui.h"
#include "wall_clock.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <QTouchEvent>
#include <cmath>

using namespace orbit_strip_rules;

namespace {
const QString NEST_PICTURE = "assets/game/map/map_nest.svg";
constexpr double PI = 3.14159265358979323846;
} // namespace

OrbitStrip::OrbitStrip(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_AcceptTouchEvents);
    // Qt does not clear the background of an opaque widget, so paintEvent() has to cover the whole
    // area itself; its first fillRect() does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&FrameLoop::instance(), &FrameLoop::frame, this, [this](double) {
        // A fleet's place depends on the clock at paint time, so it moves only through repaints.
        // Slots stand still, hence no frame work without fleets.
        if (_frame_work && !_fleets.isEmpty() && isVisible()) update();
    });
}

// Widget points per canvas unit: divide points by it to get canvas units. Without a UI it is 1.0,
// so the divisions stay defined.
double OrbitStrip::unit() const {
    return UI::exists() ? UI::instance().unit_points() : 1.0;
}

void OrbitStrip::set_data(const QJsonArray& slot_list, const QJsonArray& fleets) {
    _slots = slot_list;
    _fleets = fleets;
    // The count includes entries that paintEvent() skips, so the lanes keep their spacing. An
    // empty list still counts as one lane.
    _slot_count = std::max(int(slot_list.size()), 1);
    update();
}

double OrbitStrip::_lane_x(int position) const {
    return lane_x(position, _slot_count, width() / unit());
}

void OrbitStrip::release_at(double x_points) {
    // Lane 0 means that no lane is near enough, and then nothing is emitted.
    if (const int p = lane_at(x_points / unit(), _slot_count, width() / unit())) emit slot_tapped(p);
}

bool OrbitStrip::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
        // The begin event must be accepted, or Qt would not send this widget the updates and the
        // end of the touch.
        event->accept();
        return true;
    case QEvent::TouchEnd: {
        const auto& points = static_cast<QTouchEvent*>(event)->points();
        if (!points.isEmpty()) release_at(points.last().position().x());
        event->accept();
        return true;
    }
    default: return QWidget::event(event);
    }
}

void OrbitStrip::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void OrbitStrip::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // Qt can synthesise mouse events from a touch. TouchEnd has already reported that tap, so
    // dropping them keeps one tap from emitting twice.
    if (event->source() != Qt::MouseEventNotSynthesized || event->button() != Qt::LeftButton) return;
    release_at(event->position().x());
}

QImage OrbitStrip::_nest_picture(double side_points) {
    const double dpr = devicePixelRatioF();
    // Example: 36 points at a pixel ratio of 2 give 72 pixels. The minimum of 1 avoids a null
    // image for tiny sides.
    const int px = std::max(1, int(std::lround(side_points * dpr)));
    if (auto it = _nest_cache.constFind(px); it != _nest_cache.constEnd()) return *it;
    QImage picture;
    if (Resources::exists(NEST_PICTURE)) {
        QSvgRenderer renderer(Resources::bytes(NEST_PICTURE));
        if (renderer.isValid()) {
            picture = QImage(px, px, QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds uninitialised memory, so it must be cleared before the SVG is
            // drawn over it.
            picture.fill(Qt::transparent);
            QPainter p(&picture);
            renderer.render(&p, QRectF(0, 0, px, px));
            // Set after rendering, because a painter on an image with a ratio would scale the
            // pixel rectangle used above.
            picture.setDevicePixelRatio(dpr);
        }
    }
    // A failed load is stored as a null image too, so later paints do not read and parse the file
    // again.
    _nest_cache.insert(px, picture);
    return picture;
}

void OrbitStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double u = unit();
    const double w = width() / u;
    const double h = height() / u;
    const double mid = h / 2;
    p.scale(u, u);
    p.fillRect(QRectF(0, 0, w, h), QColor("#0a0e1c"));

    p.setPen(Qt::NoPen);
    p.setBrush(with_alpha(UI::ACCENT_WARM, 0.12));
    p.drawEllipse(QPointF(2, mid), 46, 46);
    p.setBrush(QColor("#ffb347"));
    p.drawEllipse(QPointF(2, mid), 28, 28);
    p.setBrush(QColor("#ffe9a8"));
    p.drawEllipse(QPointF(-2, mid - 6), 20, 20);

    // The painter is scaled by u, so a width of 1/u comes out as one point.
    p.setPen(QPen(QColor::fromRgbF(138 / 255.0, 149 / 255.0, 184 / 255.0, 0.35), 1.0 / u));
    p.drawLine(QPointF(44, mid), QPointF(w - 12, mid));

    QFont number_font = UI::instance().default_font();
    number_font.setPixelSize(10);
    p.setFont(number_font);
    const QFontMetricsF fm(number_font);
    for (const QJsonValue& v : _slots) {
        if (!v.isObject()) continue;
        const SlotRecord slot = SlotRecord::read(v.toObject());
        if (slot.position < 1) continue;
        const double x = _lane_x(int(slot.position));
        const Marker m = marker(slot);
        // The picture is rasterised for its size in points but drawn into a rectangle in canvas
        // units, hence the factor u here only. A null picture falls through to the plain disc.
        const QImage nest = m.nest ? _nest_picture(m.picture_side() * u) : QImage();
        if (!nest.isNull()) {
            const double side = m.picture_side();
            p.drawImage(QRectF(x - side / 2, mid - side / 2, side, side), nest);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(m.colour);
            p.drawEllipse(QPointF(x, mid), m.diameter / 2, m.diameter / 2);
        }
        if (slot.debris_metal + slot.debris_crystal > 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(with_alpha(UI::METAL, 0.9));
            for (int i = 0; i < 6; ++i) {
                const double a = 2 * PI * i / 6;
                p.drawEllipse(QPointF(x + 4 * std::cos(a), mid - 16 + 4 * std::sin(a)), 1.2, 1.2);
            }
        }
        const QString number = QString::number(slot.position);
        p.setPen(slot.has_planet() ? UI::TEXT_DIM : QColor("#4a5674"));
        p.drawText(QPointF(x - fm.horizontalAdvance(number) / 2, mid + 22), number);
    }

    const double now = WallClock::now();
    for (const QJsonValue& v : _fleets) {
        if (!v.isObject()) continue;
        const QJsonObject f = v.toObject();
        const bool returning = jtext(f, "state") == "returning";
        const double target = _lane_x(int(jint(jobj(f, "target"), "position", 1)));
        const double x = fleet_x(target, returning, UI::parse_time(jtext(f, "depart_at")),
                                 UI::parse_time(jtext(f, "arrive_at")), UI::parse_time(jtext(f, "return_at")), now);
        // Mirrors the arrow about x. At x = 200 the tip is at 207 and the tails at 196 outbound;
        // returning, they are at 193 and 204.
        const double k = returning ? -1 : 1;
        QPolygonF arrow;
        arrow << QPointF(x + 7 * k, mid - 10) << QPointF(x - 4 * k, mid - 14) << QPointF(x - k, mid - 10)
              << QPointF(x - 4 * k, mid - 6);
        p.setPen(Qt::NoPen);
        p.setBrush(returning ? UI::OK : UI::ACCENT_WARM);
        p.drawPolygon(arrow);
    }
}
