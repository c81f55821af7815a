#pragma once
// Where every shown unit stands: each side's ships in a formation packed around the centre of
// its cross-section (line ships in front, fighters in looping squads of three, support craft
// behind), and all turrets and domes on one tilted hexagonal platform of pads with keels below,
// under a shield dome when a dome unit is present.
//
// The battle world owns one BattleFormation for its lifetime; its packing candidate lists stay
// cached across builds. Main thread only.
#include "battle_scene.h"

#include <QVector4D>
#include <map>
#include <utility>
#include <vector>

namespace Battle {

// What `pack` did: per item its spot (lateral, vertical) and whether its rectangle was recorded
// (an item that found no free place stands at the centre, unrecorded), and the extent reached.
struct Packing {
    std::vector<QVector2D> spots;
    std::vector<bool> recorded;
    QVector2D extent;
};

// A flat-shaded triangle list (three vertices per triangle) and the surface it is drawn with.
struct KeelMesh {
    std::vector<QVector3D> positions;
    std::vector<QVector3D> normals;
    std::vector<QVector4D> colors;
    QString surface; // "steel_dark" for the keel, "deck" for the flat deck
};

class BattleFormation {
public:
    // The formation of one side (platform units take no part): homes, fighter loops, the side's
    // extent and depth. Draws from the scene's generator in unit order.
    void layout_side(BattleScene& scene, int side);
    // The platform, its pads and the dome, after both sides' formations.
    void layout_platform(BattleScene& scene);

    // Rectangles of `sizes` (lateral, vertical) placed in growing ellipses around the centre.
    Packing pack(const std::vector<QVector2D>& sizes, double lateral_reach, double vertical_reach);
    // The first `count` spots of an axial hex grid of `step`, by distance from the centre and then
    // by angle; beyond 121 spots the grid grows ring by ring.
    static std::vector<QVector2D> hex_spots(int count, double step);
    // The keel that hangs under a pad, or the flat deck that stands in for a missing pad model.
    static KeelMesh keel_mesh(bool flat);

private:
    const std::vector<QVector2D>& _candidates(double lateral_reach, double vertical_reach);

    std::map<std::pair<long, long>, std::vector<QVector2D>> _pack_cache;
};

} // namespace Battle
