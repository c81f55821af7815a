/*
 * Converts between system numbers and grid cells with integer arithmetic: at 100 columns system
 * 250 is column 50, row 3, and (3 - 1) * 100 + 50 leads back to 250. `cols` is a divisor and must
 * not be 0; `map_cols` yields at least 1.
 */
#include "galaxy_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace galaxy_grid {

namespace {
int to_int(qint64 v) {
    return int(std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
} // namespace

int map_cols(std::optional<double> systems) {
    const double s = systems.value_or(DEFAULT_SYSTEMS);
    // The negated comparison also catches NaN, which gives one column.
    if (!(s > 1)) return 1;
    return std::max(1, int(std::ceil(std::sqrt(std::min(s, MAX_SYSTEMS)))));
}

int map_rows(double systems, int cols) {
    const double s = systems > 0 ? std::min(systems, MAX_SYSTEMS) : 0.0;
    return int(std::ceil(s / std::max(cols, 1)));
}

int sys_x(qint64 system, int cols) {
    return int((system - 1) % cols + 1);
}

int sys_y(qint64 system, int cols) {
    return to_int((system - 1) / cols + 1);
}

int system_from_xy(int column, int row, int cols) {
    // Widened before the product, which could overflow an int.
    return to_int((qint64(row) - 1) * cols + column);
}

QString coord_text(qint64 system, int position, int cols) {
    if (position > 0)
        return QString::asprintf("%d:%d:%d", sys_x(system, cols), sys_y(system, cols), position);
    return QString::asprintf("%d:%d", sys_x(system, cols), sys_y(system, cols));
}

} // namespace galaxy_grid
