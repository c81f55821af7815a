/*
 * Builds a column of a head and one tappable card per target, hands it to UiParts::open_sheet()
 * and returns the resulting sheet. The wording of the cards comes from inventory_rules, while the
 * choice leaves through the `chosen` callback. Cards are wired before the sheet exists, so they
 * share a pointer cell that is filled in last.
 */
#include "boost_picker.h"

#include "game_state.h"
#include "inventory_rules.h"
#include "kit_label.h"
#include "kit_layout.h"
#include "ui.h"
#include "ui_parts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
// The ignored width policy and the zero minimum let the layout make the label narrower than its
// text, so a long name cannot push the savings column out of the card. Plain text keeps markup in
// a name from being interpreted.
KitLabel* cut_label(const QString& text, double size, const QColor& colour) {
    KitLabel* label = UI::instance().make_label(text, size, colour);
    label->setTextFormat(Qt::PlainText);
    label->setMinimumWidth(0);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}
} // namespace

BottomSheet* BoostPicker::open(QWidget* host, const QString& kind, const QJsonObject& item,
                               const QJsonArray& targets, std::function<void(int)> chosen) {
    UI& ui = UI::instance();
    const GameState& state = GameState::instance();
    const auto name_of = [](const QString& key) { return GameState::instance().display_name(key); };
    auto* column = new QWidget;
    QVBoxLayout* layout = kit_layout::bare_column(column, 10);
    layout->addWidget(UiParts::sheet_head(inventory_rules::picker_title(kind),
                                          inventory_rules::picker_subtitle(item.value("amount").toObject()),
                                          "item", UI::DEUTERIUM));

    // The tap handlers copy the shared_ptr, not the sheet pointer, so they see the value assigned
    // after the loop. The QPointer inside turns null once the sheet is destroyed.
    auto sheet = std::make_shared<QPointer<BottomSheet>>();
    // The yardstick for card_lit(): a card is lit when it saves at least as much time as this
    // first target.
    const QJsonObject first = targets.first().toObject();
    const QString folder = kind == "research_boost" ? "research/tech_%1.png" : "buildings/bld_%1.png";
    for (const QJsonValue& v : targets) {
        if (!v.isObject()) continue;
        const QJsonObject target = v.toObject();
        KitPanel* card = UiParts::card(UI::DEUTERIUM, inventory_rules::card_lit(target, first));
        card->setObjectName("boost_target");
        card->setProperty("queue_id", target.value("queue_id").toInt());
        auto* row = new QWidget;
        QHBoxLayout* line = kit_layout::bare_row(row, 10);
        line->addWidget(UiParts::icon_box(
            UiParts::game_texture(folder.arg(target.value("item_key").toString())), 52, 44));
        auto* texts = new QVBoxLayout;
        texts->addWidget(cut_label(inventory_rules::card_title(target, name_of), 15, UI::TEXT));
        texts->addWidget(
            cut_label(inventory_rules::card_state(target, kind, state.planet_id()), 12, UI::TEXT_DIM));
        line->addLayout(texts, 1);
        auto* right = new QVBoxLayout;
        KitLabel* saves = ui.make_label(inventory_rules::card_saves(target), 15, UI::OK);
        saves->setAlignment(Qt::AlignRight);
        KitLabel* rest = ui.make_label(inventory_rules::card_rest(target), 11, UI::TEXT_DIM);
        rest->setAlignment(Qt::AlignRight);
        right->addWidget(saves);
        right->addWidget(rest);
        line->addLayout(right);
        card->column()->addWidget(row);
        const int queue_id = target.value("queue_id").toInt();
        // `chosen` runs before the sheet is scheduled for deletion, so the id is stored by the
        // time a caller sees the picker gone. deleteLater() waits for the event loop, because the
        // card whose handler is running belongs to that sheet.
        UiParts::on_tap(card, [sheet, chosen, queue_id] {
            UI::instance().play_sfx("ui_confirm");
            if (chosen) chosen(queue_id);
            if (*sheet) (*sheet)->deleteLater();
        });
        layout->addWidget(card);
    }
    *sheet = UiParts::open_sheet(host, column);
    return *sheet;
}
