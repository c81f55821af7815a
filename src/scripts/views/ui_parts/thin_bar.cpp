/*
 * Paints a fraction as a rounded fill over a rounded track. The setters store their value and
 * request a repaint, and `paintEvent` works out the geometry afresh from the current size, so
 * resizing needs no extra handling.
 */
#include "thin_bar.h"

#include "ui.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

ThinBar::ThinBar(double fraction, const QColor& colour, double height, QWidget* parent)
    : QWidget(parent), _colour(colour), _track(UI::BG) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    UI::instance().set_fixed_height(this, height);
    set_value(fraction);
}

void ThinBar::set_value(double fraction) {
    _value = std::clamp(fraction, 0.0, 1.0);
    update();
}

void ThinBar::set_colour(const QColor& colour) {
    _colour = colour;
    update();
}

void ThinBar::set_track_colour(const QColor& colour) {
    _track = colour;
    update();
}

void ThinBar::set_flash(double multiplier) {
    _flash = multiplier;
    update();
}

QColor ThinBar::fill_colour() const {
    // Each channel stops at full brightness: 0.8 with a flash of 1.5 gives 1.0, not 1.2. Alpha is
    // not multiplied.
    const auto ch = [this](float c) { return std::min(1.0f, float(c * _flash)); };
    return QColor::fromRgbF(ch(_colour.redF()), ch(_colour.greenF()), ch(_colour.blueF()), _colour.alphaF());
}

void ThinBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // At most half the height: at one point per unit, a bar 5 high gets 2.5, not 3.
    const double r = std::min(3 * UI::instance().unit_points(), height() / 2.0);
    QPainterPath track;
    track.addRoundedRect(QRectF(rect()), r, r);
    p.fillPath(track, _track);
    if (_value <= 0) return;
    QPainterPath fill;
    // The fill grows from the leading edge: the right one under a right-to-left direction.
    const double w = width() * _value;
    const double x = layoutDirection() == Qt::RightToLeft ? width() - w : 0.0;
    fill.addRoundedRect(QRectF(x, 0, w, height()), r, r);
    // Clipping to the track keeps a very narrow fill inside its rounded end.
    p.fillPath(fill.intersected(track), fill_colour());
}
