#pragma once
// A grid of tiles whose column count follows its width: `columns_for` maps the width in canvas
// units to a count, applied on every resize. Owned by its parent; main thread.
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class QGridLayout;

class ReflowGrid : public QWidget {
    Q_OBJECT
public:
    ReflowGrid(int start_columns, std::function<int(double)> columns_for, QWidget* parent = nullptr);
    void add(QWidget* tile);
    // Frees every tile.
    void clear();
    int columns() const { return _columns; }
    int count() const { return int(_tiles.size()); }
    const QList<QPointer<QWidget>>& tiles() const { return _tiles; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _place();

    QGridLayout* _grid;
    QList<QPointer<QWidget>> _tiles;
    int _columns;
    std::function<int(double)> _columns_for;
};
