/*
 * Paints the board and turns presses into selections. The frame loop advances a clock that drives
 * the twinkling, and paintEvent reads the levels afresh and refills the hit areas while it draws.
 * A tap is looked up in those areas, so it matches what was last painted and finds nothing before
 * the first paint. Drawing and hit areas use canvas units: the painter is scaled by the unit size,
 * and tap positions are divided by it.
 */
#include "iso_base.h"

#include "frame_loop.h"
#include "game_state.h"
#include "ui.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTouchEvent>
#include <cmath>

using namespace iso_base_rules;

namespace {
QColor darkened(const QColor& c, double f) {
    return QColor::fromRgbF(c.redF() * (1 - f), c.greenF() * (1 - f), c.blueF() * (1 - f), c.alphaF());
}

// `hw` and `hh` are half the width and height. `raise` is subtracted from y, which grows
// downwards, so a positive value lifts the diamond on screen.
QPolygonF diamond(QPointF c, double hw, double hh, double raise = 0) {
    return QPolygonF{{c.x(), c.y() - hh - raise},
                     {c.x() + hw, c.y() - raise},
                     {c.x(), c.y() + hh - raise},
                     {c.x() - hw, c.y() - raise}};
}
} // namespace

IsoBase::IsoBase(QWidget* parent) : QWidget(parent) {
    UI::instance().set_min_height(this, 300);
    setAttribute(Qt::WA_AcceptTouchEvents);
    _stars = star_field();
    connect(&FrameLoop::instance(), &FrameLoop::frame, this, &IsoBase::_on_frame);
    // No level is cached here; the repaint alone brings in the new state. qOverload picks the
    // update() without arguments.
    connect(&GameState::instance(), &GameState::state_updated, this, qOverload<>(&QWidget::update));
}

void IsoBase::select(const QString& key) {
    _selected = key;
    update();
}

void IsoBase::_on_frame(double delta) {
    // The clock is cut into quarter seconds, and a repaint is asked for only when the quarter
    // changes. Going from 0.24 to 0.26 moves the number from 0 to 1 and repaints; 0.26 to 0.28
    // does not.
    const int before = int(_time * 4);
    _time += delta;
    if (int(_time * 4) != before) update();
}

void IsoBase::paintEvent(QPaintEvent*) {
    if (width() <= 0 || height() <= 0) return;
    const double k = UI::instance().unit_points();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(k, k);
    const QSizeF area(width() / k, height() / k);
    p.fillRect(QRectF(QPointF(), area), UI::BG);
    p.setPen(Qt::NoPen);
    for (const Star& s : _stars) {
        QColor c = QColor::fromRgbF(0.9f, 0.94f, 1.0f);
        // The sine term runs from 0.1 to 1, so the opacity stays between 0.075 and 0.75 and never
        // leaves the valid range.
        c.setAlphaF(float(0.75 * (0.55 + 0.45 * std::sin(1.5 * _time + s.phase))));
        p.setBrush(c);
        p.drawEllipse(QPointF(s.x * area.width(), s.y * area.height()), s.radius, s.radius);
    }
    const QPointF origin = board_origin(area);
    _hit_areas.clear();
    // The whole floor comes before the first block; drawn together with the blocks, later tiles
    // would cover the foot of blocks already painted.
    for (int r = 0; r < GRID; ++r)
        for (int c = 0; c < GRID; ++c) {
            p.setBrush(QColor::fromRgbF(0.09f, 0.12f, 0.2f));
            p.setPen(QPen(QColor::fromRgbF(0.16f, 0.21f, 0.34f), 1));
            p.drawPolygon(diamond(cell_centre(origin, c, r), TILE_W / 2, TILE_H / 2));
        }
    const GameState& gs = GameState::instance();
    for (const Plot& plot : drawing_order()) {
        const QPointF centre = cell_centre(origin, plot.col, plot.row);
        const int level = gs.building_level(plot.key);
        // An unbuilt plot has no block, but it still gets a hit area so that it can be tapped.
        if (level <= 0) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor::fromRgbF(0.25f, 0.32f, 0.5f, 0.7f), 1.5));
            p.drawPolygon(diamond(centre, 0.32 * TILE_W, 0.32 * TILE_H));
            _hit_areas.append({plot.key, plot_hit(centre)});
            continue;
        }
        const QColor b = UI::BUILDING_COLORS.value(plot.key, UI::ACCENT);
        const double h = block_height(level);
        const double w = 0.36 * TILE_W, d = 0.36 * TILE_H;
        const double x = centre.x(), y = centre.y();
        const QPointF left(x - w, y), bottom(x, y + d), right(x + w, y);
        p.setPen(Qt::NoPen);
        // Only the two walls facing the viewer are drawn. The left one is darkest, the right one
        // lighter and the roof has the plain colour, which gives the block its depth.
        p.setBrush(darkened(b, 0.55));
        p.drawPolygon(QPolygonF{left, bottom, bottom - QPointF(0, h), left - QPointF(0, h)});
        p.setBrush(darkened(b, 0.32));
        p.drawPolygon(QPolygonF{bottom, right, right - QPointF(0, h), bottom - QPointF(0, h)});
        p.setBrush(b);
        p.setPen(QPen(lightened(b, 0.35), 1.2));
        // The roof is the foot's diamond raised by the block height, so its corners meet the tops
        // of the walls.
        p.drawPolygon(diamond(centre, w, d, h));
        p.setPen(QPen(with_alpha(lightened(b, 0.6), 0.75), 2));
        const int rows = window_rows(level, h);
        for (int i = 0; i < rows; ++i) {
            // The offset 10 and the step 12 are repeated in window_rows(), which decides how many
            // rows fit; change them together.
            const double wy = y - h + 10 + 12 * i;
            p.drawLine(QPointF(x - 0.45 * w, wy), QPointF(x - 0.1 * w, wy));
            p.drawLine(QPointF(x + 0.15 * w, wy), QPointF(x + 0.5 * w, wy));
        }
        // The outline follows the foot and is painted after the walls, which would otherwise hide
        // its front edges.
        if (plot.key == _selected) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(UI::ACCENT, 2));
            p.drawPolygon(diamond(centre, w, d));
        }
        const QPointF badge(x, y - h - 14);
        p.setBrush(QColor::fromRgbF(0.05f, 0.07f, 0.13f, 0.9f));
        p.setPen(QPen(b, 1.5));
        p.drawEllipse(badge, 11, 11);
        QFont f = UI::instance().default_font();
        f.setPixelSize(14);
        p.setFont(f);
        p.setPen(UI::TEXT);
        const QString text = QString::number(level);
        const double tw = QFontMetricsF(f).horizontalAdvance(text);
        p.drawText(QPointF(x - tw / 2, badge.y() + 5), text);
        _hit_areas.append({plot.key, block_hit(centre, h)});
    }
}

void IsoBase::_tap(QPointF at_points) {
    const double k = UI::instance().unit_points();
    const QString key = hit(_hit_areas, at_points / k);
    if (key.isEmpty()) return;
    // The signal goes out before the selection changes, so a directly connected slot still sees
    // the previous key in selected(). A tap that hits nothing has already returned and keeps the
    // selection.
    emit building_tapped(key);
    select(key);
}

void IsoBase::mousePressEvent(QMouseEvent* e) {
    // The board takes every press over its area, also one beside every plot.
    if (e->button() == Qt::LeftButton) _tap(e->position());
    e->accept();
}

bool IsoBase::event(QEvent* e) {
    if (e->type() == QEvent::TouchBegin) {
        auto* touch = static_cast<QTouchEvent*>(e);
        if (!touch->points().isEmpty()) _tap(touch->points().first().position());
        // Accepting the touch keeps Qt from synthesising a mouse press from it, which would report
        // the same tap twice. Only the first touch point counts.
        e->accept();
        return true;
    }
    return QWidget::event(e);
}
