/*
 * Turns system numbers and map records into positions, star looks, markers and the fog image of
 * the galaxy map. A grid fixes the shape, `layout` places one star in each used cell, and the cell
 * functions lead back from a point to a system. Systems count from 1, positions are stored at s -
 * 1, and 0 means no system. Looks and jitter come from a hash of the system number, so they repeat
 * without being stored.
 */
#include "galaxy_map.h"

#include "galaxy_colors.h"
#include "json_read.h"
#include "star_look.h"

#include <algorithm>
#include <cmath>

using namespace galaxy_colors;

namespace galaxy_map {
namespace {
// Each salt gives a system another repeatable value. Reusing a salt for a second feature would tie
// the two together.
float h(int s, int salt) {
    return float(StarLook::hash01(s, salt));
}
} // namespace

// Near-square, with the last row possibly short: 10 systems give 4 columns and 3 rows. The count
// is at least 1, so later divisions by the columns are valid.
Grid grid_for(int count) {
    Grid g;
    g.count = std::clamp(count, 1, MAX_COUNT);
    g.cols = std::max(int(std::ceil(std::sqrt(double(g.count)))), 1);
    g.rows = (g.count + g.cols - 1) / g.cols;
    return g;
}

std::vector<QVector3D> layout(const Grid& grid) {
    std::vector<QVector3D> out(size_t(grid.count));
    for (int s = 1; s <= grid.count; ++s) {
        const int i = s - 1;
        const float column = float(i % grid.cols), row = float(i / grid.cols);
        // Cells are centred on the origin: column 37 of 100 lies at -12.5. The sideways jitter of
        // at most 0.28 keeps a star inside its cell, which `cell_of` and `nearest_system` rely on.
        out[size_t(i)] =
            QVector3D(column - float(grid.cols - 1) / 2 + (h(s, 1) - 0.5f) * 0.56f, (h(s, 3) - 0.5f) * 0.7f,
                      row - float(grid.rows - 1) / 2 + (h(s, 2) - 0.5f) * 0.56f);
    }
    return out;
}

// Adding half the grid size puts cell borders on whole numbers: -12.5 + 50 = 37.5 gives column 37.
// Points off the map yield cells outside the grid, and floor keeps -0.3 from falling into column
// 0.
QPoint cell_of(const Grid& grid, const QVector3D& point) {
    return QPoint(int(std::floor(point.x() + float(grid.cols) / 2)),
                  int(std::floor(point.z() + float(grid.rows) / 2)));
}

int system_of_cell(const Grid& grid, int column, int row) {
    if (column < 0 || row < 0 || column >= grid.cols || row >= grid.rows) return 0;
    const int s = row * grid.cols + column + 1;
    // Cells past the end of a short last row have no system.
    return s <= grid.count ? s : 0;
}

SystemEntry read_entry(const QJsonObject& record) {
    SystemEntry e;
    // Clamped in 64 bits before narrowing, so a huge number cannot wrap round to a valid system.
    // Bad values end up just outside the valid range, which callers still have to check.
    e.system = int(std::clamp<qint64>(jint(record, "system"), -1, MAX_COUNT + 1));
    e.planets = int(std::clamp<qint64>(jint(record, "planets"), 0, 99));
    e.own = jbool(record, "own");
    e.alien = jbool(record, "alien");
    e.federation = jbool(record, "federation");
    e.debris = jbool(record, "debris");
    return e;
}

QImage fog_mask(const Grid& grid, const QSet<int>& revealed) {
    const int w = grid.cols, hgt = grid.rows;
    std::vector<unsigned char> open(size_t(w * hgt));
    for (int r = 0; r < hgt; ++r)
        for (int c = 0; c < w; ++c) {
            const int s = r * w + c + 1;
            // An empty set means that the whole map is open, not that all of it is hidden.
            open[size_t(r * w + c)] = revealed.isEmpty() || (s <= grid.count && revealed.contains(s));
        }
    QImage mask(w, hgt, QImage::Format_Grayscale8);
    for (int r = 0; r < hgt; ++r) {
        uchar* line = mask.scanLine(r);
        for (int c = 0; c < w; ++c) {
            int sum = 0;
            // A 3 by 3 average softens the fog's edge: a lone open cell away from the border gives
            // 255 / 9 = 28. Clamping repeats the border cells, so an open map stays at 255 up to
            // its rim.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    sum += open[size_t(std::clamp(r + dy, 0, hgt - 1) * w + std::clamp(c + dx, 0, w - 1))];
            line[c] = uchar(sum * 255 / 9);
        }
    }
    return mask;
}

QImage clear_mask() {
    QImage mask(4, 4, QImage::Format_Grayscale8);
    mask.fill(255);
    return mask;
}

// The first matching state wins, and fog comes first so that a hidden system does not betray its
// state. A null entry gives an ordinary star.
StarRow star_row(int s, const SystemEntry* e, bool fogged) {
    StarRow row;
    row.phase = h(s, 11);
    if (fogged) {
        row.color = QVector3D(0.45f, 0.52f, 0.85f);
        row.brightness = 0.42f + h(s, 8) * 0.3f;
        row.size = 0.44f;
    } else if (e && e->own) {
        row = {COL_OWN, 1.5f, 1.4f, row.phase, 1.0f};
    } else if (e && e->alien) {
        row = {COL_ALIEN, 1.9f, 1.15f, row.phase, 0.5f};
    } else if (e && e->federation) {
        row = {COL_FED, 2.0f, 1.15f, row.phase, 0.8f};
    } else if (e && e->planets > 0) {
        const float p = float(std::min(e->planets, 6));
        row = {COL_SETTLED, 1.5f + p * 0.08f, 0.92f + p * 0.06f, row.phase, 0.45f};
    } else {
        row.color = StarLook::color(s).toVector3D();
        row.brightness = 0.5f + h(s, 8) * 0.5f;
        row.size = 0.5f + h(s, 9) * 0.34f;
        // Few stars pass this threshold, about one in forty for evenly spread hashes.
        if (h(s, 10) > 0.975f) {
            row.size *= 1.7f;
            row.brightness *= 1.4f;
            row.spikes = 0.55f;
        }
    }
    return row;
}

// Appends at most two markers: one for the state, in the same priority as `star_row`, and one for
// debris. Fog is not considered here.
void state_markers(int s, const SystemEntry& e, int own_system, const QVector3D& position,
                   std::vector<Marker>& out) {
    float outer = 1.5f;
    const float phase = h(s, 12);
    if (e.own) {
        const bool home = s == own_system;
        out.push_back({position, home ? 3.2f : 2.5f, QVector4D(COL_OWN, 0.95f), 1, phase});
        outer = home ? 3.6f : 2.9f;
    } else if (e.alien) {
        out.push_back({position, 2.0f, QVector4D(COL_ALIEN, 1.2f), 2, phase});
        outer = 2.4f;
    } else if (e.federation) {
        out.push_back({position, 2.1f, QVector4D(COL_FED, 1.2f), 3, phase});
        outer = 2.5f;
    } else if (e.planets > 0) {
        const float p = float(std::min(e.planets, 6));
        out.push_back({position, 1.25f + p * 0.1f, QVector4D(COL_SETTLED, 1.0f), 0, phase});
        outer = 1.9f;
    }
    // Debris sits outside whatever ring was drawn: 3.6 + 0.25 = 3.85 around the home system.
    if (e.debris) out.push_back({position, outer + 0.25f, QVector4D(COL_DEBRIS, 1.2f), 4, h(s, 13)});
}

bool fleet_marker(const QJsonObject& fleet, const Grid& grid, const std::vector<QVector3D>& positions,
                  Marker& out) {
    const bool returning = jtext(fleet, "state") == "returning";
    // A returning fleet is marked at its origin, any other at its target.
    const qint64 s = jint(jobj(fleet, returning ? "origin" : "target"), "system");
    // Checked before the index and the narrowing cast below; on failure `out` stays untouched.
    if (s < 1 || s > grid.count || s > qint64(positions.size())) return false;
    out = {positions[size_t(s - 1)], 2.3f, QVector4D(returning ? COL_BACK : COL_OUT, 1.3f), 5, h(int(s), 14)};
    return true;
}

void write_star(float* row, const QVector3D& p, const StarRow& look) {
    // Twelve floats form a 3 by 4 transform with the position in every fourth place, followed by
    // colour and look. `row` needs room for INSTANCE_FLOATS values.
    const float values[INSTANCE_FLOATS] = {1,
                                           0,
                                           0,
                                           p.x(),
                                           0,
                                           1,
                                           0,
                                           p.y(),
                                           0,
                                           0,
                                           1,
                                           p.z(),
                                           look.color.x(),
                                           look.color.y(),
                                           look.color.z(),
                                           look.brightness,
                                           look.size,
                                           look.phase,
                                           0,
                                           look.spikes};
    std::copy(values, values + INSTANCE_FLOATS, row);
}

void write_marker(float* row, const Marker& m) {
    // Lowered slightly so that the marker lies beneath its star; the scale below applies to x and
    // z only.
    const QVector3D p = m.position - QVector3D(0, 0.03f, 0);
    const float values[INSTANCE_FLOATS] = {
        m.scale, 0,       0,     p.x(),       0,           1,           0,           p.y(),         0,
        0,       m.scale, p.z(), m.color.x(), m.color.y(), m.color.z(), m.color.w(), float(m.kind), m.phase,
        0,       0};
    std::copy(values, values + INSTANCE_FLOATS, row);
}

// Nine cells suffice on the map: a star in the target's own cell is at most 1.10 away, one two
// cells off at least 1.22. Height is ignored, and a target far outside gives 0.
int nearest_system(const Grid& grid, const std::vector<QVector3D>& positions, const QVector3D& target) {
    const QPoint cell = cell_of(grid, target);
    int best = 0;
    float best_d = 0;
    for (int r = cell.y() - 1; r <= cell.y() + 1; ++r)
        for (int c = cell.x() - 1; c <= cell.x() + 1; ++c) {
            const int s = system_of_cell(grid, c, r);
            if (s == 0 || s > int(positions.size())) continue;
            const QVector3D& p = positions[size_t(s - 1)];
            const float dx = p.x() - target.x(), dz = p.z() - target.z();
            const float d = dx * dx + dz * dz;
            if (best == 0 || d < best_d) best = s, best_d = d;
        }
    return best;
}
} // namespace galaxy_map
