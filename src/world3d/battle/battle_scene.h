#pragma once
// The battle world's plain state for one plan: one BattleUnit per shown model, the two side
// frames and the formation reaches, and what the layout fills in (extents, depths, platform,
// pads, dome). The 3D world owns one BattleScene per battle and rebuilds it on every setup; the
// formation, the motion and the shots read and write it. Main thread only.
#include "battle_math.h"
#include "battle_plan.h"
#include "seeded_random.h"

#include <QVector2D>
#include <array>
#include <vector>

namespace Battle {

struct BattleUnit {
    int index = 0;
    int side = 0;
    int group = 0;
    QString key;
    QString role;
    QString weapon; // primary weapon of its type
    double length = 8.0;
    QVector3D half{1, 1, 1};  // half extents of the shown model after scaling
    QVector3D radii{1, 1, 1}; // shield ellipsoid: half × 1.22 + 0.7
    QVector3D home;           // formation place in side space (x forward, y up, z lateral)
    bool fixed = false;       // stands on the platform; its transform never changes
    Xform xf;
    int pad = -1;
    bool alive = true;
    double death = NEVER;
    double seq = 0;
    bool dying = false;
    double next_burst = 0;
    double ph = 0; // random phase 0..1
    double loop_t = 8.0;
    double loop_ph = 0;
    QVector3D loop_dir = UP;
    QVector3D loop_perp{0, 0, 1};
    double loop_r = 8.0;
    double loop_reach = 30.0; // 0 keeps the fighter at home
    QVector3D vel;

    bool is_fighter() const { return role == u"fighter"; }
    // Takes the measured half extents of its model.
    void set_half(const QVector3D& h) { half = h, radii = h * 1.22f + QVector3D(0.7f, 0.7f, 0.7f); }
};

struct FleetState {
    double off = 0;
    double turn = 0;
    double away = 0;
    double thrust = 0.75;
    double engage = 0;
};

struct BattleScene {
    const BattlePlan* plan = nullptr; // outlives the scene
    std::vector<BattleUnit> units;
    SeededRandom rng;
    double time = 0;

    double aspect = 1.0;
    double front = 16.0;
    double zmax = 16.0;
    double ymax = 28.0;
    std::array<QVector3D, 2> side_origin;
    std::array<Basis, 2> side_basis;
    std::array<QVector2D, 2> side_extent; // lateral, vertical half extent of the formation
    std::array<double, 2> side_depth{};
    std::array<FleetState, 2> fleet;

    bool has_platform = false;
    int platform_side = DEF;
    Xform platform_xf;
    double platform_radius = 0;
    std::vector<Xform> pad_xf; // per pad, on the platform

    bool has_dome = false;
    QVector3D dome_center;
    double dome_radius = 10.0;
    Xform dome_xf; // the unit sphere onto the dome
    QVector3D dome_color;

    // A fresh scene for a plan: units from its records (each drawing its phase from the
    // generator seeded with the plan's seed, 1 when it has none) and the side frames for a view
    // of width / height `aspect`.
    static BattleScene for_plan(const BattlePlan& plan, double aspect);
};

} // namespace Battle
