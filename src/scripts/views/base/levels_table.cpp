/*
 * Builds a heading, one row per level and a back button as a column of widgets. The constructor
 * reads the current level and the infrastructure once for the heading and the range, then calls
 * _row() for each level. _row() works out cost, time and yield from the catalogue definition and
 * reads the inputs again itself. The rows' look depends only on how their level compares with the
 * current one.
 */
#include "levels_table.h"

#include "base_view.h"
#include "building_effect_rules.h"
#include "building_sheet.h"
#include "catalogue_entry.h"
#include "game_state.h"
#include "kit_button.h"
#include "kit_label.h"
#include "kit_layout.h"
#include "kit_panel.h"
#include "ui.h"
#include "ui_parts.h"
#include "unit_definition.h"

#include <QBoxLayout>
#include <QGraphicsOpacityEffect>

namespace ber = building_effect_rules;

namespace {
// Opacity of the rows for levels already reached.
constexpr double DONE_ALPHA = 0.55;
} // namespace

LevelsTable::LevelsTable(BaseView* view, const QString& key, const QJsonObject& definition)
    : _view(view), _key(key) {
    setObjectName("levels_table");
    UI& ui = UI::instance();
    GameState& gs = GameState::instance();
    const CatalogueEntry entry = CatalogueEntry::read(definition);
    const UnitDefinition def = UnitDefinition::read(definition);
    const int current = gs.building_level(key);
    const ber::Inputs in = BuildingSheet::effect_inputs();

    QVBoxLayout* col = kit_layout::bare_column(this, 6);
    KitLabel* title = UiParts::plain_label(
        QString("%1 — alle Stufen").arg(def.name.isEmpty() ? key : def.name), 19, UI::ACCENT);
    title->setObjectName("title");
    col->addWidget(title);
    col->addWidget(
        UiParts::plain_label(QString("Bauzeiten mit deiner aktuellen Infrastruktur (Robotik %1, Naniten %2).")
                                 .arg(in.robotics)
                                 .arg(in.nanite),
                             12, UI::TEXT_DIM));
    // A maximum level above 0 is shown as a limit; otherwise the line describes the building's
    // factor instead.
    KitLabel* limit = entry.max_level > 0
                          ? ui.make_label(QString("Höchststufe: %1").arg(entry.max_level), 13, UI::WARN)
                          : UiParts::plain_label(ber::factor_text(entry.factor), 12, UI::TEXT_DIM);
    limit->setObjectName("limit");
    col->addWidget(limit);

    const ber::LevelRange range = ber::level_range(current, entry.max_level);
    // Both ends of the range are included.
    for (int n = range.first; n <= range.last; ++n)
        col->addWidget(_row(n, current, definition));

    KitButton* back = ui.make_button("Zurück zum Gebäude", UI::ACCENT);
    back->setObjectName("back_button");
    ui.set_min_height(back, 44);
    // The lambda holds its own copies of the pointer and the key. The QPointer turns null when the
    // view is destroyed, so a late click does nothing. With `this` as context the connection ends
    // with the table.
    QPointer<BaseView> v = _view;
    connect(back, &QAbstractButton::clicked, this, [v, key] {
        // The way back leads to strand 0, whichever strand was shown before.
        if (v) v->_open_sheet(key, 0);
    });
    col->addWidget(back);
}

QWidget* LevelsTable::_row(int n, int current, const QJsonObject& definition) {
    UI& ui = UI::instance();
    const CatalogueEntry entry = CatalogueEntry::read(definition);
    const ber::Inputs in = BuildingSheet::effect_inputs();
    const QJsonObject cost = GameState::level_cost(entry.base, entry.factor, n);
    // At current level 5, rows up to 5 are faded with a green name, row 6 gets the raised panel
    // and the accent colour, and later rows stay plain.
    const bool next = n == current + 1;
    auto* panel = new KitPanel(ui.panel_style(next ? UI::BG_PANEL_HIGH : UI::BG_PANEL));
    panel->setObjectName("level_row");
    panel->setProperty("level", n);
    if (n <= current) {
        auto* fade = new QGraphicsOpacityEffect(panel);
        fade->setOpacity(DONE_ALPHA);
        // The panel takes ownership of the effect, which fades everything inside it, texts and
        // costs included.
        panel->setGraphicsEffect(fade);
    }
    auto* row = new QHBoxLayout;
    KitLabel* name = ui.make_label(QString("Stufe %1").arg(n), 14,
                                   n <= current ? UI::OK
                                   : next       ? UI::ACCENT
                                                : UI::TEXT);
    name->setObjectName("level_name");
    // The common minimum width lines up the cost column across rows, as "Stufe 5" and "Stufe 12"
    // differ in length.
    ui.set_min_width(name, 66);
    row->addWidget(name, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    ui.set_spacing(texts, 2);
    texts->addWidget(UiParts::cost_row(cost, false));
    // The time comes from this level's cost and today's inputs, so rows for higher levels do not
    // assume better infrastructure by then.
    KitLabel* time = ui.make_label(QString("Bauzeit: %1").arg(UI::fmt_duration(ber::build_seconds(cost, in))),
                                   12, UI::ENERGY);
    time->setObjectName("level_time");
    texts->addWidget(time);
    // An empty text means there is no effect to show, and the row then gets no yield line.
    if (const QString yield = ber::level_effect(_key, n, in); !yield.isEmpty()) {
        KitLabel* line = UiParts::plain_label(yield, 12, UI::OK);
        line->setObjectName("level_yield");
        texts->addWidget(line);
    }
    row->addLayout(texts, 1);
    panel->column()->addLayout(row);
    return panel;
}
