/*
 * Turns a clock, a tier or a name into plain numbers, row names and surface definitions; the only
 * thing kept between calls is a constant colour table. `pose` gives the entrance and the sway
 * after it from the time alone, so a moment can be computed without the ones before it. `settle`
 * runs on a second clock that starts at zero when the medal settles.
 */
#include "medal_timeline.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace medal_timeline {
namespace {
double clamp01(double x) { return std::clamp(x, 0.0, 1.0); }
double smoothstep(double e0, double e1, double x) {
    const double t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
constexpr double DEG = M_PI / 180.0;
} // namespace

// The match is case-sensitive, so "Fleet" becomes "star" too.
QString symbol_or_star(const QString& symbol) { return SYMBOLS.contains(symbol) ? symbol : QStringLiteral("star"); }

int clamp_tier(int tier) { return std::clamp(tier, BRONZE, GOLD); }

QVector3D glow_color(const QString& name) {
    static const QHash<QString, QVector3D> tones = {{"cyan", {0.2f, 0.85f, 1.0f}},
                                                    {"gold", {1.0f, 0.74f, 0.26f}},
                                                    {"violet", {0.62f, 0.42f, 1.0f}},
                                                    {"green", {0.3f, 0.95f, 0.56f}},
                                                    {"warm", {1.0f, 0.58f, 0.2f}}};
    return tones.value(name, tones.value("cyan"));
}

QString metal_row(int tier) { return "medal_" + TIER_NAMES[clamp_tier(tier)]; }

QString trim_row(int tier) { return clamp_tier(tier) == SILVER ? "medal_gold" : "medal_silver"; }

SurfaceDefinition metal_definition(const QString& row) {
    SurfaceDefinition d;
    d.tex = "steel";
    d.scale = 0.5f;
    d.contrast = 0.05f;
    d.normal = 0.08f;
    d.variation = 0.05f;
    d.wear = 0.9f;
    if (row == "medal_bronze") {
        d.tint = {0.6f, 0.33f, 0.17f}, d.metal = 0.85f, d.rough = 0.34f;
        d.wear_color = {0.95f, 0.66f, 0.44f}, d.wear_rough = 0.22f;
    } else if (row == "medal_silver") {
        d.tint = {0.56f, 0.62f, 0.7f}, d.metal = 0.9f, d.rough = 0.28f;
        d.wear_color = {0.92f, 0.96f, 1.0f}, d.wear_rough = 0.2f;
    } else {
        d.tint = {0.92f, 0.62f, 0.16f}, d.metal = 0.85f, d.rough = 0.3f;
        d.wear_color = {1.0f, 0.88f, 0.52f}, d.wear_rough = 0.2f;
    }
    return d;
}

QString glow_row(const QString& library_glow, const QString& glow_name) { return "medal_" + library_glow + "_" + glow_name; }

SurfaceDefinition glow_definition(const QVector3D& tone, float energy) {
    SurfaceDefinition d;
    d.tex = "paint";
    d.tint = tone * 0.25f;
    d.metal = 0;
    d.rough = 0.35f;
    d.scale = 0.3f;
    d.wear = 0;
    d.contrast = 0;
    d.normal = 0;
    d.variation = 0;
    d.mid = 1000;
    d.shade = 0;
    d.emission = tone;
    d.energy = energy;
    return d;
}

int label_font_size(const QString& label) { return label.size() <= 2 ? 170 : 124; }

Camera camera(double aspect, bool wings, bool crest, bool still) {
    Camera c;
    c.half_width = wings ? 2.95 : 1.95;
    c.top = crest ? 3.05 : 2.12;
    const double bottom = -2.12;
    const double half_height = (c.top - bottom) / 2;
    c.focus_height = (c.top + bottom) / 2;
    const double tan_v = std::tan(12 * DEG), tan_h = tan_v * std::max(aspect, 0.2);
    // The farther of the two distances wins, so both width and height fit. At aspect 1 without
    // wings or crest, width needs 9.17 and height 9.97, giving about 11.6 after the 1.16 margin;
    // wings raise the width's need to 13.9.
    c.distance = std::max(c.half_width / tan_h, half_height / tan_v) * (still ? 1.04 : 1.16);
    return c;
}

Pose pose(double t) {
    Pose p;
    const double g = clamp01(t / 0.5);
    // Runs from 0 at g = 0 to 1 at g = 1 and peaks near 1.053 at g = 0.64, so the scale starts at
    // 0.2, reaches about 1.04 at t = 0.32 and rests at 1.
    const double back = 1 + 2.2 * std::pow(g - 1, 3) + 1.2 * std::pow(g - 1, 2);
    p.scale = std::max(0.2 + 0.8 * back, 0.01);
    const double u = clamp01(t / ENTER);
    const double e = 1 - std::pow(1 - u, 3);
    const double entry_turn = (1 - e) * (-4 * M_PI);
    const double rise = 1 - clamp01(t / 0.55);
    // The sway starts at 0.76 s, while the last 6 degrees or so of the entry turn still run out.
    // `blend` fades it in over 0.7 s; without it the tilt would jump, since its sine starts at 0.6
    // and not at 0.
    const double i = std::max(t - 0.8 * ENTER, 0.0);
    const double blend = smoothstep(0, 0.7, i);
    p.turn = entry_turn + std::sin(1.25 * i) * 20 * DEG * blend;
    p.tilt = std::sin(0.9 * i + 0.6) * 5 * DEG * blend;
    p.height = -1.6 * rise * rise + std::sin(1.1 * i) * 0.05 * blend;
    return p;
}

Settle settle(double s) {
    // The flash falls from 5 to a lasting 0.5, and the rays from a clamped 1 to 0.5.
    const double punch = std::exp(-4.5 * s), stay = clamp01(s / 0.5);
    return {5 * punch + 0.5 * stay, clamp01(1.1 * punch + 0.5 * stay)};
}

} // namespace medal_timeline
