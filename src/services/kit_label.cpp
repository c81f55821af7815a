/*
 * Paints a text label, with an optional outline ring, and keeps a cached picture of it once it
 * repaints unchanged. The first paint with a given look records that look and draws the text. A
 * second one alike draws again and queues the making of the picture, and later ones copy it from
 * the pixmap cache until the look changes or the cache drops it. The size hints and the painting
 * take the outline room and the shown text from the same helpers, so what is measured fits what is
 * drawn.
 */
#include "kit_label.h"

#include "ui.h"

#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <cmath>
#include <utility>

KitLabel::KitLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setText(text);
}

KitLabel::~KitLabel() {
    // The cache belongs to the whole program and would otherwise hold the picture after the label
    // is gone.
    QPixmapCache::remove(_picture);
}

bool KitLabel::paints_from_picture() const {
    QPixmap picture;
    return QPixmapCache::find(_picture, &picture);
}

void KitLabel::set_outline(double strength, const QColor& color) {
    _outline = std::max(0.0, strength);
    _outline_color = color;
    updateGeometry();
    update();
}

// Half the thickness, rounded up to whole points: 3 points of outline give a radius of 1.5 and a
// room of 2. The ring offsets in `_paint_text` round to at most that, so they stay inside the
// room.
static int outline_room(double strength) {
    return strength > 0 ? int(std::ceil(UI::instance().to_points_f(strength) / 2)) : 0;
}

void KitLabel::set_break_anywhere(bool on) {
    _break_anywhere = on;
    updateGeometry();
    update();
}

bool KitLabel::_breaks_anywhere_now() const {
    return _break_anywhere && wordWrap() && textFormat() != Qt::RichText && !text().isEmpty();
}

QString KitLabel::_shown_text() const {
    // An all-capitals font maps each letter on its own, which leaves "ß" small among capitals.
    if (font().capitalization() != QFont::AllUppercase || textFormat() == Qt::RichText) return text();
    QString shown = text();
    return shown.replace(QChar(0x00DF), QStringLiteral("SS"));
}

// QLabel measures `text()`, so its size hints are widened by this difference when "SS" is painted
// in place of "ß".
int KitLabel::_shown_extra_width() const {
    const QString shown = _shown_text();
    if (shown == text()) return 0;
    const QFontMetrics metrics(font());
    return std::max(0, metrics.horizontalAdvance(shown) - metrics.horizontalAdvance(text()));
}

// Measuring and drawing share this one layout, so the height promised by `heightForWidth` matches
// the lines painted. Without a painter it only measures.
int KitLabel::_lay_out(int width, QPainter* painter) const {
    QTextLayout layout(_shown_text(), font());
    QTextOption option(alignment() & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const QFontMetricsF metrics(font());
    double y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Margins and outline room can use up the whole width; the line then still gets 1 point.
        line.setLineWidth(std::max(1, width));
        line.setPosition(QPointF(0, y));
        y += metrics.lineSpacing();
    }
    layout.endLayout();
    // Every line advanced `y` by its full spacing, but nothing follows the last one, so one
    // leading comes off: three lines of spacing 16 with leading 2 give 48 - 2 = 46.
    const int height = int(std::ceil(y - metrics.leading()));
    if (painter) {
        const QRect r = contentsRect();
        double top = r.top();
        if (alignment() & Qt::AlignVCenter) top += (r.height() - height) / 2.0;
        else if (alignment() & Qt::AlignBottom) top += r.height() - height;
        layout.draw(painter, QPointF(r.left(), top));
    }
    return height;
}

int KitLabel::heightForWidth(int width) const {
    // An outline draws the text inset by its room on every side (as sizeHint counts it).
    const int r = outline_room(_outline);
    if (!_breaks_anywhere_now()) {
        // QLabel wraps the unreplaced text, so it is asked about a narrower line: width 200 with
        // room 2 and 8 extra points asks for 188. A negative answer means there is no height for
        // this width and is passed on without the room added.
        const int inner = QLabel::heightForWidth(width - 2 * r - _shown_extra_width());
        return inner < 0 ? inner : inner + 2 * r;
    }
    const QMargins m = contentsMargins();
    return _lay_out(width - m.left() - m.right() - 2 * r) + m.top() + m.bottom() + 2 * r;
}

QSize KitLabel::sizeHint() const {
    const int r = outline_room(_outline);
    return QLabel::sizeHint() + QSize(2 * r + _shown_extra_width(), 2 * r);
}

QSize KitLabel::minimumSizeHint() const {
    const int r = outline_room(_outline);
    if (_breaks_anywhere_now()) {
        // Any width will do: the text breaks inside words as needed.
        const QFontMetrics metrics(font());
        const QMargins m = contentsMargins();
        return QSize(metrics.averageCharWidth() + m.left() + m.right() + 2 * r,
                     metrics.height() + m.top() + m.bottom() + 2 * r);
    }
    // With word wrap the longer text can go onto another line, so the extra width counts only for
    // a single line.
    return QLabel::minimumSizeHint() + QSize(2 * r + (wordWrap() ? 0 : _shown_extra_width()), 2 * r);
}

KitLabel::Look KitLabel::_look() const {
    // The values stand in the order in which `Look` declares its fields. Whatever changes the
    // painting has to be among them, or an outdated picture would go on being copied.
    return {text(), font(), palette().cacheKey(), size(), devicePixelRatioF(), int(alignment()), wordWrap(),
            isEnabled(), _break_anywhere, _outline, _outline_color, contentsMargins(), margin(), indent()};
}

bool KitLabel::_may_keep_picture() const {
    // Pictures, rich text, selectable text and styled backgrounds (painted under the label by the
    // widget machinery) paint as they are.
    return textFormat() == Qt::PlainText && !text().isEmpty() && pixmap().isNull() &&
           !(textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)) &&
           !testAttribute(Qt::WA_StyledBackground) && !graphicsEffect() && !size().isEmpty();
}

void KitLabel::_keep_picture() {
    // Cleared before the checks, so that a later pair of equal paints can ask again even if this
    // call gives up. The call comes through the event loop, and the look may have changed since it
    // was queued.
    _keep_asked = false;
    if (!_painted || *_painted != _look() || !_may_keep_picture()) return;
    const qreal ratio = devicePixelRatioF();
    // The picture is sized in device pixels: a label of 100 x 20 points at ratio 1.5 gets 150 x
    // 30. Setting the ratio on it makes it draw at 100 x 20 again.
    QPixmap picture((QSizeF(size()) * ratio).toSize());
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    // `render` comes back into `paintEvent`; the flag sends it straight to the text, leaving the
    // recorded look and the cache alone.
    _keeping = true;
    render(&picture, QPoint(), QRegion(), {});
    _keeping = false;
    QPixmapCache::remove(_picture);
    _picture = QPixmapCache::insert(picture);
}

void KitLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // The style is not part of `Look`, so an equal look could hide a change in how the text is
    // drawn.
    if (event->type() == QEvent::StyleChange) {
        _painted.reset();
        QPixmapCache::remove(_picture);
    }
}

void KitLabel::paintEvent(QPaintEvent* event) {
    if (_keeping || !_may_keep_picture()) {
        if (!_keeping) QPixmapCache::remove(_picture);
        _paint_text(event);
        return;
    }
    const Look look = _look();
    if (_painted && *_painted == look) {
        if (QPixmap picture; QPixmapCache::find(_picture, &picture)) {
            QPainter(this).drawPixmap(0, 0, picture);
            return;
        }
        // Painted twice alike: kept from the next paint on (a widget can't render itself while
        // it paints).
        if (!std::exchange(_keep_asked, true))
            QMetaObject::invokeMethod(this, &KitLabel::_keep_picture, Qt::QueuedConnection);
    } else {
        // A new look is only recorded here, so a text that changes at each repaint never costs a
        // picture.
        _painted = look;
        QPixmapCache::remove(_picture);
    }
    _paint_text(event);
}

void KitLabel::_paint_text(QPaintEvent* event) {
    if (_breaks_anywhere_now() && _outline <= 0) {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        _lay_out(contentsRect().width(), &p);
        return;
    }
    const QString shown = _shown_text();
    if ((_outline <= 0 && shown == text()) || textFormat() == Qt::RichText || text().isEmpty()) {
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
    // Without an outline, when only "ß" was replaced, there is no ring and the text is drawn once.
    // A radius of 1 takes 8 copies, one of 2 takes 12, the second of them offset by (2, 1).
    const int steps = _outline <= 0 ? 0 : radius > 1.5 ? 12 : 8;
    for (int i = 0; i < steps; ++i) {
        const double a = 2 * M_PI * i / steps;
        const QPoint d(int(std::lround(std::cos(a) * radius)), int(std::lround(std::sin(a) * radius)));
        style()->drawItemText(&p, r.translated(d), flags, outline_palette, true, shown, QPalette::WindowText);
    }
    style()->drawItemText(&p, r, flags, palette(), isEnabled(), shown, QPalette::WindowText);
}
