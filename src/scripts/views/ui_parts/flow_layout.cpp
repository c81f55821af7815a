/*
 * Places items in wrapping rows, with a single routine, _arrange, for both measuring and moving.
 * heightForWidth runs it dry and setGeometry runs it for real, so the height promised to the
 * parent matches the rows drawn.
 */
#include "flow_layout.h"

#include "ui.h"

#include <QWidget>
#include <algorithm>

FlowLayout::FlowLayout(QWidget* parent, double across, double down)
    : QLayout(parent), _across(across), _down(down) {
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    // A Qt layout must delete its own items; takeAt returns null once the list is empty, which
    // ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item) {
    _items.append(item);
}

QLayoutItem* FlowLayout::takeAt(int index) {
    if (index < 0 || index >= _items.size()) return nullptr;
    return _items.takeAt(index);
}

int FlowLayout::heightForWidth(int width) const {
    return _arrange(QRect(0, 0, width, 0), false);
}

// The largest single item decides, since items can wrap onto rows of their own.
QSize FlowLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : _items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const {
    // One row of everything: what it wants with room to spare.
    const int across = UI::instance().to_points(_across);
    int width = 0, height = 0;
    for (const QLayoutItem* item : _items) {
        if (item->isEmpty()) continue;
        width += (width > 0 ? across : 0) + item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    _arrange(rect, true);
}

int FlowLayout::_arrange(const QRect& rect, bool apply) const {
    const QMargins m = contentsMargins();
    const QRect area = rect.marginsRemoved(m);
    const int across = UI::instance().to_points(_across);
    const int down = UI::instance().to_points(_down);
    int x = area.x(), y = area.y(), row_height = 0;
    for (QLayoutItem* item : _items) {
        if (item->isEmpty()) continue;
        const QSize hint = item->sizeHint().boundedTo(QSize(std::max(1, area.width()), QWIDGETSIZE_MAX));
        // QRect::right() is x + width - 1, hence the + 1. In a width of 100 with a gap of 6, items
        // of 40 start at 0 and 46; a third would end at 132 and wraps. The first item of a row
        // never wraps, however wide.
        if (x > area.x() && x + hint.width() > area.right() + 1) {
            x = area.x();
            y += row_height + down;
            row_height = 0;
        }
        if (apply) item->setGeometry(QRect(QPoint(x, y), hint));
        x += hint.width() + across;
        row_height = std::max(row_height, hint.height());
    }
    // Measured from the top of rect, so both vertical margins are included.
    return y + row_height - rect.y() + m.bottom();
}
