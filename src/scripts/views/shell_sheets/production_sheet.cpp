/*
 * Shows hourly production, storage and energy for the current planet, and lets the player throttle
 * single mines. The constructor creates the cards with empty labels, and label() writes all
 * changing texts and colours, both at the start and after a reply. A slider move passes through a
 * single-shot timer to _send, which starts the _send_power coroutine. Its reply updates GameState
 * first and then, if the sheet still exists, runs label() again.
 */
#include "production_sheet.h"

#include "api.h"
#include "frame_timer.h"
#include "game_state.h"
#include "kit_label.h"
#include "kit_layout.h"
#include "sheet_slot.h"
#include "ui.h"
#include "ui_parts.h"
#include "view_contract.h"

#include <QBoxLayout>
#include <QSlider>

using namespace production_rules;

namespace {
// `key` serves as icon name, as prefix of the production fields and as index into the storage
// record and the label maps, so it must match the JSON spelling.
struct ResourceCard {
    QString key;
    QString name;
    QColor colour;
};
const QList<ResourceCard> RESOURCE_CARDS{
    {"metal", "Metall", UiColors::METAL},
    {"crystal", "Kristall", UiColors::CRYSTAL},
    {"deuterium", "Deuterium", UiColors::DEUTERIUM},
};

// Gives a slider row the colour of its resource's card; a resource without a card gets the normal
// text colour.
QColor resource_colour(const QString& resource) {
    for (const ResourceCard& card : RESOURCE_CARDS)
        if (card.key == resource) return card.colour;
    return UiColors::TEXT;
}

KitPanel* card_panel(const QColor& border = UiColors::BORDER) {
    StyleBox style = UI::instance().panel_style(UiColors::BG, border);
    style.set_corner_radius_all(10);
    auto* panel = new KitPanel(style);
    UI::instance().set_spacing(panel->column(), 4);
    return panel;
}

// The row is put into the column at once, so callers add their widgets to a row that already has
// its place and owner.
QHBoxLayout* head_row(QVBoxLayout* column) {
    auto* row = new QHBoxLayout;
    UI::instance().set_spacing(row, 6);
    column->addLayout(row);
    return row;
}
} // namespace

// Returns null without a host. Otherwise the old sheet is freed before the new one is built from
// the current planet, and the returned pointer is for access only, since the slot receives the
// sheet.
ProductionSheet* ProductionSheet::open(GameHost* host) {
    if (!host) return nullptr;
    sheet_slot::free_sheet(host);
    auto* sheet = new ProductionSheet(GameState::instance().planet);
    sheet_slot::open(host, sheet);
    return sheet;
}

// Keeps the planet record and its storage capacities as a snapshot. label() later combines these
// capacities with newer production records.
ProductionSheet::ProductionSheet(const QJsonObject& planet, QWidget* parent)
    : QWidget(parent), _planet(planet), _storage(planet["storage"].toObject()) {
    QVBoxLayout* column = kit_layout::bare_column(this, 8);
    column->addWidget(sheet_slot::label("Förderung", 18, UiColors::ACCENT));
    // factor_line depends on the same `class_name` as the climate line, so one test covers both
    // labels.
    if (const QString climate = climate_line(planet); !climate.isEmpty()) {
        column->addWidget(sheet_slot::label(climate, 13, UiColors::ACCENT_WARM));
        column->addWidget(sheet_slot::label(factor_line(planet), 12, UiColors::TEXT_DIM, true));
    }
    _shortage = sheet_slot::label({}, 13, UiColors::WARN, true);
    column->addWidget(_shortage);

    for (const ResourceCard& r : RESOURCE_CARDS) {
        KitPanel* card = card_panel();
        QHBoxLayout* head = head_row(card->column());
        head->addWidget(UiParts::res_icon(r.key, 16));
        head->addWidget(sheet_slot::label(r.name, 15, r.colour), 1);
        // Kept by resource key so that label() can find the widgets again. Each key in
        // RESOURCE_CARDS needs its entry in both maps, because label() dereferences them without a
        // test.
        _rates[r.key] = sheet_slot::label({}, 15, r.colour);
        head->addWidget(_rates[r.key]);
        _details[r.key] = sheet_slot::label({}, 12, UiColors::TEXT_DIM, true);
        card->column()->addWidget(_details[r.key]);
        column->addWidget(card);
    }

    _energy_card = card_panel();
    QHBoxLayout* head = head_row(_energy_card->column());
    head->addWidget(UiParts::res_icon("energy", 16));
    _energy_name = sheet_slot::label("Energie", 15, UiColors::ENERGY);
    head->addWidget(_energy_name, 1);
    _energy_value = sheet_slot::label({}, 15, UiColors::ENERGY);
    head->addWidget(_energy_value);
    _energy_detail = sheet_slot::label({}, 12, UiColors::TEXT_DIM, true);
    _energy_card->column()->addWidget(_energy_detail);
    _energy_bar = UiParts::progress_bar(0, UiColors::ENERGY, 5);
    _energy_bar->set_track_colour(QColor::fromRgbF(1, 1, 1, 0.09f));
    _energy_card->column()->addWidget(_energy_bar);
    column->addWidget(_energy_card);

    // Must come after all cards exist, since it writes to every label created above. The sliders
    // follow separately because label() does not touch them.
    label(planet["production"].toObject());
    _add_power_sliders();
}

// Can be called repeatedly: it sets each text, colour and visibility anew in both directions, so a
// warning from an earlier record disappears once the energy suffices again.
void ProductionSheet::label(const QJsonObject& production) {
    const QString shortage = shortage_line(production);
    _shortage->setText(shortage);
    _shortage->setVisible(!shortage.isEmpty());

    // Stored amounts come from GameState, not from the `production` argument, so a caller with a
    // new planet record has to apply it there first.
    const GameState& state = GameState::instance();
    const QMap<QString, double> live{
        {"metal", state.live_metal}, {"crystal", state.live_crystal}, {"deuterium", state.live_deuterium}};
    for (const ResourceCard& r : RESOURCE_CARDS) {
        const ResourceTexts t = resource_texts(production, r.key, live[r.key], _storage[r.key].toDouble());
        _rates[r.key]->setText(t.rate);
        _details[r.key]->setText(t.detail);
    }

    const EnergyTexts e = energy_texts(production);
    const QColor tone = e.short_of_energy ? UiColors::DANGER : UiColors::ENERGY;
    _energy_value->setText(e.value);
    sheet_slot::set_colour(_energy_value, tone);
    sheet_slot::set_colour(_energy_name, tone);
    _energy_detail->setText(e.detail);
    _energy_bar->set_value(e.load);
    _energy_bar->set_colour(tone);
    // Changes only the border in a copy of the current style, which keeps the card's background
    // and corner radius.
    StyleBox style = _energy_card->style_box();
    style.border = e.short_of_energy ? UiColors::DANGER : UiColors::BORDER;
    _energy_card->set_style(style);
}

// A planet without adjustable mines gets neither heading nor explanation. Otherwise each mine gets
// a card with its own slider and timer, so moving one slider does not hold back the sending of
// another.
void ProductionSheet::_add_power_sliders() {
    const QList<PowerRow> rows = adjustable_rows(_planet);
    if (rows.isEmpty()) return;
    UI& ui = UI::instance();
    // The cast relies on the constructor having given this widget a vertical box layout through
    // bare_column.
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->addWidget(sheet_slot::label("Energieverteilung", 16, UiColors::ACCENT));
    column->addWidget(
        sheet_slot::label("Eine gedrosselte Mine verbraucht weniger und lässt den anderen echte "
                          "Energie — Verbrauch und Förderung sinken gemeinsam.",
                          12, UiColors::TEXT_DIM, true));
    for (const PowerRow& row : rows) {
        KitPanel* card = card_panel();
        QHBoxLayout* head = head_row(card->column());
        head->addWidget(UiParts::res_icon(row.resource, 16));
        head->addWidget(sheet_slot::label(row.label, 14, resource_colour(row.resource)), 1);
        const int start = slider_start(_planet, row.key);
        KitLabel* setting = sheet_slot::label(QString("%1 %").arg(start), 14, UiColors::TEXT);
        head->addWidget(setting);
        auto* slider = new QSlider(Qt::Horizontal);
        slider->setRange(0, 100);
        slider->setSingleStep(5);
        slider->setPageStep(5);
        // Set before valueChanged is connected, so showing the stored setting sends no request.
        // For the same reason a stored 33 stays at 33 until the slider is moved.
        slider->setValue(start);
        ui.set_min_height(slider, 36);
        card->column()->addWidget(slider);
        column->addWidget(card);

        // As a child of the slider, the timer is deleted along with it. Single shot means that one
        // start leads to at most one send.
        auto* timer = new FrameTimer(slider);
        timer->set_single_shot(true);
        const QString key = row.key;
        connect(slider, &QSlider::valueChanged, this, [slider, setting, timer](int value) {
            // Steps of 5, whatever the platform's drag delivers.
            const int stepped = (value + 2) / 5 * 5;
            if (stepped != value) {
                // When this changes the slider's value, it emits valueChanged again and the nested
                // call, now on a multiple of 5, writes the text and starts the timer. The return
                // keeps the raw value from being shown.
                slider->setValue(stepped);
                return;
            }
            setting->setText(QString("%1 %").arg(value));
            timer->start(SEND_DELAY);
        });
        // The key is captured by value because the loop's local is gone when the timer fires.
        connect(timer, &FrameTimer::timeout, this, [this, key] { _send(key); });
        _sliders[key] = slider;
        _settings[key] = setting;
    }
}

// Reads the slider at the moment of sending, so the request carries the latest position rather
// than the one that started the timer.
void ProductionSheet::_send(const QString& key) {
    _send_power(QPointer<ProductionSheet>(this), GameState::instance().planet_id(), key,
                _sliders[key]->value());
}

// Static and given copies, so a request in flight does not depend on the sheet. A refusal shows
// its notice and leaves the slider and texts as they are.
QCoro::Task<> ProductionSheet::_send_power(QPointer<ProductionSheet> self, int planet_id, QString key,
                                           int percent) {
    const RequestResult result = co_await Api::instance().planet_power(planet_id, key, percent);
    if (!result.ok) {
        sheet_slot::notice(result.error, UiColors::DANGER);
        co_return;
    }
    const QJsonObject record = result.data.toObject();
    // Applied even when the sheet is gone, because the setting has changed for the whole client.
    // It has to precede label(), which reads the stored amounts from GameState.
    GameState::instance().apply_planet(record);
    if (self) self->label(record["production"].toObject());
}
