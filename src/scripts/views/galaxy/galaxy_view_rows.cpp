// The slot rows of the galaxy place view's system mode.
#include "galaxy_view.h"
#include "game_state.h"
#include "json_read.h"
#include "kit_button.h"
#include "kit_label.h"
#include "kit_panel.h"
#include "shield_mark.h"
#include "slot_record.h"
#include "slot_row_rules.h"
#include "style_box.h"
#include "ui.h"
#include "ui_parts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace slot_row_rules;

// Builds the panel for one record as three columns: position number, info lines, action button.
// The wording, colours and the button's effect are decided by info_lines and action from
// slot_row_rules; this method turns their answers into widgets. The caller gets the panel and has
// to place it.
QWidget* GalaxyView::_slot_row(const QJsonObject& record) {
    UI& ui = UI::instance();
    const SlotRecord slot = SlotRecord::read(record);
    const QString own_mode = jtext(GameState::instance().play_mode, "mode", "pvp");
    KitPanel* panel = ui.make_panel(slot.has_planet() ? UI::BG_PANEL_HIGH : UI::BG_PANEL);
    // A dynamic property, so code that holds just the QWidget can still tell which slot it shows.
    panel->setProperty("slot_position", int(slot.position));
    auto* row = new QHBoxLayout;
    ui.set_spacing(row, 10);
    // Pads to two digits: 7 reads 07, 12 stays 12.
    KitLabel* number = ui.make_label(QString("%1").arg(slot.position, 2, 10, QChar('0')), 15, UI::TEXT_DIM);
    ui.set_min_width(number, 30);
    row->addWidget(number, 0, Qt::AlignTop);

    auto* info = new QVBoxLayout;
    ui.set_spacing(info, 2);
    for (const Line& line : info_lines(slot, own_mode)) {
        if (line.resources) {
            info->addWidget(UiParts::res_line(line.text, QJsonObject{{"metal", line.amounts.metal},
                                                                     {"crystal", line.amounts.crystal},
                                                                     {"deuterium", line.amounts.deuterium}},
                                              line.size),
                            0, Qt::AlignLeft);
            continue;
        }
        KitLabel* label = ui.make_label(line.text, line.size, line.colour);
        // The texts can carry names from the record. With QLabel's automatic format a text that
        // looks like markup would be rendered as such; plain text shows it character by character.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(line.wrap);
        if (!line.pve_tag) {
            info->addWidget(label);
            continue;
        }
        auto* owner_row = new QHBoxLayout;
        ui.set_spacing(owner_row, 6);
        owner_row->addWidget(label);
        owner_row->addWidget(_pve_tag(), 0, Qt::AlignVCenter);
        // Takes the spare width, so the tag stays right beside the text.
        owner_row->addStretch(1);
        info->addLayout(owner_row);
    }
    row->addLayout(info, 1);

    const Action act = action(slot, own_mode);
    KitButton* button = ui.make_button(act.text, act.colour);
    button->setObjectName("slot_action");
    ui.set_min_size(button, 100, 44);
    const int position = int(slot.position);
    if (act.press == Press::switch_planet) {
        const int planet_id = int(slot.planet_id);
        connect(button, &QAbstractButton::clicked, this, [planet_id] { GameState::instance().switch_planet(planet_id); });
    } else {
        // position and act are copied into the handler because these locals are gone by the time
        // of the click. With this as the context object, Qt drops the connection when the view is
        // destroyed.
        connect(button, &QAbstractButton::clicked, this,
                [this, position, act] { _open_dialog(position, act.owner, act.mission, act.block); });
    }
    row->addWidget(button, 0, Qt::AlignVCenter);
    panel->column()->addLayout(row);
    return panel;
}

QWidget* GalaxyView::_pve_tag() {
    UI& ui = UI::instance();
    StyleBox look;
    look.bg = with_alpha(UI::OK, 0.14);
    look.border = with_alpha(UI::OK, 0.6);
    look.set_border_width_all(1);
    look.set_corner_radius_all(6);
    look.content_margin = {5, 1, 6, 1};
    auto* pill = new KitPanel(look);
    pill->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Keeps the pill at the size of its content; a layout with room to spare would otherwise
    // stretch it.
    pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    ui.set_spacing(line, 3);
    line->addWidget(new ShieldMark, 0, Qt::AlignVCenter);
    KitLabel* text = ui.make_label("PvE", 10, UI::OK);
    ui.set_font(text, ui.heading_font(600, 100, 1), 10);
    line->addWidget(text, 0, Qt::AlignVCenter);
    pill->column()->addLayout(line);
    return pill;
}

// Only the position comes from the row. Galaxy and system are read at the click, so the rows on
// screen have to belong to _shown_galaxy and _shown_system.
void GalaxyView::_open_dialog(int position, const QString& owner, const QString& mission,
                              const QString& attack_block) {
    UiParts::open_fleet_dialog(this, QJsonObject{{"galaxy", _shown_galaxy}, {"system", _shown_system}, {"position", position}},
                               owner, mission, attack_block);
}
