/*
 * Paints a shield outline scaled to the widget's current size and lets mouse events pass through
 * to whatever lies beneath.
 */
#include "shield_mark.h"

#include "ui.h"

#include <QPainter>

ShieldMark::ShieldMark(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    UI::instance().set_fixed_size(this, 9, 11);
}

QPolygonF ShieldMark::shape(double w, double h) {
    // The corners run clockwise from the upper left.
    return QPolygonF({{0, 0.1 * h}, {0.5 * w, 0}, {w, 0.1 * h}, {w, 0.55 * h}, {0.5 * w, h}, {0, 0.55 * h}});
}

void ShieldMark::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(UI::OK);
    p.drawPolygon(shape(width(), height()));
}
