/*
 * Finds the layout that directly holds a widget and builds rows and columns without margins.
 */
#include "kit_layout.h"

#include "ui.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QVBoxLayout>
#include <QWidget>

namespace kit_layout {

namespace {
// Searches depth first. Widget and spacer items return null from layout(), which ends the
// recursion there, and layouts set on child widgets are not entered.
QLayout* search(QLayout* layout, QWidget* w) {
    if (!layout) return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w) return layout;
        if (QLayout* inner = search(item->layout(), w)) return inner;
    }
    return nullptr;
}
} // namespace

QLayout* holding_layout(QWidget* w) {
    return w && w->parentWidget() ? search(w->parentWidget()->layout(), w) : nullptr;
}

QHBoxLayout* bare_row(QWidget* w, double spacing) {
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    // Goes through UI rather than the layout's own setter.
    UI::instance().set_spacing(row, spacing);
    return row;
}

QVBoxLayout* bare_column(QWidget* w, double spacing) {
    auto* column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 0);
    UI::instance().set_spacing(column, spacing);
    return column;
}

} // namespace kit_layout
