#include "kit_label.h"

#include "ui.h"

#include <QPainter>
#include <QStyle>
#include <cmath>

KitLabel::KitLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setText(text);
}

void KitLabel::set_outline(double strength, const QColor& color) {
    _outline = std::max(0.0, strength);
    _outline_color = color;
    updateGeometry();
    update();
}

static int outline_room(double strength) {
    return strength > 0 ? int(std::ceil(UI::instance().to_points_f(strength) / 2)) : 0;
}

QSize KitLabel::sizeHint() const {
    const int r = outline_room(_outline);
    return QLabel::sizeHint() + QSize(2 * r, 2 * r);
}

QSize KitLabel::minimumSizeHint() const {
    const int r = outline_room(_outline);
    return QLabel::minimumSizeHint() + QSize(2 * r, 2 * r);
}

void KitLabel::paintEvent(QPaintEvent* event) {
    if (_outline <= 0 || textFormat() == Qt::RichText || text().isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    // The text drawn in the outline colour at offsets on a ring, then once on top.
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const int room = outline_room(_outline);
    const QRect r = contentsRect().adjusted(room, room, -room, -room);
    const int flags = int(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0);
    const double radius = UI::instance().to_points_f(_outline) / 2;
    QPalette outline_palette = palette();
    outline_palette.setColor(QPalette::WindowText, _outline_color);
    const int steps = radius > 1.5 ? 12 : 8;
    for (int i = 0; i < steps; ++i) {
        const double a = 2 * M_PI * i / steps;
        const QPoint d(int(std::lround(std::cos(a) * radius)), int(std::lround(std::sin(a) * radius)));
        style()->drawItemText(&p, r.translated(d), flags, outline_palette, true, text(),
                              QPalette::WindowText);
    }
    style()->drawItemText(&p, r, flags, palette(), isEnabled(), text(), QPalette::WindowText);
}
