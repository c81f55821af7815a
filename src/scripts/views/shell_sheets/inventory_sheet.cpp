/*
 * Loads the inventory, lists it as rows and redeems items from them, in coroutines that wait on
 * the server. open() fills a loose column through fill() and only then wraps it in a sheet. A
 * row's button starts redeem(), which asks pick_boost_target() for a job if needed, sends the
 * request, shows the reward and refills the same column. Widgets can vanish during any wait, so
 * they are held in QPointers and tested before further use.
 */
#include "inventory_sheet.h"

#include "api.h"
#include "boost_picker.h"
#include "frame_timer.h"
#include "game_state.h"
#include "kit_button.h"
#include "kit_label.h"
#include "kit_layout.h"
#include "reward_popup.h"
#include "ui.h"
#include "ui_parts.h"
#include "view_contract.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace inventory_rules;

namespace {
const QString HEAD_PICTURE = "items/item_resource_pack.png";
const QString LOADING = "Lade …";

KitLabel* dim_line(const QString& text) {
    KitLabel* label = UI::instance().make_label(text, 12, UI::TEXT_DIM);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// Frees every child of the column after its head row and hint.
void clear_list(QWidget* box) {
    // The head row and the hint hold indices 0 and 1. Taking index 2 moves the next entry into its
    // place, so the index never advances. takeAt() hands over the layout item, which is deleted
    // here, while its widget goes through deleteLater() so that a row is not destroyed in the
    // middle of its own event.
    QLayout* layout = box->layout();
    while (layout->count() > 2) {
        QLayoutItem* item = layout->takeAt(2);
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
}
} // namespace

QCoro::Task<> InventorySheet::open(QPointer<GameHost> host) {
    if (!host) co_return;
    if (QWidget* held = host->account_sheet()) {
        // The slot is emptied first, so that it does not point to a sheet already due for deletion
        // while the new one loads.
        host->set_account_sheet(nullptr);
        held->deleteLater();
    }
    UI& ui = UI::instance();
    // Has no parent until open_sheet() takes it, so this coroutine has to free it if it ends
    // early.
    QPointer<QWidget> box = new QWidget;
    box->setObjectName("inventory_sheet");
    QVBoxLayout* column = kit_layout::bare_column(box, 10);
    auto* head = new QWidget;
    QHBoxLayout* head_row = kit_layout::bare_row(head, 10);
    head_row->addWidget(UiParts::icon_box(UiParts::game_texture(HEAD_PICTURE), 44, 36));
    head_row->addWidget(ui.make_label("Inventar", 18, UI::ACCENT), 1);
    column->addWidget(head);
    QPointer<KitLabel> hint = ui.make_label(LOADING, 13, UI::TEXT_DIM);
    hint->setObjectName("inventory_hint");
    hint->setTextFormat(Qt::PlainText);
    hint->setWordWrap(true);
    column->addWidget(hint);

    co_await fill(box, hint, host);
    if (!host || !box) {
        // With the host gone the loose column may still exist and nobody else owns it. If it is
        // the column that went, the pointer is null and delete does nothing.
        delete box.data();
        co_return;
    }
    BottomSheet* sheet = UiParts::open_sheet(host, box);
    host->set_account_sheet(sheet);
}

// Expects a column holding just the head and the hint, because rows are appended at the end. A
// failed request or an empty inventory leaves its text in the hint; otherwise the hint is hidden
// and rows follow.
QCoro::Task<> InventorySheet::fill(QPointer<QWidget> box, QPointer<KitLabel> hint, QPointer<GameHost> host) {
    const RequestResult reply = co_await Api::instance().inventory();
    if (!box || !hint) co_return;
    if (!reply.ok) {
        hint->setText(reply.error);
        hint->show();
        co_return;
    }
    const QList<QJsonObject> items = unredeemed(reply.data);
    if (items.isEmpty()) {
        hint->setText("Keine einlösbaren Gegenstände");
        hint->show();
        co_return;
    }
    hint->hide();
    const GameState& state = GameState::instance();
    // Worked out once per load, so all rows are judged by the same stocks and caps.
    const bool full = storage_full(state.live_metal, state.live_crystal, state.live_deuterium,
                                   state.planet.value("storage").toObject());
    auto* column = static_cast<QVBoxLayout*>(box->layout());
    for (const Section& s : sections(group_items(items))) {
        if (!s.title.isEmpty()) column->addWidget(UiParts::section(s.title));
        for (const ItemGroup& g : s.groups)
            column->addWidget(row(g, full, box, hint, host));
    }
    UiParts::sheet_remeasure(box);
}

QWidget* InventorySheet::row(const ItemGroup& group, bool storage_full, QPointer<QWidget> box,
                             QPointer<KitLabel> hint, QPointer<GameHost> host) {
    UI& ui = UI::instance();
    // The first item stands for the whole group, and a tap redeems only that one: a row marked ×3
    // sends one id, and the reload then groups what is left.
    const QJsonObject& item = group.first;
    const QString kind = item.value("kind").toString();
    const QJsonObject amount = item.value("amount").toObject();
    StyleBox style = ui.panel_style(UI::BG, UI::BORDER);
    style.set_corner_radius_all(10);
    style.set_content_margin_all(10);
    auto* panel = new KitPanel(style);
    panel->setObjectName("inventory_row");
    auto* line = new QWidget;
    QHBoxLayout* layout = kit_layout::bare_row(line, 10);
    layout->addWidget(
        UiParts::icon_box(UiParts::item_picture(kind), 56, 52), 0,
        Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(ui.to_points(3));
    KitLabel* title = ui.make_label(row_title(item, group.count), 15, UI::TEXT);
    title->setObjectName("inventory_row_title");
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    texts->addWidget(title);
    if (uses_resource_row(kind)) {
        texts->addWidget(UiParts::cost_row(amount, false), 0, Qt::AlignLeft);
    } else {
        const auto name_of = [](const QString& key) { return GameState::instance().display_name(key); };
        for (const QString& detail : detail_lines(kind, amount, name_of))
            texts->addWidget(dim_line(detail));
    }
    const QString note = item.value("note").toString();
    if (!note.isEmpty()) texts->addWidget(dim_line(note));
    layout->addLayout(texts, 1);

    // Full stores block only the refill; a resource pack keeps its button enabled.
    const bool refill_blocked = kind == "storage_refill" && storage_full;
    KitButton* button =
        ui.make_button(refill_blocked ? "Lager voll" : "Einlösen", UI::DEUTERIUM, "ui_confirm");
    button->setObjectName("inventory_redeem");
    ui.set_min_size(button, 100, 44);
    button->setEnabled(!refill_blocked);
    QPointer<KitButton> guarded(button);
    // With the button as context the connection ends when it is destroyed. The captures are
    // copies, since redeem() runs on after the click handler has returned; its task starts at
    // once, and dropping the returned object does not cancel it.
    QObject::connect(button, &KitButton::clicked, button,
                     [guarded, item, box, hint, host] { redeem(guarded, item, box, hint, host); });
    layout->addWidget(button, 0, Qt::AlignVCenter);
    panel->column()->addWidget(line);
    return panel;
}

QCoro::Task<> InventorySheet::redeem(QPointer<KitButton> button, QJsonObject item, QPointer<QWidget> box,
                                     QPointer<KitLabel> hint, QPointer<GameHost> host) {
    if (!button) co_return;
    // Disabled before the first wait, so a second tap cannot send the same item again. A stopped
    // boost and a failed request enable it again; after a success it stays disabled, as the reload
    // replaces the row.
    button->setEnabled(false);
    const QString kind = item.value("kind").toString();
    const int item_id = item.value("id").toInt();
    // Stays 0 for items that are no boost, and for a boost that goes ahead without a particular
    // job.
    int queue_id = 0;
    if (is_boost(kind)) {
        const BoostDecision decision = co_await pick_boost_target(host, item_id, kind, item);
        if (!button) co_return;
        if (decision.step != BoostDecision::go) {
            button->setEnabled(true);
            co_return;
        }
        queue_id = decision.queue_id;
    }
    const RequestResult result =
        co_await Api::instance().inventory_redeem(item_id, GameState::instance().planet_id(), queue_id);
    if (!button) co_return;
    if (!result.ok) {
        emit GameState::instance().notice(result.error, UI::DANGER);
        button->setEnabled(true);
        co_return;
    }
    QString name = item.value("name").toString();
    if (name.isEmpty()) name = "Paket";
    // Shown before the refresh, so the reward does not wait for another request and the button
    // passed along still exists; clear_list() removes it later.
    RewardPopup::show(button, name, kind, result.data.toObject());
    // Comes before the refill because fill() reads stocks and storage caps from GameState to
    // decide whether a refill button is blocked.
    co_await GameState::instance().refresh();
    if (!box || !hint) co_return;
    clear_list(box);
    hint->setText(LOADING);
    hint->show();
    co_await fill(box, hint, host);
}

QCoro::Task<BoostDecision> InventorySheet::pick_boost_target(QPointer<GameHost> host, int item_id,
                                                             QString kind, QJsonObject item) {
    const RequestResult reply = co_await Api::instance().inventory_boost_targets(item_id);
    // A default BoostDecision is a stop without a toast, so redeem() ends quietly.
    if (!host) co_return BoostDecision{};
    BoostDecision decision = decide_boost(reply, kind);
    if (decision.step == BoostDecision::stop && !decision.toast.isEmpty())
        emit GameState::instance().notice(decision.toast, decision.tone);
    if (decision.step != BoostDecision::pick) co_return decision;

    // Shared with the tap callback, which lives in the picker's cards and must not refer to a
    // local variable of this coroutine. It stays 0 unless a card is tapped.
    auto chosen = std::make_shared<int>(0);
    QPointer<BottomSheet> picker =
        BoostPicker::open(host, kind, item, decision.targets, [chosen](int queue_id) { *chosen = queue_id; });
    // Whichever way the picker closes: a card, its close button, a tap beside it, the back key.
    while (picker && !picker->isHidden())
        co_await next_frame();
    // The host is tested again because it can disappear while the loop waits; a recorded choice is
    // then dropped.
    co_return after_pick(!host.isNull(), *chosen);
}
