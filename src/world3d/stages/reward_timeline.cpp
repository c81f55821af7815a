/*
 * Turns a clock value into the crate's pose, burst light and framing, with no state kept between
 * calls. `pose` measures everything from the landing at `DROP`, so the fall, squash, flash and
 * opening share one time base. `burst` runs on its own time, counted from the burst. The remaining
 * functions size the view and the model.
 */
#include "reward_timeline.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace reward_timeline {
namespace {
double clamp01(double x) { return std::clamp(x, 0.0, 1.0); }
const QVector3D DEFAULT_TONE(1.0f, 0.76f, 0.32f);
} // namespace

QVector3D tone(const QString& kind) {
    static const QHash<QString, QVector3D> tones = {
        {"resource_pack", {1.0f, 0.76f, 0.32f}},  {"storage_refill", {0.3f, 0.9f, 1.0f}},
        {"build_boost", {1.0f, 0.62f, 0.24f}},    {"research_boost", {0.52f, 0.66f, 1.0f}},
        {"fleet_gift", {0.42f, 0.68f, 1.0f}},     {"peace_shield", {0.3f, 0.92f, 0.9f}},
        {"premium_time", {1.0f, 0.84f, 0.42f}},   {"feature_unlock", {1.0f, 0.62f, 0.24f}},
    };
    return tones.value(kind, DEFAULT_TONE);
}

Pose pose(double t, bool drop_in, bool opens, bool burst_seen) {
    Pose p;
    if (!drop_in) t = std::max(t, DROP + 0.3);
    p.clock = t;
    const double f = clamp01(t / DROP);
    // Squaring the progress makes the fall speed up: halfway through, the crate is still at 6.75
    // of 9.
    p.height = FALL_HEIGHT * (1 - f * f);
    const double landed_for = t - DROP;
    // The squash peaks 0.11 seconds after landing, at scale 1.06 x 0.9 x 1.06.
    const double q = landed_for >= 0 && landed_for < SQUASH_TIME ? std::sin(landed_for / SQUASH_TIME * M_PI) * 0.1 : 0;
    p.scale = QVector3D(float(1 + 0.6 * q), float(1 - q), float(1 + 0.6 * q));
    // The flash starts just before contact, jumping to about 0.8, peaks at landing and is gone
    // 0.25 seconds later.
    const double flash = landed_for > -0.05 ? clamp01(1 - std::fabs(landed_for) / FLASH_TIME) : 0;
    p.ring_alpha = clamp01(0.25 * f + 0.9 * flash + (burst_seen ? 0.35 : 0));
    p.ring_scale = 0.75 + 0.25 * f + 0.12 * flash;
    p.landed = landed_for >= 0;
    if (!opens)
        p.sway = std::sin(std::max(landed_for, 0.0) * 1.5) * 0.16;
    else
        p.anim_time = std::clamp(landed_for - OPEN_DELAY, 0.0, OPEN_AT);
    return p;
}

Burst burst(double b) {
    // `punch` dies away while `stay` rises over half a second: the flash goes from 7 to about 1,
    // and the rays from a clamped 1 to 0.62.
    const double punch = std::exp(-5 * b), stay = clamp01(b / 0.5);
    Burst r;
    r.flash_energy = 7 * punch + 1 * stay;
    r.glow_scale = (0.2 + 1.3 * punch + 0.4 * stay) * (1 + 0.06 * std::sin(3.2 * b));
    r.rays_strength = clamp01(1.2 * punch + 0.62 * stay);
    return r;
}

Camera camera(double aspect, bool opens) {
    // The 13 degrees are half of `CAMERA_FOV`, so the two must change together. At aspect 1 an
    // opening crate is framed by height, from about 17.6 units.
    const double tan_v = std::tan(13.0 * M_PI / 180.0), tan_h = tan_v * std::max(aspect, 0.2);
    Camera c;
    if (opens) {
        c.distance = std::max(3.6 / tan_h, 3.9 / tan_v) * 1.04;
        c.focus_height = 2.75;
    } else {
        c.distance = std::max(3.0 / tan_h, 2.5 / tan_v) * 1.04;
        c.focus_height = 1.45;
    }
    return c;
}

double fit_scale(const QVector3D& size) {
    // The tighter limit wins; the 0.01 floors avoid dividing by zero for a flat or empty box.
    return std::min(4.0 / std::max({double(size.x()), double(size.z()), 0.01}), 3.3 / std::max(double(size.y()), 0.01));
}

} // namespace reward_timeline
