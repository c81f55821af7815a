/*
 * Paints a count as a pill that sizes itself to its text. The widget is larger than the pill by
 * _glow() on each side, and sizeHint(), place_pill() and paintEvent() must agree on that margin or
 * the pill shifts or its glow is cut.
 */
#include "badge.h"

#include "game_rules.h"
#include "ui.h"

#include <QPainter>

namespace {
const QColor DIGITS(0x1a, 0x12, 0x06);
constexpr double GLOW = 4;
constexpr double RADIUS = 9;
} // namespace

Badge::Badge(double side_margin, double font_size, QWidget* parent)
    : QWidget(parent), _side_margin(side_margin), _font_size(font_size) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

QFont Badge::_font() const {
    QFont font = UI::instance().heading_font(700, 92);
    // QFont needs a pixel size above 0, which a small scale could round down to.
    font.setPixelSize(std::max(1, UI::instance().to_points(_font_size)));
    return font;
}

void Badge::set_count(int count, bool allowed) {
    const bool shown = allowed && count > 0;
    const QString text = shown ? game_rules::badge_text(count) : QString();
    // Going from 120 to 130 leaves "99+" in place, so nothing is resized or repainted.
    if (text != _text) {
        _text = text;
        resize(sizeHint());
        update();
    }
    setVisible(shown);
}

int Badge::_glow() const { return UI::instance().to_points(GLOW); }

QSize Badge::pill_size() const {
    const QFontMetrics metrics(_font());
    const int w = metrics.horizontalAdvance(_text) + 2 * UI::instance().to_points(_side_margin);
    const int h = metrics.height();
    // Never narrower than high, so a single digit gets a square box.
    return QSize(std::max(w, h), h);
}

// With a glow of 5, a pill at (100, 20) puts the widget at (95, 15).
void Badge::place_pill(QPoint top_left) { move(top_left - QPoint(_glow(), _glow())); }

QSize Badge::sizeHint() const { return pill_size() + QSize(2 * _glow(), 2 * _glow()); }

void Badge::paintEvent(QPaintEvent*) {
    const UI& ui = UI::instance();
    const double unit = ui.unit_points();
    StyleBox pill;
    pill.bg = UI::ACCENT_WARM;
    pill.set_corner_radius_all(RADIUS);
    pill.set_border_width_all(0);
    pill.shadow_color = with_alpha(UI::ACCENT_WARM, 0.45);
    pill.shadow_size = GLOW;
    QPainter p(this);
    const double g = _glow();
    const QRectF body = QRectF(rect()).adjusted(g, g, -g, -g);
    pill.paint(p, body, unit);
    p.setFont(_font());
    p.setPen(DIGITS);
    p.drawText(body, Qt::AlignCenter, _text);
}
