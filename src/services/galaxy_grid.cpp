#include "galaxy_grid.h"

#include <cmath>

namespace galaxy_grid {

int map_cols(std::optional<double> systems) {
    const double s = systems.value_or(DEFAULT_SYSTEMS);
    if (!(s > 1)) return 1;
    return std::max(1, int(std::ceil(std::sqrt(s))));
}

int sys_x(int system, int cols) {
    return (system - 1) % cols + 1;
}

int sys_y(int system, int cols) {
    return (system - 1) / cols + 1;
}

int system_from_xy(int column, int row, int cols) {
    return (row - 1) * cols + column;
}

QString coord_text(int system, int position, int cols) {
    if (position > 0)
        return QString::asprintf("%d:%d:%d", sys_x(system, cols), sys_y(system, cols), position);
    return QString::asprintf("%d:%d", sys_x(system, cols), sys_y(system, cols));
}

} // namespace galaxy_grid
