/*
 * Paints a style box behind a column of children and turns the style's margins into whole points.
 * A change of style or canvas unit alters both the margins and the look that the kept picture is
 * compared by, so the box is painted anew when either differs.
 */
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

bool KitPanel::paints_from_picture() const {
    return _picture.kept();
}

void KitPanel::set_style(const StyleBox& style) {
    _style = style;
    // The count stands for the style in `Look`; without it a panel of unchanged size would go on
    // copying the old box.
    ++_style_changes;
    apply_units();
    update();
}

void KitPanel::apply_units() {
    const double unit = UI::instance().unit_points();
    // Content margin and shadow are added before rounding: 10 + 6 units at 0.72 points make 11.52,
    // so 12.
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
    QPainter p(this);
    _picture.paint(p, size(), devicePixelRatioF(), Look{unit, _style_changes},
                   [this, unit](QPainter& into) { _paint_box(into, unit); });
}
