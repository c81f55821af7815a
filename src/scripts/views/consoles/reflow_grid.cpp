/*
 * Lays tiles out row by row and moves them when a resize yields a different column count. Tiles
 * are held as guarded pointers, so one destroyed elsewhere turns null and is skipped when placing.
 * The count function must return at least 1, as positions are divided by it.
 */
#include "reflow_grid.h"

#include "ui.h"

#include <QGridLayout>
#include <QResizeEvent>

ReflowGrid::ReflowGrid(int start_columns, std::function<int(double)> columns_for, QWidget* parent)
    : QWidget(parent), _grid(new QGridLayout(this)), _columns(start_columns),
      _columns_for(std::move(columns_for)) {
    _grid->setContentsMargins(0, 0, 0, 0);
    UI::instance().set_spacing(_grid, 10);
}

void ReflowGrid::add(QWidget* tile) {
    _tiles.append(tile);
    const int at = int(_tiles.size()) - 1;
    _grid->addWidget(tile, at / _columns, at % _columns);
    _grid->setColumnStretch(at % _columns, 1);
}

void ReflowGrid::clear() {
    for (const QPointer<QWidget>& tile : _tiles)
        delete tile.data();
    // Deleting a widget also takes it out of the layout, so only the list needs emptying.
    _tiles.clear();
}

void ReflowGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int columns = _columns_for(event->size().width() / UI::instance().unit_points());
    if (columns == _columns) return;
    _columns = columns;
    _place();
}

void ReflowGrid::_place() {
    for (const QPointer<QWidget>& tile : _tiles)
        if (tile) _grid->removeWidget(tile);
    // Old stretches are reset first; otherwise, going from 3 columns to 2, the empty third would
    // still claim width.
    for (int c = 0; c < _grid->columnCount(); ++c)
        _grid->setColumnStretch(c, 0);
    int at = 0;
    for (const QPointer<QWidget>& tile : _tiles) {
        if (!tile) continue;
        _grid->addWidget(tile, at / _columns, at % _columns);
        ++at;
    }
    for (int c = 0; c < _columns; ++c)
        _grid->setColumnStretch(c, 1);
}
