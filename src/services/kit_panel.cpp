#include "kit_panel.h"

#include "ui.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

KitPanel::KitPanel(const StyleBox& style, QWidget* parent) : QFrame(parent), _style(style) {
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);
    apply_units();
}

KitPanel::~KitPanel() {
    QPixmapCache::remove(_picture);
}

bool KitPanel::paints_from_picture() const {
    QPixmap picture;
    return QPixmapCache::find(_picture, &picture);
}

void KitPanel::set_style(const StyleBox& style) {
    _style = style;
    ++_style_changes;
    apply_units();
    update();
}

void KitPanel::apply_units() {
    const double unit = UI::instance().unit_points();
    const QMarginsF m = (_style.content_margin + _style.shadow_extent()) * unit;
    setContentsMargins(int(std::lround(m.left())), int(std::lround(m.top())), int(std::lround(m.right())),
                       int(std::lround(m.bottom())));
}

bool KitPanel::event(QEvent* e) {
    const bool result = QFrame::event(e);
    if (e->type() == QEvent::Polish || e->type() == QEvent::StyleChange || e->type() == QEvent::ParentChange)
        apply_units();
    return result;
}

void KitPanel::_paint_box(QPainter& p, double unit) const {
    _style.paint(p, QRectF(rect()).marginsRemoved(_style.shadow_extent() * unit), unit);
}

void KitPanel::paintEvent(QPaintEvent*) {
    const double unit = UI::instance().unit_points();
    const qreal ratio = devicePixelRatioF();
    const Look look{size(), ratio, unit, _style_changes};
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    QPainter p(this);
    if (look != _painted || pixels.width() * pixels.height() > PICTURE_PIXELS) {
        // Painted once alike: a picture only once it paints the same again.
        _painted = look;
        QPixmapCache::remove(_picture);
        _paint_box(p, unit);
        return;
    }
    QPixmap picture;
    if (!QPixmapCache::find(_picture, &picture)) {
        picture = QPixmap(pixels);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter into(&picture);
        _paint_box(into, unit);
        into.end();
        _picture = QPixmapCache::insert(picture);
    }
    p.drawPixmap(0, 0, picture);
}
