/*
 * Works out the game screen's texts, looks and rectangles from plain values, so the same input
 * gives the same result; only `HeadDrag` keeps state between calls. `layout_hud` comes first: its
 * dock rectangle and `hud_bottom` are inputs to `place_console` and `stage_frame`. Those two share
 * `sheet_tops` and `side_panel_x`, which keeps the place view's free area in step with the console
 * beside or below it. The side is "unten", "links" or "rechts", and y grows downwards.
 */
#include "game_rules.h"

#include <algorithm>
#include <cmath>

namespace game_rules {

// Places stand before consoles because the dock puts its divider in front of the first console
// entry. Other code looks up "base" and "messages" by id, so renaming those ids means changing it
// too.
const QVector<TabDef>& tabs() {
    static const QVector<TabDef> table = {
        {"base", "Basis", false, "scripts/views/base_view", "", "map/ui_base.png", "map/ui_base.svg"},
        {"galaxy", "Galaxie", false, "scripts/views/galaxy_view", "", "map/ui_galaxy.png", "map/ui_galaxy.svg"},
        {"research", "Labor", true, "scripts/views/research_view", "research_lab", "map/ui_research.png",
         "map/ui_research.svg"},
        {"shipyard", "Werft", true, "scripts/views/shipyard_view", "shipyard", "map/ui_shipyard.png",
         "map/ui_shipyard.svg"},
        {"fleet", "Flotte", true, "scripts/views/fleet_view", "", "map/ui_fleet.png", "map/ui_fleet.svg"},
        {"messages", "Post", true, "scripts/views/messages_view", "", "map/ui_mail.png", "map/ui_mail.svg"},
    };
    return table;
}

TabDef tab_def(const QString& id) {
    for (const TabDef& tab : tabs())
        if (tab.id == id) return tab;
    return {};
}

// Options naming no tab are passed over, so `--tab=foo --tab=fleet` gives "fleet".
QString start_tab(const QStringList& args) {
    const QString prefix = "--tab=";
    for (const QString& arg : args)
        if (arg.startsWith(prefix) && tab_def(arg.mid(prefix.size())).valid()) return arg.mid(prefix.size());
    return "base";
}

QString badge_text(int count) { return count >= 100 ? QString("99+") : QString::number(count); }

bool stock_full(double live, double storage) { return live >= storage; }

QString energy_text(double balance) {
    // The comparison is negated so that NaN, which fails every comparison, also ends here. The
    // bound lies just under the qint64 limit of about 9.22e18, which keeps the cast below defined.
    if (!(std::fabs(balance) < 9e18)) return "0"; // no balance a planet can have, or not a number
    return QString::number(qint64(std::trunc(balance)));
}

// With place "base" and console "fleet", fleet is Lit, base is PlaceUnderConsole and the rest are
// Plain. With no console open, base itself is Lit.
DockLook dock_look(const QString& tab, const QString& place, const QString& console_id) {
    const bool is_place = tab == place;
    const bool open = !console_id.isEmpty() && tab == console_id;
    if (open || (is_place && console_id.isEmpty())) return DockLook::Lit;
    if (is_place) return DockLook::PlaceUnderConsole;
    return DockLook::Plain;
}

Tint dock_tint(DockLook look) {
    switch (look) {
    case DockLook::Lit: return {0.62, 1.12, 1.3, 1.0};
    case DockLook::PlaceUnderConsole: return {0.85, 0.95, 1.05, 1.0};
    case DockLook::Plain: break;
    }
    return {0.62, 0.67, 0.8, 0.92};
}

double clampd(double value, double lo, double hi) { return value < lo ? lo : (value > hi ? hi : value); }

double name_overflow(double text_width) { return std::max(text_width - 60 + 2, 0.0); }

// The dock is placed first because a rail takes width from `left` or `right`, and the top bar's
// parts are then fitted between them. `y` moves down past each row used and ends as `hud_bottom`.
HudLayout layout_hud(const HudInput& in) {
    HudLayout out;
    const double width = in.size.width(), height = in.size.height();
    const QMarginsF& inset = in.insets;
    double left = inset.left() + 10;
    double right = width - inset.right() - 10;
    const double bottom_gap = std::max(inset.bottom(), 10.0);
    const double dock_w = in.dock_min.width(), dock_h = in.dock_min.height();

    // The bar is at most 620 wide and centred: at width 1000 without insets, `left` is 10, `right`
    // is 990 and the dock starts at 10 + (980 - 620) / 2 = 190.
    if (in.side == "unten") {
        const double w = std::min(right - left, 620.0);
        out.dock = QRectF(left + (right - left - w) / 2, height - bottom_gap - dock_h, w, dock_h);
    } else if (in.side == "links") {
        out.dock = QRectF(left, std::max((height - dock_h) / 2, inset.top() + 10), dock_w, dock_h);
        left = out.dock.right() + 10;
    } else {
        // The rail's column covers the right inset instead of being added to it. With no inset and
        // a dock 90 wide, the column is 106 and the dock has 8 units on either side; with an inset
        // of 120 it is centred in those 120.
        const double column = std::max(inset.right(), dock_w + 16);
        out.dock = QRectF(width - column + (column - dock_w) / 2, height - bottom_gap - dock_h, dock_w, dock_h);
        right = width - column - 2;
    }
    left = std::max(left, inset.left() + in.edge);
    right = std::min(right, width - inset.right() - in.edge);

    const double top = inset.top() + 8;
    out.buttons = QRectF(right - in.buttons.width(), top, in.buttons.width(), in.buttons.height());
    const double room = right - left;
    out.wide = room >= 760;

    // The upper limit leaves the buttons and a gap of 10 free: room 380 and buttons 120 allow 250,
    // so a minimum of 150 with an overflow of 42 gives 192.
    const double chip_w = clampd(in.chip_min + in.name_overflow, 150, std::min(room - in.buttons.width() - 10, 330.0));
    out.chip = QRectF(left, top, chip_w, in.hud_row);

    double y = top + in.hud_row + 6;
    // A wide screen fits the capsule between chip and buttons; otherwise it takes a row of its
    // own. With no top inset and a row of 44, `y` is 58 when wide and 106 when narrow.
    if (out.wide) {
        const double x = out.chip.right() + 10;
        out.capsule = QRectF(x, top, std::min(out.buttons.x() - 10 - x, 560.0), in.hud_row);
    } else {
        out.capsule = QRectF(left, y, room, in.hud_row);
        y += in.hud_row + 4;
    }
    if (in.banner_shown) {
        out.banner = QRectF(left, y, std::min(room, 560.0), in.banner_height);
        y += in.banner_height + 6;
    }
    out.left = left;
    out.right = right;
    out.hud_bottom = y;
    return out;
}

// Both width and shape count: 1000 by 800 passes (1.15 * 800 = 920), while 1000 by 900 needs more
// than 1035 and gets the sheet.
bool console_beside(QSizeF size) {
    return size.width() >= SIDE_CONSOLE_FROM && size.width() > 1.15 * size.height();
}

// For height 800 and `hud_bottom` 106, full is 114 and half is the larger of 106 + 168 = 274 and
// 304, so 304.
SheetTops sheet_tops(double height, double hud_bottom) {
    const double full = hud_bottom + 8;
    const double half = std::max(hud_bottom + clampd(0.21 * height, 150, 280), 0.38 * height);
    return {full, half};
}

double dock_top(const QString& side, const QRectF& dock, double height) {
    return side == "unten" ? dock.y() : height;
}

double side_panel_width(double width) { return clampd(0.4 * width, 460, 600); }

double side_panel_x(const ConsoleInput& in) {
    const double w = side_panel_width(in.size.width());
    const double x = in.size.width() - in.insets.right() - 10 - w;
    return in.side == "rechts" ? std::min(x, in.dock.x() - 8 - w) : x;
}

ConsolePlacement place_console(const ConsoleInput& in) {
    ConsolePlacement out;
    const double width = in.size.width(), height = in.size.height();
    out.beside = console_beside(in.size);
    if (out.beside) {
        const double w = side_panel_width(width);
        const double top = in.hud_bottom + 6;
        // The panel slides in from the right by its width plus 40. Its opacity is already 1 at
        // progress 0.625, before the slide ends.
        const double x = side_panel_x(in) + (1 - in.progress) * (w + 40);
        out.panel = QRectF(x, top, w, height - top - std::max(in.insets.bottom(), 10.0));
        out.body_bottom = 10;
        out.opacity = clampd(1.6 * in.progress, 0, 1);
        out.grip = false;
        return out;
    }
    const SheetTops tops = sheet_tops(height, in.hud_bottom);
    // Between half (304) and full (114), a detent of 0.5 gives 209. Below half the sheet follows
    // at half speed: at height 800, -0.4 adds 0.4 * 496 * 0.5 = 99.2.
    double top = tops.half + (tops.full - tops.half) * std::max(in.detent, 0.0);
    if (in.detent < 0) top += -in.detent * (height - tops.half) * 0.5;
    // Taken before the slide offset is added, so the sheet moves without changing its height. It
    // reaches 30 units past the screen's bottom, and `body_bottom` adds those 30 again to keep the
    // view above the dock or inset.
    const double panel_height = height - top + 30;
    top += (1 - in.progress) * (height - top + 30);
    double x0 = 0, x1 = width;
    if (in.side == "rechts") x1 = in.dock.x() - 8;
    else if (in.side == "links") x0 = in.dock.right() + 8;
    out.panel = QRectF(x0, top, x1 - x0, panel_height);
    out.body_bottom = 30 + (in.side == "unten" ? height - dock_top(in.side, in.dock, height) + 6 : in.insets.bottom() + 8);
    out.opacity = 1;
    out.grip = true;
    return out;
}

StageFrame stage_frame(const ConsoleInput& in, double edge, bool console_open) {
    const double width = in.size.width(), height = in.size.height();
    const double margin = std::max(edge - 10, 0.0);
    double x0 = in.insets.left() + margin;
    double x1 = width - in.insets.right() - margin;
    const double y0 = in.hud_bottom;
    double y1 = dock_top(in.side, in.dock, height) - 6;
    if (in.side == "links") {
        x0 = in.dock.right();
        y1 = height - in.insets.bottom();
    } else if (in.side == "rechts") {
        x1 = in.dock.x() - 4;
        y1 = height - in.insets.bottom();
    }
    bool compact = false;
    if (console_open) {
        if (console_beside(in.size)) {
            x1 = side_panel_x(in) - 4;
        } else {
            const SheetTops tops = sheet_tops(height, in.hud_bottom);
            // The clamp stops the place view from growing while the sheet is dragged below half.
            // `progress` is not used, so the frame fits the console's resting place even during a
            // slide.
            y1 = tops.half + (tops.full - tops.half) * clampd(in.detent, 0, 1) - 4;
            compact = true;
        }
    }
    return {QRectF(x0, y0, std::max(x1 - x0, 40.0), std::max(y1 - y0, 40.0)), compact};
}

void HeadDrag::press(double y, double detent) {
    _active = true;
    _from = y;
    _from_detent = detent;
}

// Moving up raises the detent: pressed at y 300 with detent 0 and a span of 190, y 205 gives 0.5.
// The floor of 1 on the span prevents division by zero.
HeadDrag::Result HeadDrag::move(double y, double span) const {
    if (!_active) return {};
    return {Action::Place, clampd(_from_detent + (_from - y) / std::max(span, 1.0), -1.2, 1.0)};
}

// Movement under 8 units counts as a tap and switches between half and full. After a real drag, a
// detent below -0.35 closes, above 0.5 snaps to full, and anything between goes to half. The drag
// ends here, so a second release yields None.
HeadDrag::Result HeadDrag::release(double y, double detent) {
    if (!_active) return {};
    _active = false;
    const double moved = std::abs(y - _from);
    if (moved < 8) return {Action::Snap, detent > 0.5 ? 0.0 : 1.0};
    if (detent < -0.35) return {Action::Close, 0.0};
    return {Action::Snap, detent > 0.5 ? 1.0 : 0.0};
}

} // namespace game_rules
