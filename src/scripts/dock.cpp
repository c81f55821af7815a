/*
 * Builds the tab cells in a row or column, paints the glass behind them and the marks of the
 * current tab, and keeps the unread badge in place. A tap goes out as the cell's `tapped` and then
 * the dock's `tab_tapped`; the cells change only when the owner answers with `set_look`, where
 * `dock_look` decides for each cell. Style sizes are canvas units and are multiplied by
 * `unit_points()` when painting or setting margins. The tab table has to contain "messages",
 * because the badge lives in that cell.
 */
#include "dock.h"

#include "kit_layout.h"
#include "picture_box.h"

#include "badge.h"
#include "kit_label.h"
#include "ui.h"
#include "shell_parts.h"
#include "ui_parts.h"

#include <QBoxLayout>
#include <QPainter>

using namespace game_rules;

namespace {
const QColor DOCK_BG = QColor::fromRgbF(0.027f, 0.047f, 0.09f, 0.84f);
const QColor GLOW_FILL = QColor::fromRgbF(0.0f, 0.52f, 0.66f, 0.26f);

// The content margin is the gap between glass and cells. The layout margins include it on top of
// the shadow extent, while painting takes off only the shadow extent, so the glass reaches 6 units
// beyond the cells.
StyleBox dock_style() {
    StyleBox s = UI::instance().glass_style(26, DOCK_BG);
    s.set_content_margin_all(6);
    return s;
}

StyleBox glow_style() {
    StyleBox s;
    s.bg = GLOW_FILL;
    s.border = with_alpha(UI::ACCENT, 0.6);
    s.set_border_width_all(1);
    s.set_corner_radius_all(20);
    s.shadow_color = with_alpha(UI::ACCENT, 0.16);
    s.shadow_size = 8;
    return s;
}

} // namespace

// ARGB32 stores colour unmultiplied by alpha, so each channel can be scaled on its own. The cap
// matters because `qRgba` keeps only the low 8 bits: blue 200 times 1.3 is 260, which would wrap
// to 4 instead of staying at 255.
QImage tint_image(const QImage& source, const Tint& t) {
    QImage out = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = line[x];
            line[x] = qRgba(std::min(255, int(qRed(c) * t.r)), std::min(255, int(qGreen(c) * t.g)),
                            std::min(255, int(qBlue(c) * t.b)), std::min(255, int(qAlpha(c) * t.a)));
        }
    }
    return out;
}


DockCell::DockCell(const TabDef& tab, QWidget* parent) : QWidget(parent), _tab(tab) {
    UI& ui = UI::instance();
    _icon = shell_parts::game_texture(tab.icon, tab.fallback_icon);
    QVBoxLayout* column = kit_layout::bare_column(this, 1);
    column->addStretch(1);
    _icon_view = new PictureBox({}, this);
    UI::instance().set_fixed_size(_icon_view, 34, 34);
    column->addWidget(_icon_view, 0, Qt::AlignHCenter);
    _caption = ui.make_caption(tab.label, 10, UI::TEXT_DIM);
    _caption->setAlignment(Qt::AlignCenter);
    // Lets a tap on the text fall through to the cell, which holds the tap handler.
    _caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(_caption);
    column->addStretch(1);
    UiParts::coach_anchor(this, "tab:" + tab.id);
    UiParts::on_tap(this, [this] {
        UI::instance().play_sfx("ui_click");
        emit tapped(_tab.id);
    });
    _look = DockLook::Lit; // differs from the first look set, so it is applied
    set_look(DockLook::Plain);
}

// Tints from the untouched `_icon` each time, so repeated changes do not pile up. An unchanged
// look returns before the per-pixel work, as `Dock::set_look` calls every cell on each change.
void DockCell::set_look(DockLook look) {
    if (look == _look) return;
    _look = look;
    _icon_view->set_picture(_icon.isNull() ? QImage() : tint_image(_icon, dock_tint(look)));
    QPalette palette = _caption->palette();
    palette.setColor(QPalette::WindowText, look == DockLook::Plain ? UI::TEXT_DIM : UI::ACCENT);
    _caption->setPalette(palette);
    update();
}

void DockCell::paintEvent(QPaintEvent*) {
    const UI& ui = UI::instance();
    const double unit = ui.unit_points();
    QPainter p(this);
    if (_look == DockLook::Lit) {
        const StyleBox glow = glow_style();
        glow.paint(p, QRectF(rect()).marginsRemoved(QMarginsF(3, 3, 3, 3) * unit), unit);
    } else if (_look == DockLook::PlaceUnderConsole) {
        // A short glowing accent mark above the icon.
        StyleBox dot;
        dot.bg = UI::ACCENT;
        dot.set_border_width_all(0);
        dot.set_corner_radius_all(2);
        dot.shadow_color = with_alpha(UI::ACCENT, 0.55);
        dot.shadow_size = 5;
        // Centred across the cell: in a cell 78 units wide the mark starts at (78 - 14) / 2 = 32.
        const QSizeF size = QSizeF(14, 4) * unit;
        dot.paint(p, QRectF(QPointF((width() - size.width()) / 2, 3 * unit), size), unit);
    }
}

Dock::Dock(QWidget* parent) : QWidget(parent) {
    const UI& ui = UI::instance();
    auto* outer = new QVBoxLayout(this);
    // A widget cannot paint outside its own rectangle, so the glass's shadow needs room inside the
    // dock.
    const QMarginsF margins = (dock_style().content_margin + dock_style().shadow_extent()) * ui.unit_points();
    outer->setContentsMargins(margins.toMargins());
    _box = new QBoxLayout(QBoxLayout::LeftToRight);
    outer->addLayout(_box);
    for (const TabDef& tab : tabs()) {
        // The divider goes in front of the first console tab; the null check keeps later console
        // tabs from adding another.
        if (tab.console && !_divider) {
            _divider = new QWidget(this);
            _divider->setAttribute(Qt::WA_StyledBackground);
            _divider->setStyleSheet(QString("background: %1;").arg(qss_color(UI::HAIRLINE)));
            _box->addWidget(_divider, 0, Qt::AlignCenter);
        }
        auto* cell = new DockCell(tab, this);
        connect(cell, &DockCell::tapped, this, &Dock::tab_tapped);
        _box->addWidget(cell, 1);
        _cells.insert(tab.id, cell);
    }
    _unread = new Badge(6, 11, _cells.value("messages"));
    _rail = true; // differs from the first call, so the bar is applied
    set_rail(false);
    // The margins were handed to Qt in points, so they have to be worked out again when the unit
    // changes.
    connect(&UI::instance(), &UI::units_changed, this, [this] {
        const UI& ui = UI::instance();
        const QMarginsF m = (dock_style().content_margin + dock_style().shadow_extent()) * ui.unit_points();
        layout()->setContentsMargins(m.toMargins());
        update();
    });
}

QMarginsF Dock::shadow_extent() const { return dock_style().shadow_extent(); }

void Dock::set_rail(bool rail) {
    if (rail == _rail) return;
    _rail = rail;
    UI& ui = UI::instance();
    _box->setDirection(rail ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    ui.set_spacing(_box, rail ? 4 : 2);
    // The minimum sizes feed the dock's `minimumSizeHint`, from which the game screen derives the
    // dock's size. Heights are fixed in both forms; in the bar, spare width is shared equally
    // through the stretch of 1.
    for (DockCell* cell : _cells) {
        if (rail) {
            ui.set_min_size(cell, RAIL_CELL.width(), RAIL_CELL.height());
            cell->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            ui.set_fixed_height(cell, RAIL_CELL.height());
        } else {
            ui.set_min_size(cell, DOCK_CELL.width(), DOCK_CELL.height());
            cell->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            ui.set_fixed_height(cell, DOCK_CELL.height());
        }
    }
    // The line runs across the direction of the cells: flat between stacked cells, upright between
    // cells side by side.
    if (rail) ui.set_fixed_size(_divider, 40, 1);
    else ui.set_fixed_size(_divider, 1, 34);
}

void Dock::set_look(const QString& place, const QString& console_id) {
    for (DockCell* cell : _cells) cell->set_look(dock_look(cell->tab_id(), place, console_id));
}

void Dock::update_badge(int unread, bool messages_open) {
    _unread->set_count(unread, !messages_open);
    DockCell* cell = _cells.value("messages");
    const UI& ui = UI::instance();
    // The position comes from the cell's present width, so this has to run again after the dock is
    // resized. At one point per unit, a cell 78 wide puts it at x = 39 + 6 = 45.
    _unread->place_pill(QPoint(cell->width() / 2 + ui.to_points(6), ui.to_points(2)));
    _unread->raise();
}

void Dock::paintEvent(QPaintEvent*) {
    const double unit = UI::instance().unit_points();
    const StyleBox style = dock_style();
    QPainter p(this);
    style.paint(p, QRectF(rect()).marginsRemoved(style.shadow_extent() * unit), unit);
}
