#pragma once
// The game screen's rules as plain functions, in canvas units: the tabs, the start tab, badge and
// stock texts, the dock look, the top bar's layout, the console's geometry and head drag, and the
// stage frame handed to the place view. No widgets; main thread only.
#include <QColor>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>

namespace game_rules {

struct TabDef {
    QString id;
    QString label;
    bool console = false;    // a console tab, else a place tab
    QString view;            // registry path of the tab's view
    QString focus_building;  // what the base view focuses while this console is open
    QString icon;            // game picture, relative to assets/game/
    QString fallback_icon;
    bool valid() const { return !id.isEmpty(); }
};

// The tabs in dock order.
const QVector<TabDef>& tabs();
// The tab of that id; an empty entry when the id names no tab.
TabDef tab_def(const QString& id);
// The first `--tab=` option that names a tab, else "base".
QString start_tab(const QStringList& args);

constexpr double SIDE_CONSOLE_FROM = 1000.0;
constexpr QSizeF DOCK_CELL{78, 62};
constexpr QSizeF RAIL_CELL{76, 64};

// "7", "99+" from 100 on.
QString badge_text(int count);
// Whether a stock shows in the warning colour: at or above its storage (absent storage is 0).
bool stock_full(double live, double storage);
// The energy balance as plain digits with a minus sign when negative.
QString energy_text(double balance);

// How a dock cell looks for the place and open console.
enum class DockLook { Lit, PlaceUnderConsole, Plain };
DockLook dock_look(const QString& tab, const QString& place, const QString& console_id);
// Icon tint of a cell (multiplied into the picture; above 1 brightens).
struct Tint {
    double r, g, b, a;
};
Tint dock_tint(DockLook look);

// Clamp where `lo` wins when the value is below it, even when `hi` < `lo` (std::clamp forbids that).
double clampd(double value, double lo, double hi);

// Top bar and dock placement.
struct HudInput {
    QSizeF size;
    QMarginsF insets;
    double edge = 16;
    double hud_row = 44;
    QString side = "unten";
    QSizeF dock_min;     // the dock's minimum size in its current orientation
    QSizeF buttons;      // natural size of the button row
    double chip_min = 0; // minimum width of the planet chip
    double name_overflow = 0;
    bool banner_shown = false;
    double banner_height = 0;
};
struct HudLayout {
    QRectF dock, buttons, chip, capsule, banner;
    double left = 0, right = 0;
    bool wide = false;
    double hud_bottom = 0;
};
HudLayout layout_hud(const HudInput& in);
// How far the planet name at size 17 overflows the chip's 60-unit minimum, plus 2, at least 0.
double name_overflow(double text_width);

// Console geometry.
bool console_beside(QSizeF size);
struct SheetTops {
    double full, half;
};
SheetTops sheet_tops(double height, double hud_bottom);

struct ConsoleInput {
    QSizeF size;
    QMarginsF insets;
    double hud_bottom = 0;
    QString side = "unten";
    QRectF dock;
    double progress = 0; // slide, 0 out of sight .. 1 in place
    double detent = 0;   // 0 half, 1 full, below 0 dragged under half
};
struct ConsolePlacement {
    bool beside = false;
    QRectF panel;
    double body_bottom = 0;
    double opacity = 1;
    bool grip = true;
};
// The dock's top edge when it is a bottom bar, else the screen height.
double dock_top(const QString& side, const QRectF& dock, double height);
// Resting x of the side panel, which keeps clear of a dock rail at the right.
double side_panel_x(const ConsoleInput& in);
double side_panel_width(double width);
ConsolePlacement place_console(const ConsoleInput& in);

// The free rectangle for the place view and whether it should be compact.
struct StageFrame {
    QRectF frame;
    bool compact = false;
};
StageFrame stage_frame(const ConsoleInput& in, double edge, bool console_open);

// Dragging the console's head (touch only).
class HeadDrag {
public:
    enum class Action { None, Place, Snap, Close };
    struct Result {
        Action action = Action::None;
        double detent = 0; // the new detent (Place), or the snap target (Snap)
    };
    void press(double y, double detent);
    Result move(double y, double span) const;
    Result release(double y, double detent);
    bool active() const { return _active; }

private:
    bool _active = false;
    double _from = 0;
    double _from_detent = 0;
};

} // namespace game_rules
