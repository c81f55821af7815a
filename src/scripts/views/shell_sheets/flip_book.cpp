/*
 * Animates by stepping a frame index on a timer and painting the matching cell of the picture.
 * start() resets the index, tick() advances it and paintEvent() reads it, while set_scale()
 * changes only the drawn size and so works whether or not the ticks run.
 */
#include "flip_book.h"

#include "frame_timer.h"
#include "inventory_rules.h"
#include "ui.h"

#include <QPainter>
#include <QPainterPath>

FlipBook::FlipBook(const QImage& sheet, const QColor& backdrop, QWidget* parent)
    : QWidget(parent), _sheet(sheet), _backdrop(backdrop), _timer(new FrameTimer(this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(_timer, &FrameTimer::timeout, this, &FlipBook::tick);
}

bool FlipBook::running() const {
    return _timer->active();
}

void FlipBook::start() {
    _frame = 0;
    _timer->start(inventory_rules::FLIP_INTERVAL);
    update();
}

void FlipBook::set_scale(double scale) {
    _scale = scale;
    update();
}

// With 49 frames, 48 ticks move the index from 0 to 48 and the 49th stops the timer, so running()
// stays true for one tick after the last frame appears.
void FlipBook::tick() {
    // The tick after the last frame stops the book on it.
    if (_frame >= inventory_rules::FLIP_FRAMES - 1) {
        _timer->stop();
        return;
    }
    ++_frame;
    update();
}

void FlipBook::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double side = std::min(width(), height()) * _scale;
    const QRectF target((width() - side) / 2, (height() - side) / 2, side, side);
    // One path serves as both backdrop and clip, giving the frame the same rounded corners. The
    // radius grows with the scale, so the shape keeps its proportions.
    QPainterPath window;
    const double radius = UI::instance().to_points_f(12) * _scale;
    window.addRoundedRect(target, radius, radius);
    painter.fillPath(window, _backdrop);
    painter.setClipPath(window);
    const QRect source = inventory_rules::flip_frame(_frame, _sheet.width());
    painter.drawImage(target, _sheet, source);
}
