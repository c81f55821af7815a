#pragma once
// The rules of the interface kit that need no window: sheet placement and heights, the keyboard
// lift, tap and drag thresholds, the tamed slider's arithmetic, number texts that mirror server
// rules, the order of a reward line, reward flight geometry, the stepper's repeat and the send-fleet
// dialog's offsets. All lengths are canvas units. Pure functions; any thread.
#include "queue_item.h"

#include <QJsonObject>
#include <QList>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>

namespace ui_parts_rules {

// --- Bottom sheet -------------------------------------------------------------------------------

constexpr double SHEET_HEAD_HEIGHT = 44;
constexpr double SHEET_SCROLL_MIN = 120;
constexpr double SHEET_RADIUS = 24;

// Where a sheet's panel sits in a window of `visible` size with the given safe insets.
struct SheetPlacement {
    bool card = false;      // floating card at the right of a wide landscape window
    double left = 0;        // panel's left edge
    double width = 0;       // panel's width
    double rest_offset = 0; // panel's bottom edge relative to the window's bottom (<= 0: above)
    double share = 0.72;    // fraction of the window height the sheet may use
    double top_radius = SHEET_RADIUS;
    double bottom_radius = 0;
    double bottom_margin = 24; // the panel's bottom inner margin
};
SheetPlacement sheet_placement(QSizeF visible, const QMarginsF& insets);

// Height cap of a sheet's scroll area: the window height times the share, less the head height.
double sheet_scroll_cap(double window_height, double share, double head_height);
// The scroll area's height for content of `content_min` height: content + 4, at least 120, at
// most `cap` (a cap below 120 wins over the floor only for content above it, as a plain clamp).
double sheet_scroll_height(double content_min, double cap);

// What a virtual keyboard of height `keyboard` does to an open sheet. `opening_height` and `cap` are
// those measured when the sheet opened.
struct KeyboardFit {
    double scroll_height = 0;
    double bottom_offset = 0; // the panel's bottom offset to animate to
};
KeyboardFit keyboard_fit(double keyboard, double bottom_inset, double opening_height, double head_height,
                         double cap, double content_min, double rest_offset);

// --- Gestures -----------------------------------------------------------------------------------

constexpr double SCROLL_DEAD_ZONE = 6; // a drag must move this far before its area scrolls
constexpr double DRAG_GUARD = 12;      // a release this far from its press is no press
constexpr double SLIDER_DECIDE = 10;   // a tamed slider decides its drag's axis past this
constexpr qint64 TAP_REPEAT_MS = 60;   // taps closer than this in time fire once

enum class DragAxis { Undecided, Horizontal, Vertical };
// The axis a drag of `delta` (current point - press point) has taken; undecided up to the threshold.
DragAxis decide_axis(QPointF delta);
// A tamed slider's value for a horizontal drag of `dx` over a slider `width` wide.
double slider_drag_value(double value_at_press, double dx, double width, double minimum, double maximum,
                         double step);
// Whether a release at `release` still counts as a press made at `press`.
bool within_drag_guard(QPointF press, QPointF release);

// --- Numbers ------------------------------------------------------------------------------------

// Digits grouped in threes with "." between the groups: 1000000 gives 1.000.000.
QString fmt_exact(qint64 value);
// "≈ 1½ Stunden Förderung", short "≈ 2¼ Std."; empty for 0 hours or less.
QString yield_hours_text(double hours, bool short_form = false);
// Score points of a cost with the catalogue's divisor; 0 when the divisor is 0 or less.
qint64 score_points(const QJsonObject& cost, double divisor);
// Amount of each resource the trade office of that level keeps from raiders.
qint64 trade_protection(int level);

// --- Reward line --------------------------------------------------------------------------------

// The parts of a reward line in the order they are shown. `Resources` stands for a cost row of the
// bundle (its text is empty); the others carry their text.
struct RewardPart {
    enum Kind { Resources, Percent, Ship, Hours, Nothing };
    Kind kind;
    QString text;
};
QList<RewardPart> reward_line_parts(const QJsonObject& bundle,
                                    const std::function<QString(const QString&)>& display_name);

// --- Queue card ---------------------------------------------------------------------------------

// What a queue card shows at `now` (Unix seconds) for a queue item whose display name is `name`.
struct QueueTick {
    enum Kind {
        Waiting, // not started: "wartet", bar 0
        Units,   // a ship or defence job counted in units: bar and title follow the unit in work
        Timed,   // every other job: the bar follows the whole job and is remembered
    };
    Kind kind = Waiting;
    QString countdown;
    double fraction = 0;
    QString title; // the title with the units done so far (Units only)
};
// "Metallmine → Stufe 4" for a building or research job, "Jäger  2/10" otherwise.
QString queue_title(const QueueItem& item, const QString& name);
QueueTick queue_tick(const QueueItem& item, double now, const QString& name);
// A timed bar animates (and flashes) only for a jump of more than 0.02.
inline bool queue_bar_jumps(double shown, double target) {
    return target > shown + 0.02;
}

// --- Reward flights -----------------------------------------------------------------------------

// Where a crate flies when the inventory button is missing or hidden.
QPointF inventory_fallback(double window_width, double top_inset);

// The flat pop-up flight in a window of `window` size.
struct FlatFlight {
    double crate = 0; // the crate's side
    QPointF centre;   // the crate's centre while it pops up
    QRectF caption;   // the title's line
    QPointF end;      // where the crate's centre flies to
};
FlatFlight flat_flight(QSizeF window, double top_inset);

// The 3D pop-up flight: the stage and the lines under it.
struct StageFlight {
    double stage = 0;
    QPointF centre;
    QRectF head; // "Belohnung erhalten"
    QRectF title;
};
StageFlight stage_flight(QSizeF window, double edge);

// A crate sent from `from` into the inventory: a square of the rectangle's larger side, centred on it.
QRectF inventory_flyer(const QRectF& from);

// --- Small controls -----------------------------------------------------------------------------

constexpr double STEPPER_FIRST_REPEAT = 0.35; // seconds from the press to the first two repeats
constexpr double STEPPER_REPEAT = 0.07;       // seconds between the later repeats
// The step of the n-th repeat of a held stepper button (n counts from 1).
int stepper_step(int repeat_count);
// The side offsets of the send-fleet dialog in a window `window_width` wide; a `fixed_width` above 0
// replaces the dialog width of 0.62 of the window kept within 600 to 820.
double fleet_dialog_side(double window_width, double fixed_width = 0);
// Corner radius of an Emblem badge `width` wide.
int emblem_radius(double width);

} // namespace ui_parts_rules
