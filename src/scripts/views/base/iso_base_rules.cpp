/*
 * Supplies the board's layout, block sizes, stars and tap lookup. Cell centres follow from the
 * board origin, and the hit rectangles are built around them from the same tile size. Drawing
 * order and tap lookup belong together: plots are sorted back to front, and the lookup walks the
 * areas in reverse so that the block in front wins.
 */
#include "iso_base_rules.h"

#include <QSizeF>
#include <algorithm>
#include <cmath>
#include <random>

namespace iso_base_rules {

const QList<Plot> SLOTS{
    {"metal_mine", 0, 0},    {"crystal_mine", 1, 0},    {"deuterium_synth", 2, 0}, {"solar_plant", 3, 0},
    {"metal_storage", 0, 1}, {"crystal_storage", 1, 1}, {"deuterium_tank", 2, 1},  {"robotics_factory", 3, 1},
    {"shipyard", 0, 2},      {"research_lab", 1, 2},    {"nanite_factory", 2, 2},
};

QList<Star> star_field() {
    std::mt19937 gen(STAR_SEED);
    auto uniform = [&gen](double lo, double hi) {
        // The standard fixes the output of mt19937 but not that of its distributions, so scaling
        // by hand keeps the stars equal across libraries. The order of the draws below matters
        // too.
        return lo + (hi - lo) * (double(gen() - gen.min()) / double(gen.max() - gen.min()));
    };
    QList<Star> stars;
    for (int i = 0; i < STAR_COUNT; ++i) {
        Star s;
        s.x = uniform(0, 1);
        s.y = uniform(0, 1);
        s.radius = uniform(0.7, 1.9);
        s.phase = uniform(0, 1) * 2.0 * M_PI;
        stars.append(s);
    }
    return stars;
}

QPointF board_origin(QSizeF area) {
    return {0.5 * area.width(), 0.3 * area.height()};
}

QPointF cell_centre(QPointF origin, int col, int row) {
    // Column 3, row 1 lies 2 × 46 = 92 to the right of the origin and 4 × 23 = 92 below it.
    return origin + QPointF((col - row) * TILE_W / 2.0, (col + row) * TILE_H / 2.0);
}

double block_height(int level) {
    // Growth slows with the level: level 1 gives about 34, and from level 17 on the height stays
    // at 90.
    return 16.0 + std::min(26.0 * std::log(level + 1.0), 74.0);
}

int window_rows(int level, double height) {
    const int wanted = std::clamp(level / 2, 1, 4);
    int rows = 0;
    // Row i lies at foot - height + 10 + 12 i and must stay above foot - 4.
    while (rows < wanted && -height + 10.0 + 12.0 * rows <= -4.0)
        ++rows;
    return rows;
}

QList<Plot> drawing_order() {
    QList<Plot> order = SLOTS;
    std::stable_sort(order.begin(), order.end(),
                     [](const Plot& a, const Plot& b) { return a.col + a.row < b.col + b.row; });
    return order;
}

QRectF plot_hit(QPointF c) {
    return {c.x() - 0.4 * TILE_W, c.y() - TILE_H / 2.0, 0.8 * TILE_W, TILE_H};
}

QRectF block_hit(QPointF c, double height) {
    const double w = 0.36 * TILE_W, h = 0.36 * TILE_H;
    // Reaches from 22 above the roof's centre, which takes in most of the badge, down to the front
    // corner of the foot.
    return {c.x() - w, c.y() - height - 22.0, 2.0 * w, height + h + 22.0};
}

QString hit(const QList<QPair<QString, QRectF>>& areas, QPointF at) {
    for (auto i = areas.crbegin(); i != areas.crend(); ++i)
        if (i->second.contains(at)) return i->first;
    return {};
}

} // namespace iso_base_rules
