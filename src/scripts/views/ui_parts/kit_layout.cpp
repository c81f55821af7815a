#include "kit_layout.h"

#include <QLayout>
#include <QWidget>

namespace kit_layout {

namespace {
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

} // namespace kit_layout
