/*
 * Draws a button from one style box and one text colour per state, with an optional picture, and
 * animates its scale on press and release. Setters that change the face count up `_face_changes`,
 * which is part of the look the kept picture is compared by, so an unchanged face is copied
 * instead of drawn again. While the scale is not 1 the face is drawn directly. The base class's
 * pressed and released signals drive sound and animation, and a release after a long drag is
 * caught before it becomes a click.
 */
#include "kit_button.h"

#include "ui.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <cmath>

KitButton::KitButton(const QString& text, QWidget* parent) : QAbstractButton(parent) {
    setText(text);
    // Makes Qt send the hover events that `event` answers with a repaint.
    setAttribute(Qt::WA_Hover);
    for (QColor& c : _text_colors)
        c = UI::TEXT;
    connect(this, &QAbstractButton::pressed, this, &KitButton::_on_down);
    connect(this, &QAbstractButton::released, this, &KitButton::_on_up);
}

void KitButton::set_box(State state, const StyleBox& box) {
    _boxes[state] = box;
    // Without this the kept picture would go on showing the old box.
    ++_face_changes;
    updateGeometry();
    update();
}

void KitButton::set_text_color(State state, const QColor& color) {
    _text_colors[state] = color;
    ++_face_changes;
    update();
}

void KitButton::set_picture(const QImage& picture, double max_width) {
    _picture = picture;
    _picture_max_width = max_width;
    ++_face_changes;
    updateGeometry();
    update();
}

// Scaling affects painting only: the layout stays put, and the kept picture stays valid because
// scaled faces bypass it.
void KitButton::set_scale(double s) {
    _scale = s;
    update();
}

// The order decides: disabled beats everything, and a checked button looks pressed even under the
// mouse.
KitButton::State KitButton::state() const {
    if (!isEnabled()) return Disabled;
    if (isDown() || isChecked()) return Pressed;
    if (underMouse()) return Hover;
    return Normal;
}

QSize KitButton::sizeHint() const {
    const UI& ui = UI::instance();
    // The margins come from the normal box in every state, so hovering or pressing does not change
    // the size asked for.
    const QMarginsF m = _boxes[Normal].content_margin * ui.unit_points();
    const QFontMetricsF fm(font());
    double w = 0, h = 0;
    if (!text().isEmpty()) {
        w = fm.horizontalAdvance(text());
        h = fm.height();
    }
    if (!_picture.isNull()) {
        const double pw = ui.to_points_f(_picture_max_width);
        w += pw;
        // Height follows the picture's proportions: 200 x 100 pixels at a width of 50 points needs
        // 25.
        h = std::max(h, pw * _picture.height() / std::max(1, _picture.width()));
    }
    return QSize(int(std::ceil(w + m.left() + m.right())), int(std::ceil(h + m.top() + m.bottom())))
        .expandedTo(minimumSize());
}

QSize KitButton::minimumSizeHint() const {
    return sizeHint();
}

void KitButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (_scale != 1.0) {
        const QPointF c = QRectF(rect()).center();
        // Moves the origin to the centre, so the button shrinks towards its middle and not its top
        // left corner.
        p.translate(c);
        p.scale(_scale, _scale);
        p.translate(-c);
        _paint_face(p);
        return;
    }
    // Must cover all that `_paint_face` reads, or a stale picture is shown. Boxes, colours and
    // picture are covered by `_face_changes`; size and pixel ratio are compared by `paint` itself.
    const Look look{UI::instance().unit_points(), state(), _face_changes, text(), font()};
    _face.paint(p, size(), devicePixelRatioF(), look, [this](QPainter& into) { _paint_face(into); });
}

void KitButton::_paint_face(QPainter& p) const {
    const UI& ui = UI::instance();
    const double unit = ui.unit_points();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const State s = state();
    const StyleBox& box = _boxes[s];
    box.paint(p, QRectF(rect()), unit);

    const QRectF inner = QRectF(rect()).marginsRemoved(box.content_margin * unit);
    QRectF text_rect = inner;
    if (!_picture.isNull()) {
        // Scaled to fit the inner rectangle, at most the given width, centred.
        const double limit = std::min(inner.width(), ui.to_points_f(_picture_max_width));
        const double aspect = double(_picture.height()) / std::max(1, _picture.width());
        double w = limit;
        double h = w * aspect;
        // Too tall at the full width, so the height sets the size: a square picture limited to 60
        // in an inner height of 30 becomes 30 x 30.
        if (h > inner.height()) {
            h = inner.height();
            w = h / aspect;
        }
        const QRectF target(inner.center().x() - w / 2, inner.center().y() - h / 2, w, h);
        if (text().isEmpty()) {
            p.drawImage(target, _picture);
        } else {
            // Beside a text the picture moves to the left edge, and the text is centred in the
            // room that remains.
            const QRectF left(inner.left(), target.top(), w, h);
            p.drawImage(left, _picture);
            text_rect.setLeft(left.right() + ui.to_points_f(6));
        }
    }
    if (!text().isEmpty()) {
        p.setFont(font());
        p.setPen(_text_colors[s]);
        p.drawText(text_rect, Qt::AlignCenter, text());
    }
}

void KitButton::mousePressEvent(QMouseEvent* event) {
    // Global, because a button that scrolls along with the pointer would see hardly any movement
    // in its own coordinates.
    if (event->button() == Qt::LeftButton) _press_at = event->globalPosition();
    QAbstractButton::mousePressEvent(event);
}

void KitButton::mouseReleaseEvent(QMouseEvent* event) {
    if (_press_feedback && isEnabled() && isDown() && event->button() == Qt::LeftButton) {
        const QPointF moved = event->globalPosition() - _press_at;
        // Divided by the unit size, so `DRAG_GUARD` means the same distance at any interface
        // scale.
        const double units = std::hypot(moved.x(), moved.y()) / UI::instance().unit_points();
        if (units >= DRAG_GUARD) {
            // A scroll, not a press: the button comes up without reporting a click.
            setDown(false);
            // `setDown` does not emit `released`, so `_on_up` won't run and the scale has to be
            // reset here.
            if (_scale_anim) _scale_anim->stop();
            set_scale(1.0);
            event->accept();
            return;
        }
    }
    QAbstractButton::mouseReleaseEvent(event);
}

bool KitButton::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::EnabledChange:
        update();
        break;
    default:
        break;
    }
    return QAbstractButton::event(event);
}

void KitButton::_on_down() {
    if (!_sound.isEmpty()) UI::instance().play_sfx(_sound);
    if (_press_feedback) _animate_scale(0.94, 0.06, false);
}

void KitButton::_on_up() {
    if (_press_feedback) _animate_scale(1.0, 0.2, true);
}

void KitButton::_animate_scale(double to, double seconds, bool overshoot) {
    // Two running animations would both write the scale. The new one starts from the current
    // value, so a release halfway through the press does not jump.
    if (_scale_anim) _scale_anim->stop();
    auto* anim = new QPropertyAnimation(this, "scale", this);
    anim->setStartValue(_scale);
    anim->setEndValue(to);
    anim->setDuration(int(std::lround(seconds * 1000)));
    // OutBack runs a little past 1.0 before it settles there; ending on exactly 1.0 lets
    // `paintEvent` use the kept picture again.
    anim->setEasingCurve(overshoot ? QEasingCurve::OutBack : QEasingCurve::Linear);
    _scale_anim = anim;
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}
