#pragma once
// The isometric base board's rules: its plots, the block of a building by level, the board
// geometry, the seeded star field and the tap's hit order. Lengths are canvas units. Pure
// functions; any thread.
#include <QList>
#include <QPair>
#include <QPointF>
#include <QRectF>
#include <QString>

namespace iso_base_rules {

constexpr double TILE_W = 92.0;
constexpr double TILE_H = 46.0;
constexpr int GRID = 4;
constexpr int STAR_COUNT = 60;
constexpr quint32 STAR_SEED = 20260811;

struct Plot {
    const char* key;
    int col, row;
};
extern const QList<Plot> SLOTS;

struct Star {
    double x, y, radius, phase;
};
// The same 60 stars on every call.
QList<Star> star_field();

QPointF board_origin(QSizeF area);
QPointF cell_centre(QPointF origin, int col, int row);
double block_height(int level);
// Window rows that fit a block of that level and height (the rows stop above the foot).
int window_rows(int level, double height);
// The plots in drawing order (by depth col + row, stable).
QList<Plot> drawing_order();
QRectF plot_hit(QPointF centre);
QRectF block_hit(QPointF centre, double height);

// The first area, from the last drawn back, that holds `at`; empty when none.
QString hit(const QList<QPair<QString, QRectF>>& areas_in_drawing_order, QPointF at);

} // namespace iso_base_rules
