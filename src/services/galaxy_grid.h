#pragma once
// Systems of a galaxy laid out row by row on a square grid, numbered from 1. Pure functions; any
// thread.
#include <QString>
#include <optional>

namespace galaxy_grid {

constexpr int DEFAULT_SYSTEMS = 10000;

// Columns of the grid: the square root of the system count rounded up, at least 1; 10000 systems
// when the count is unknown. Counts above MAX_SYSTEMS (no galaxy has them) count as MAX_SYSTEMS.
constexpr double MAX_SYSTEMS = 1e9;
int map_cols(std::optional<double> systems);
// Rows of the grid for `cols` columns: the system count over the columns rounded up.
int map_rows(double systems, int cols);
// Column and row of a system, from 1 (system 0 gives column 0, row 1). Any system number, even one
// far outside the galaxy, gives a result; rows and systems beyond an int's range are cut to it.
int sys_x(qint64 system, int cols);
int sys_y(qint64 system, int cols);
int system_from_xy(int column, int row, int cols);
// "column:row:position", or "column:row" when the position is 0 or below; no galaxy number.
QString coord_text(qint64 system, int position, int cols);

} // namespace galaxy_grid
