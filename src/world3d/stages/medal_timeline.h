#pragma once
// The award medal's rules as plain functions: its vocabulary (symbols, tiers, glow tones), the
// metal and trim rows of each tier, the label's size, the camera framing and the entrance
// timeline of the clock (grow with a small overshoot, two slowing turns, rise, then a gentle
// sway) and the settle's light. The stage (medal_stage.h) applies them; tests drive them by hand.
#include "surface_definition.h"

#include <QString>
#include <QStringList>
#include <QVector3D>

namespace medal_timeline {

constexpr int BRONZE = 0, SILVER = 1, GOLD = 2;
inline const QStringList SYMBOLS = {"star",    "build",   "research", "fleet",     "defense",
                                    "trade",   "explore", "combat",   "community", "rank"};
inline const QStringList TIER_NAMES = {"bronze", "silver", "gold"};
constexpr double SETTLE_AT = 0.62;
constexpr double ENTER = 0.95;
inline const QString MODEL = "award_medal";

// A symbol of SYMBOLS stays, anything else becomes "star"; tiers clamp to BRONZE..GOLD.
QString symbol_or_star(const QString& symbol);
int clamp_tier(int tier);
// The glow colour of a name; cyan for any unknown name.
QVector3D glow_color(const QString& name);

// The metal row of a tier ("medal_gold"), its trim row (gold on silver, silver on the others)
// and their definitions.
QString metal_row(int tier);
QString trim_row(int tier);
SurfaceDefinition metal_definition(const QString& row);
// The glow row drawn in place of a library glow ("medal_glow_cyan_dim_violet") and its look.
QString glow_row(const QString& library_glow, const QString& glow_name);
SurfaceDefinition glow_definition(const QVector3D& tone, float energy);

// The label's font size: 170 for up to two characters, 124 for more.
int label_font_size(const QString& label);

struct Camera {
    double distance = 0;
    double focus_height = 0;
    double half_width = 0;
    double top = 0;
};
Camera camera(double aspect, bool wings, bool crest, bool still);
constexpr double CAMERA_FOV = 24.0;

// The medal at clock t of its entrance.
struct Pose {
    double scale = 1;      // the pivot's even scale
    double height = 0;     // the pivot's height
    double turn = 0;       // the spin node's turn (radians): entry turn + sway
    double tilt = 0;       // the spin node's nod (radians)
};
Pose pose(double t);

// The settle's light s seconds after it.
struct Settle {
    double flash_energy = 0;
    double rays_strength = 0;
};
Settle settle(double s);

} // namespace medal_timeline
