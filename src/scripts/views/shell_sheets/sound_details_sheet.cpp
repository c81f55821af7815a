/*
 * Builds a row and a slider for each effect of the catalogue and keeps them in step with the gains
 * that UI holds. Sliders count whole steps of STEP; moving one writes the gain and the percentage
 * beside it. reset() goes the other way: it restores the gains in UI, then moves the sliders to
 * them, which runs the same handler.
 */
#include "sound_details_sheet.h"

#include "account_rules.h"
#include "account_sheet.h"
#include "kit_button.h"
#include "kit_label.h"
#include "kit_layout.h"
#include "sheet_slot.h"
#include "ui.h"
#include "ui_parts.h"
#include "view_contract.h"

#include <QBoxLayout>
#include <QPointer>
#include <QSlider>
#include <cmath>

SoundDetailsSheet* SoundDetailsSheet::open(GameHost* host) {
    if (!host) return nullptr;
    // Must precede sheet_slot::open(): in the other order it would free the sheet just stored.
    sheet_slot::free_sheet(host);
    auto* sheet = new SoundDetailsSheet(host);
    sheet_slot::open(host, sheet);
    return sheet;
}

SoundDetailsSheet::SoundDetailsSheet(GameHost* host, QWidget* parent) : QWidget(parent) {
    UI& ui = UI::instance();
    QVBoxLayout* column = kit_layout::bare_column(this, 10);
    column->addWidget(sheet_slot::label("Klänge im Einzelnen", 18, UiColors::ACCENT));
    column->addWidget(
        sheet_slot::label("Jeder Klang lässt sich hier getrennt regeln — der Regler wirkt auf den "
                          "Effektkanal obendrauf. Zum Anhören auf ▶ tippen.",
                          12, UiColors::TEXT_DIM, true));
    // Rounded rather than cut off, because such quotients can fall just short of a whole number:
    // 0.15 / 0.05 gives 2.9999999999999996 in doubles, which a plain cast would turn into 2.
    const int steps = int(std::lround(UI::GAIN_MAX / STEP));
    for (const SfxEntry& entry : UI::SFX_CATALOG) {
        const QString key = entry.key;
        auto* row = new QHBoxLayout;
        ui.set_spacing(row, 8);
        row->addWidget(sheet_slot::label(entry.name, 14, UiColors::TEXT), 1);
        KitLabel* value =
            sheet_slot::label(account_rules::percent_text(ui.gain_for(key)), 13, UiColors::ACCENT);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ui.set_fixed_width(value, 52);
        row->addWidget(value);
        KitButton* preview = ui.make_button("▶", UiColors::TEXT_DIM);
        ui.set_font_size(preview, 13);
        ui.set_min_size(preview, 44, 36);
        connect(preview, &KitButton::clicked, this, [key] {
            // The harbour's traffic has no sound of its own: it plays the fleet launch.
            const QString sound = key == "harbor_traffic" ? QString("fleet_launch") : key;
            // The gain is read at the press, so the preview follows the slider's present position.
            // It is the gain of the row's own key, even where another key's sound is played.
            UI::instance().play_sfx(sound, UI::instance().gain_for(key));
        });
        row->addWidget(preview);
        column->addLayout(row);

        auto* slider = new QSlider(Qt::Horizontal);
        slider->setRange(0, steps);
        // Set before the handler is connected, so building the sheet writes no gains. A stored
        // gain of 0.52 puts the slider on step 10 while the label still shows the stored value.
        slider->setValue(int(std::lround(ui.gain_for(key) / STEP)));
        ui.set_fixed_height(slider, 32);
        UiParts::tame_slider(slider);
        // The label is the connection's context, so the handler cannot write to a label that has
        // been destroyed.
        connect(slider, &QSlider::valueChanged, value, [key, value](int step) {
            UI::instance().set_gain(key, step * STEP);
            value->setText(account_rules::percent_text(step * STEP));
        });
        column->addWidget(slider);
        _sliders[key] = slider;
        _values[key] = value;
    }
    KitButton* reset_button = ui.make_button("Auf Voreinstellung zurücksetzen", UiColors::WARN);
    ui.set_min_height(reset_button, 44);
    connect(reset_button, &KitButton::clicked, this, &SoundDetailsSheet::reset);
    column->addWidget(reset_button);
    QPointer<GameHost> weak(host);
    column->addWidget(
        sheet_slot::link_button(host, "Zurück zu Konto & Einstellungen", UiColors::ACCENT, [weak] {
            if (weak) AccountSheet::open(weak);
        }));
}

void SoundDetailsSheet::reset() {
    UI& ui = UI::instance();
    // Has to come first, as the loop below reads the restored gains. A slider already on its
    // default step emits no change and therefore stores nothing.
    ui.reset_gains();
    // A slider that moves stores its value like a drag, so the default is kept as the key's gain.
    for (auto i = _sliders.begin(); i != _sliders.end(); ++i)
        i.value()->setValue(int(std::lround(ui.gain_for(i.key()) / STEP)));
    sheet_slot::notice("Klang-Einstellungen zurückgesetzt", UiColors::OK);
}
