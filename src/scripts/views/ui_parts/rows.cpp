// Cost, resource, reward and score rows, and the number texts that mirror server rules.
#include "api.h"
#include "game_state.h"
#include "json_read.h"
#include "kit_label.h"
#include "kit_layout.h"
#include "picture_box.h"
#include "resource_triple.h"
#include "ui.h"
#include "ui_parts.h"
#include "ui_parts_rules.h"

#include <QHBoxLayout>

namespace {
// The key names the amount in a ResourceTriple, the icon for `res_icon` and, in `cost_row`, the
// stock to compare with; the colour is that of the number.
struct Resource {
    const char* key;
    QColor colour;
};

const Resource COST_RESOURCES[] = {
    {"metal", UI::METAL}, {"crystal", UI::CRYSTAL}, {"deuterium", UI::DEUTERIUM}};
// Energy stands here and not in COST_RESOURCES, because `cost_row` compares with `live_stock`,
// which has no branch for it.
const Resource LINE_RESOURCES[] = {
    {"metal", UI::METAL}, {"crystal", UI::CRYSTAL}, {"deuterium", UI::DEUTERIUM}, {"energy", UI::ENERGY}};

// A row that keeps to its own width; the caller's layout places it.
QHBoxLayout* compact_row(QWidget* w, double spacing) {
    w->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    QHBoxLayout* row = kit_layout::bare_row(w, spacing);
    return row;
}

// A resource icon and its amount.
QWidget* amount_chip(const QString& key, double icon_size, double amount, double font_size,
                     const QColor& colour) {
    auto* chip = new QWidget;
    QHBoxLayout* row = compact_row(chip, 4);
    row->addWidget(UiParts::res_icon(key, icon_size));
    row->addWidget(UI::instance().make_label(UI::fmt_number(amount), font_size, colour));
    return chip;
}

// A key other than metal and crystal falls through to deuterium. That fits the keys of
// COST_RESOURCES; a further resource there needs its own branch first, or its cost would be
// compared with the deuterium stock.
double live_stock(const QString& key) {
    const GameState& state = GameState::instance();
    if (key == "metal") return state.live_metal;
    if (key == "crystal") return state.live_crystal;
    return state.live_deuterium;
}
} // namespace

QWidget* UiParts::cost_row(const QJsonObject& cost, bool check_affordable) {
    const ResourceTriple amounts = ResourceTriple::read(cost);
    auto* w = new QWidget;
    QHBoxLayout* row = compact_row(w, 7);
    bool any = false;
    for (const Resource& r : COST_RESOURCES) {
        const double amount = amounts.amount(r.key);
        if (amount <= 0) continue;
        any = true;
        // Strictly less: with 500 in stock a cost of 500 keeps its colour and one of 501 turns
        // `DANGER`. The stock is read while the row is built, so a row that stays on screen must
        // be rebuilt to follow it.
        const bool short_of = check_affordable && live_stock(r.key) < amount;
        row->addWidget(amount_chip(r.key, 13, amount, 11, short_of ? UI::DANGER : r.colour));
    }
    if (!any) row->addWidget(UI::instance().make_label("kostenlos", 13, UI::TEXT_DIM));
    return w;
}

QWidget* UiParts::res_line(const QString& title, const QJsonObject& values, double font_size) {
    const ResourceTriple amounts = ResourceTriple::read(values);
    auto* w = new QWidget;
    QHBoxLayout* row = compact_row(w, 8);
    if (!title.isEmpty()) row->addWidget(UI::instance().make_label(title, font_size, UI::TEXT_DIM));
    bool any = false;
    for (const Resource& r : LINE_RESOURCES) {
        const double value = amounts.amount(r.key);
        // Zero and negative values are dropped alike: an energy of -20 gives no chip, and without
        // another value the line ends in "keine".
        if (value <= 0) continue;
        any = true;
        row->addWidget(amount_chip(r.key, font_size + 4, value, font_size, r.colour));
    }
    if (!any) row->addWidget(UI::instance().make_label("keine", font_size, UI::TEXT_DIM));
    return w;
}

QWidget* UiParts::reward_line(const QJsonObject& bundle) {
    using ui_parts_rules::RewardPart;
    auto* w = new QWidget;
    QHBoxLayout* row = compact_row(w, 7);
    const auto name = [](const QString& key) { return GameState::instance().display_name(key); };
    // The rules decide which parts appear, in which order and with what text, using `name` to turn
    // keys into display names; the switch below picks the colour.
    for (const RewardPart& part : ui_parts_rules::reward_line_parts(bundle, name)) {
        switch (part.kind) {
        case RewardPart::Resources:
            // This part takes its amounts from the whole bundle again, not from `part.text`. A
            // reward is not paid for, so stock is not checked. `cost_row` would write "kostenlos"
            // for a bundle without an amount above 0, so the part must stand for at least one.
            row->addWidget(cost_row(bundle, false));
            break;
        case RewardPart::Percent:
            row->addWidget(UI::instance().make_label(part.text, 11, UI::ENERGY));
            break;
        case RewardPart::Ship:
            row->addWidget(UI::instance().make_label(part.text, 11, UI::CRYSTAL));
            break;
        case RewardPart::Hours:
            row->addWidget(UI::instance().make_label(part.text, 11, UI::OK));
            break;
        case RewardPart::Nothing:
            row->addWidget(UI::instance().make_label(part.text, 11, UI::TEXT_DIM));
            break;
        }
    }
    return w;
}

QWidget* UiParts::score_line(const QJsonObject& cost, const QString& suffix) {
    const qint64 points = score_points(cost);
    // Callers must test for null before they put the result into a layout.
    if (points <= 0) return nullptr;
    auto* w = new QWidget;
    QHBoxLayout* row = compact_row(w, 8);
    row->addWidget(UI::instance().make_label("Wertung:", 12, UI::TEXT_DIM));
    QString text = QString("+%1 Punkte").arg(UI::fmt_number(double(points)));
    if (!suffix.isEmpty()) text += " " + suffix;
    row->addWidget(UI::instance().make_label(text, 12, UI::ENERGY));
    return w;
}

QString UiParts::fmt_exact(qint64 value) {
    return ui_parts_rules::fmt_exact(value);
}

QString UiParts::yield_hours_text(double hours, bool short_form) {
    return ui_parts_rules::yield_hours_text(hours, short_form);
}

// The divisor is looked up at each call, so a catalogue that changes takes effect with the next
// one.
qint64 UiParts::score_points(const QJsonObject& cost) {
    return ui_parts_rules::score_points(cost, jnum(Api::instance().gamedata, "score_divisor"));
}

qint64 UiParts::trade_protection(int level) {
    return ui_parts_rules::trade_protection(level);
}
