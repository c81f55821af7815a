#pragma once
// The colony ground on the processor: the height image sampled with wrap-around, `height_at` (the
// same height function the terrain shader displaces by, water carving included) and the road map
// bake the ground shader paints roads and slot rings from.
#include <QVector2D>
#include <cstdint>
#include <vector>

class ColonyWater;

// A single-channel 8-bit noise picture (values 0..1), seamless.
struct HeightImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> texels; // row by row

    bool is_empty() const { return width <= 0 || height <= 0 || texels.size() < size_t(width) * height; }
    // Bilinear, wrapping in both directions; uv 1.0 is one full turn.
    double sample(QVector2D uv) const;
};

class ColonyGround {
public:
    void set_image(HeightImage image) { _image = std::move(image); }
    const HeightImage& image() const { return _image; }
    // Borrowed; carving applies once the water is set.
    void set_water(const ColonyWater* water) { _water = water; }

    // Ground height at layout point p; 0.0 before the image exists.
    double height_at(QVector2D p) const;
    // Height before the water carves it.
    double base_height(QVector2D p) const;

private:
    HeightImage _image;
    const ColonyWater* _water = nullptr;
};

struct RoadSegment {
    QVector2D a, b;
};
struct RoadRing {
    QVector2D centre;
    double radius;
};

// The road map: ROAD_TEX² texels over ±ROAD_EXTENT, two floats a texel (distance to the nearest
// road centre line or ring, 99 beyond reach; position along that road or ring), row by row.
// Roads first, then rings; a later one takes a texel only when strictly nearer.
std::vector<float> bake_road_map(const std::vector<RoadSegment>& roads, const std::vector<RoadRing>& rings);
// The colony's own: every road of ROADS, then every slot's ring of radius `slot_radius`.
std::vector<float> bake_colony_road_map();

// How near a ring a point must lie for the ground to draw that ring's mark.
inline constexpr double RING_MARK_REACH = 1.2;
// The ring map: the road map's texels, two floats a texel: the numbers (index + 1, 0 for none) of
// the two nearest rings that pass within RING_MARK_REACH of some point of the texel, nearest
// first, so the ground looks up the rings a point may mark instead of testing every slot.
std::vector<float> bake_ring_map(const std::vector<RoadRing>& rings);
// Every slot's ring, in slot order.
std::vector<RoadRing> colony_rings();
