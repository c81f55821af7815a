#pragma once
// The reward crate's timeline as plain functions of its clock: the fall, the squash and ring
// flash at landing, the opening's animation time and the burst's light, glow and rays. The stage
// (reward_stage.h) applies them each frame; tests drive them with a hand-held clock.
#include <QString>
#include <QVector3D>

namespace reward_timeline {

// Length of the opening animation (the icon renderer pictures crates open at this time).
constexpr double OPEN_AT = 3.0;
// Time into the opening at which the crate bursts.
constexpr double BURST_AT = 0.72;
// Fall time.
constexpr double DROP = 0.36;
// Height the crate falls from.
constexpr double FALL_HEIGHT = 9.0;
// The opening starts this long after landing.
constexpr double OPEN_DELAY = 0.1;
constexpr double SQUASH_TIME = 0.22;
constexpr double FLASH_TIME = 0.25;

// The colour of an item kind; any other kind takes the resource pack's.
QVector3D tone(const QString& kind);

// Where the timeline stands at clock t (seconds, already scaled by the speed).
struct Pose {
    double clock = 0;        // t, raised to DROP + 0.3 for a crate that starts standing
    double height = 0;       // the pivot's height
    QVector3D scale{1, 1, 1}; // the pivot's squash
    double ring_alpha = 0;
    double ring_scale = 1;
    bool landed = false;     // L >= 0
    double anim_time = 0;    // the opening's animation time (0 for a closed crate)
    double sway = 0;         // radians added to the base turn (closed crates only)
};
// `burst_seen`: the burst has happened (the ring keeps an extra 0.35 alpha after it).
Pose pose(double t, bool drop_in, bool opens, bool burst_seen);

// True once an open crate's animation time has reached the burst, and the opening's end.
inline bool bursts(const Pose& p, bool opens) { return opens && p.anim_time >= BURST_AT; }
inline bool opened(const Pose& p, bool opens) { return opens && p.anim_time >= OPEN_AT; }

// The burst's light at b seconds after it.
struct Burst {
    double flash_energy = 0;
    double glow_scale = 0;
    double rays_strength = 0;
};
Burst burst(double b);

// The camera: distance from the focus and the focus height, for a picture of this aspect.
struct Camera {
    double distance = 0;
    double focus_height = 0;
};
Camera camera(double aspect, bool opens);
// The camera's pitch in degrees and field of view.
constexpr double CAMERA_PITCH = 21.0;
constexpr double CAMERA_FOV = 26.0;

// The even scale that fits a model box into 4 wide (and deep) and 3.3 high.
double fit_scale(const QVector3D& box_size);

} // namespace reward_timeline
