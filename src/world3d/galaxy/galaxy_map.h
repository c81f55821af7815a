#pragma once
// The galaxy map's rules as plain functions: the grid layout of the stars, the fog mask, the look
// of each star and the rings under it, the per-instance rows of the star and marker buffers, and
// the focus system under the camera target. No GL; any thread.
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPoint>
#include <QSet>
#include <QVector3D>
#include <QVector4D>
#include <vector>

namespace galaxy_map {
// Galaxies hold 10,000 systems; a count from outside is cut to this so no buffer grows huge.
constexpr int MAX_COUNT = 65536;
constexpr int INSTANCE_FLOATS = 20;
constexpr double FOCUS_DIST = 11.0;

struct Grid {
    int count = 1, cols = 1, rows = 1;
};
// count cut to 1..MAX_COUNT; cols = ceil(sqrt(count)), rows = ceil(count / cols).
Grid grid_for(int count);
// Star positions, index = system - 1: one cell per system, centred on the origin, jittered.
std::vector<QVector3D> layout(const Grid& grid);
// The cell (column, row) a point of the map plane lies in.
QPoint cell_of(const Grid& grid, const QVector3D& point);
// The system of a cell; 0 outside the grid or past the last system.
int system_of_cell(const Grid& grid, int column, int row);

struct SystemEntry {
    int system = 0;
    int planets = 0;
    bool own = false, alien = false, federation = false, debris = false;
};
SystemEntry read_entry(const QJsonObject& record);

// Mean of the 3 x 3 revealed cells around each pixel (border repeated), times 255; an empty set
// reveals everything.
QImage fog_mask(const Grid& grid, const QSet<int>& revealed);
// The mask before any revealed list: no fog.
QImage clear_mask();

struct StarRow {
    QVector3D color;
    float brightness = 0, size = 0, phase = 0, spikes = 0;
};
// The look of system `s`; `entry` null when it has none.
StarRow star_row(int s, const SystemEntry* entry, bool fogged);

struct Marker {
    QVector3D position;
    float scale = 1;
    QVector4D color; // rgb and an intensity that may exceed 1
    int kind = 0;
    float phase = 0;
};
// The state ring and the debris ring of a revealed system with an entry.
void state_markers(int s, const SystemEntry& entry, int own_system, const QVector3D& position,
                   std::vector<Marker>& out);
// The destination ring of one fleet record; false when its destination lies outside 1..count.
bool fleet_marker(const QJsonObject& fleet, const Grid& grid, const std::vector<QVector3D>& positions,
                  Marker& out);

// One star instance (20 floats): transform rows, colour, brightness, size, phase, 0, spikes.
void write_star(float* row, const QVector3D& position, const StarRow& look);
// One marker instance: scale (s, 1, s), lowered by 0.03, colour, custom (kind, phase, 0, 0).
void write_marker(float* row, const Marker& marker);

// The system whose star lies nearest the target among the 3 x 3 cells around it; 0 when none.
int nearest_system(const Grid& grid, const std::vector<QVector3D>& positions, const QVector3D& target);
} // namespace galaxy_map
