/*
 * Shows the technology catalogue as cards grouped by tier. The constructor builds a fixed frame
 * with one inner list, and only that list is emptied and refilled later. Control runs from
 * `_reload` through `_load`, which stores the reply in `_tree`, to `_rebuild`, which groups the
 * nodes and makes a `_node_card` for each. `_loading` holds back a second request, and `_drawn`
 * remembers what the list was last built from.
 */
#include "tech_tree_view.h"

#include "api.h"
#include "game_state.h"
#include "json_read.h"
#include "kit_label.h"
#include "kit_panel.h"
#include "reflow_grid.h"
#include "research_rules.h"
#include "ui.h"
#include "ui_parts.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace research_rules;

TechTreeView::TechTreeView(QWidget* parent) : QWidget(parent) {
    UI& ui = UI::instance();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto [scroll, column] = UiParts::scroll_column();
    outer->addWidget(scroll);
    column->layout()->addWidget(UiParts::section("Forschungsbaum"));
    KitLabel* explain = ui.make_label("Die Entwicklungskette der Technologien: Grün umrandet heißt, alle "
                                      "Voraussetzungen sind erfüllt; die Ebene zeigt die Tiefe in der Kette.",
                                      13, UI::TEXT_DIM);
    explain->setWordWrap(true);
    column->layout()->addWidget(explain);
    // One filter only, so the filter row stays hidden.
    _list = new QWidget;
    // The nodes get a layout of their own, so `_clear` can empty it without touching the heading
    // and the explanation above.
    _list_column = new QVBoxLayout(_list);
    _list_column->setContentsMargins(0, 0, 0, 0);
    ui.set_spacing(_list_column, 8);
    column->layout()->addWidget(_list);
    // The stretch takes up spare height, so a short list stays at the top. `layout()` returns a
    // plain QLayout, which has no `addStretch`, hence the cast.
    if (auto* box = qobject_cast<QVBoxLayout*>(column->layout())) box->addStretch(1);
    // With `this` as the receiver, Qt drops the connection when the view is destroyed.
    connect(&GameState::instance(), &GameState::state_updated, this, &TechTreeView::_reload);
    _reload();
}

void TechTreeView::_reload() {
    if (_loading) return;
    // The returned task is not kept: a QCoro coroutine starts at once and runs on after its Task
    // object is gone.
    _load();
}

QCoro::Task<> TechTreeView::_load() {
    _loading = true;
    // Taken before the wait, because the view may be deleted while the request is out. No member
    // may be touched after `co_await` until `self` has been checked, not even `_loading`.
    QPointer<TechTreeView> self(this);
    const QString path = QString("/api/tree?planet_id=%1").arg(GameState::instance().planet_id());
    const RequestResult r = co_await Api::instance().get_json(path);
    if (!self) co_return;
    _loading = false;
    // A failed load leaves an earlier tree on screen; the message appears only when there is no
    // tree to show. `_loading` is already reset, so the next state update can try again.
    if (!r.ok) {
        if (_tree.isEmpty()) _show_message("Der Baum ließ sich nicht laden.");
        co_return;
    }
    _tree = jarr(as_obj(r.data), "tree");
    _rebuild();
}

void TechTreeView::_clear() {
    // `takeAt` hands over only the layout item, so the widget has to be deleted separately and
    // first, while the item can still name it.
    while (QLayoutItem* item = _list_column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

void TechTreeView::_show_message(const QString& text) {
    _clear();
    _list_column->addWidget(UiParts::empty_hint(text));
}

void TechTreeView::_rebuild() {
    const QString print = fingerprint(_filter, _tree);
    if (print == _drawn) return;
    // Recorded before the empty case is handled, so an unchanged empty tree does not rebuild its
    // message on every load.
    _drawn = print;
    const QMap<int, QList<QJsonObject>> tiers = group_by_tier(_tree, _filter);
    if (tiers.isEmpty()) {
        _show_message("Hier ist noch nichts.");
        return;
    }
    _clear();
    // Built from the whole tree, not from the filtered tiers, so a card can also name nodes that
    // the filter leaves out.
    const QMap<QString, QStringList> opens = opens_map(_tree);
    UI& ui = UI::instance();
    // QMap iterates in ascending key order, so lower tiers come first.
    for (auto tier = tiers.cbegin(); tier != tiers.cend(); ++tier) {
        _list_column->addWidget(
            ui.make_label(tier_header(tier.key(), int(tier.value().size())), 14, UI::ACCENT));
        auto* grid = new ReflowGrid(1, tree_columns);
        for (const QJsonObject& node : tier.value())
            grid->add(_node_card(node, opens.value(jtext(node, "key"))));
        _list_column->addWidget(grid);
    }
}

QWidget* TechTreeView::_node_card(const QJsonObject& node, const QStringList& opened_by) {
    UI& ui = UI::instance();
    const bool unlocked = jbool(node, "unlocked");
    const QString kind = jtext(node, "kind");
    // Owning something outranks being unlocked: a node with `have` 2 and `unlocked` false gets the
    // accent border, while its background still follows `unlocked` alone.
    const QColor border = jint(node, "have") > 0 ? UI::ACCENT : unlocked ? UI::OK : UI::BORDER;
    auto* card = new KitPanel(ui.panel_style(unlocked ? UI::BG_PANEL_HIGH : UI::BG_PANEL, border));
    card->setProperty("node_key", jtext(node, "key"));
    QVBoxLayout* col = card->column();
    ui.set_spacing(col, 4);

    auto* head = new QHBoxLayout;
    KitLabel* name = ui.make_label(jtext(node, "name"), 15);
    // Plain text keeps Qt from reading markup-like characters in the server's text as rich text.
    // The other labels filled from node data do the same.
    name->setTextFormat(Qt::PlainText);
    name->setWordWrap(true);
    head->addWidget(name, 1);
    const BadgeTone tone = badge_tone(node);
    KitLabel* badge = ui.make_label(badge_text(node), 12,
                                    tone == BadgeTone::held    ? UI::ACCENT
                                    : tone == BadgeTone::ready ? UI::OK
                                                               : UI::TEXT_DIM);
    badge->setObjectName("badge");
    head->addWidget(badge, 0, Qt::AlignTop);
    col->addLayout(head);
    col->addWidget(ui.make_label(kind_label(kind), 11, UI::TEXT_DIM));
    if (const QString desc = jtext(node, "desc"); !desc.isEmpty()) {
        KitLabel* d = ui.make_label(desc, 12, UI::TEXT_DIM);
        d->setTextFormat(Qt::PlainText);
        d->setWordWrap(true);
        col->addWidget(d);
    }
    if (const QJsonObject cost = jobj(node, "cost"); !cost.isEmpty()) {
        auto* row = new QHBoxLayout;
        row->addWidget(ui.make_label(cost_label(kind), 12, UI::TEXT_DIM));
        row->addWidget(UiParts::cost_row(cost, false), 1);
        col->addLayout(row);
    }
    if (jnum(node, "points") > 0) {
        auto* row = new QHBoxLayout;
        row->addWidget(ui.make_label("Wertung:", 12, UI::TEXT_DIM));
        row->addWidget(ui.make_label(points_text(node), 12, UI::ENERGY), 1);
        col->addLayout(row);
    }
    const QJsonArray needs = jarr(node, "requires");
    if (!needs.isEmpty()) {
        col->addWidget(ui.make_label("Setzt voraus:", 12, UI::TEXT_DIM));
        for (const QJsonValue& r : needs)
            if (r.isObject()) col->addWidget(_requirement_line(r.toObject()));
    }
    // The node's own `unlocks` list wins and holds keys, which are turned into display names. Only
    // when it is empty are the entries of `opened_by` shown, joined as they come. The label colour
    // below tells the two sources apart.
    const QJsonArray unlocks = jarr(node, "unlocks");
    QString opens_text;
    if (!unlocks.isEmpty()) {
        QStringList names;
        for (const QJsonValue& k : unlocks)
            names.append(GameState::instance().display_name(as_text(k)));
        opens_text = "Öffnet: " + names.join(", ");
    } else if (!opened_by.isEmpty()) {
        opens_text = "Öffnet: " + opened_by.join(", ");
    }
    if (!opens_text.isEmpty()) {
        KitLabel* opens = ui.make_label(opens_text, 12, unlocks.isEmpty() ? UI::ACCENT_WARM : UI::OK);
        opens->setObjectName("opens");
        opens->setTextFormat(Qt::PlainText);
        opens->setWordWrap(true);
        col->addWidget(opens);
    }
    return card;
}

QWidget* TechTreeView::_requirement_line(const QJsonObject& r) {
    UI& ui = UI::instance();
    const bool met = jbool(r, "met");
    auto* line = new QWidget;
    line->setObjectName("requirement");
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    // Top alignment keeps the mark beside the first line when the requirement text wraps.
    row->addWidget(ui.make_label(requirement_mark(r), 12, met ? UI::OK : UI::DANGER), 0, Qt::AlignTop);
    KitLabel* text = ui.make_label(requirement_text(r), 12, met ? UI::TEXT : UI::TEXT_DIM);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    row->addWidget(text, 1);
    return line;
}
