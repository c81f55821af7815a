/*
 * Turns one tasks JSON object into a column of cards and sends the claims made on them. The
 * constructor reads the object once and passes its parts to the _add_* methods, which append to
 * the shared _column; what a button needs later is copied into its click handler. The claim
 * coroutines are static and work on QPointers, because the sheet can be deleted while a request is
 * pending. After a successful guide or colony claim the view opens its quests anew, while a daily
 * claim changes its button in place. Decisions that need no widget come from tasks_sheet_rules.
 */
#include "tasks_sheet.h"

#include "api.h"
#include "base_view.h"
#include "flow_layout.h"
#include "game_state.h"
#include "json_read.h"
#include "kit_button.h"
#include "kit_label.h"
#include "kit_openers.h"
#include "kit_panel.h"
#include "tasks_sheet_rules.h"
#include "thin_bar.h"
#include "ui.h"
#include "ui_parts.h"
#include "wall_clock.h"

#include <QBoxLayout>
#include <QGraphicsOpacityEffect>

namespace tsr = tasks_sheet_rules;

namespace {
// Opacity of a daily card whose reward has been collected; as a graphics effect it dims the card
// with everything in it.
constexpr double CLAIMED_ALPHA = 0.55;

// A title that wraps beside its "progress/target" counter.
QHBoxLayout* head_row(const QString& title, double size, const QColor& title_colour, const QString& count,
                      const QColor& count_colour) {
    // The row starts without a parent. The caller must add it to a layout, which then owns it and
    // gives both labels their parent widget.
    auto* row = new QHBoxLayout;
    UI::instance().set_spacing(row, 8);
    KitLabel* name = UiParts::plain_label(title, size, title_colour);
    name->setObjectName("step_title");
    row->addWidget(name, 1);
    KitLabel* counter = UI::instance().make_label(count, 13, count_colour);
    counter->setObjectName("step_count");
    row->addWidget(counter, 0, Qt::AlignRight | Qt::AlignTop);
    return row;
}
} // namespace

// The sections appear on screen in the order of these calls, because each one appends to _column.
// `tasks` is not kept, so showing newer data takes a new sheet.
TasksSheet::TasksSheet(BaseView* view, const QJsonObject& tasks) : _view(view) {
    setObjectName("tasks_sheet");
    UI& ui = UI::instance();
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 0, 0, 0);
    ui.set_spacing(_column, 10);
    KitLabel* title = ui.make_label("Aufgaben", 18, UI::ACCENT);
    title->setObjectName("title");
    _column->addWidget(title);

    if (tasks.value("story").isObject()) _add_story(jobj(tasks, "story"));
    _add_guide(tasks);
    // Entries that are not objects and colonies already finished are left out; each remaining step
    // gets its own section and panel.
    for (const QJsonValue& step : jarr(tasks, "colonies"))
        if (step.isObject() && !jbool(step.toObject(), "finished")) _add_colony(step.toObject());
    _add_dailies(tasks);

    // A reset time that can't be read parses to 0, for which reset_line() returns nothing, so the
    // label is left out. The same happens once the reset time has passed.
    if (const auto line = tsr::reset_line(UI::parse_time(jtext(tasks, "reset_at")), WallClock::now())) {
        KitLabel* reset = UiParts::plain_label(*line, 13, UI::TEXT_DIM);
        reset->setObjectName("reset_line");
        _column->addWidget(reset);
    }
}

// The card is made by a callable in kit_openers(), which may be unset or may return null; no card
// is added in either case.
void TasksSheet::_add_story(const QJsonObject& story) {
    _column->addWidget(UiParts::section("Story · Orbanel"));
    const auto& make_card = kit_openers().story_card;
    if (!make_card) return;
    // The callback captures a copy of the view pointer instead of `this`, so it does not depend on
    // the sheet and does nothing once the view is gone.
    QPointer<BaseView> view = _view;
    if (QWidget* card = make_card(_view, story, [view] {
            if (view) view->_on_story_claimed();
        })) {
        card->setObjectName("story_card");
        _column->addWidget(card);
    }
}

// There are three outcomes: a current step shows its card and, if known, the title of the next
// one; a completed guide shows a closing line; with neither, the sheet has no guide section at
// all. A `guide` object wins over `guide_done`.
void TasksSheet::_add_guide(const QJsonObject& tasks) {
    if (tasks.value("guide").isObject()) {
        const QJsonObject guide = jobj(tasks, "guide");
        _column->addWidget(UiParts::section(
            QString("Leitfaden — Schritt %1 von %2").arg(jint(guide, "of", 1)).arg(jint(guide, "total", 1))));
        _column->addWidget(_guide_card(guide));
        if (tasks.value("next").isObject()) {
            KitLabel* next = UiParts::plain_label(
                QString("Danach: %1").arg(jtext(jobj(tasks, "next"), "title")), 13, UI::TEXT_DIM);
            next->setObjectName("guide_next");
            _column->addWidget(next);
        }
    } else if (jbool(tasks, "guide_done")) {
        _column->addWidget(UiParts::section("Leitfaden"));
        KitLabel* done =
            UiParts::plain_label("Durchgespielt — ab hier führt dich dein eigener Plan.", 14, UI::OK);
        done->setObjectName("guide_done");
        _column->addWidget(done);
    }
}

// The card has two states. While the step is open it shows a progress bar; once `done` is set the
// bar gives way to the claim button and the title and counter turn to the OK colour.
QWidget* TasksSheet::_guide_card(const QJsonObject& guide) {
    UI& ui = UI::instance();
    const bool done = jbool(guide, "done");
    auto* card = new KitPanel(ui.panel_style(UI::BG_PANEL_HIGH));
    card->setObjectName("guide_card");
    QVBoxLayout* col = card->column();
    ui.set_spacing(col, 6);
    col->addLayout(head_row(jtext(guide, "title"), 16, done ? UI::OK : UI::ACCENT, tsr::progress_text(guide),
                            done ? UI::OK : UI::TEXT_DIM));
    if (const QString descr = jtext(guide, "descr"); !descr.isEmpty())
        col->addWidget(UiParts::plain_label(descr, 13, UI::TEXT));
    if (const QString hint = jtext(guide, "hint"); !hint.isEmpty())
        col->addWidget(UiParts::plain_label("→ " + hint, 13, UI::ACCENT_WARM));
    if (!done) col->addWidget(UiParts::progress_bar(tsr::progress_fraction(guide)));
    auto* reward = new QHBoxLayout;
    ui.set_spacing(reward, 8);
    reward->addWidget(ui.make_label("Belohnung", 13, UI::ACCENT_WARM));
    reward->addWidget(UiParts::reward_line(jobj(guide, "reward")), 1);
    col->addLayout(reward);
    if (done) {
        KitButton* claim = _claim_button("Abschließen");
        // `guide` is a reference that is valid only while the sheet is being built, so the handler
        // gets its own copies of the kind and title it needs at click time.
        const QString kind = jtext(guide, "reward_kind", "resource_pack");
        const QString title = jtext(guide, "title", "Schritt");
        // The button is also the context object of the connection, so the handler is dropped
        // together with it.
        connect(claim, &QAbstractButton::clicked, claim,
                [view = _view, claim, kind, title] { _claim_guide(view, claim, kind, title); });
        col->addWidget(claim);
    }
    return card;
}

// Works like the guide card, with a progress bar until `done` and a claim button after that. The
// claim names the planet, so the steps of several colonies can be collected independently.
void TasksSheet::_add_colony(const QJsonObject& step) {
    UI& ui = UI::instance();
    _column->addWidget(UiParts::section(QString("%1 — Schritt %2 von %3")
                                            .arg(jtext(step, "planet_name", "Kolonie"))
                                            .arg(jint(step, "of", 1))
                                            .arg(jint(step, "total", 1))));
    auto* panel = new KitPanel(ui.panel_style(UI::BG_PANEL_HIGH));
    panel->setObjectName("colony_step");
    QVBoxLayout* col = panel->column();
    ui.set_spacing(col, 6);
    KitLabel* title = UiParts::plain_label(jtext(step, "title"), 15, UI::TEXT);
    title->setObjectName("step_title");
    col->addWidget(title);
    if (const QString descr = jtext(step, "descr"); !descr.isEmpty())
        col->addWidget(UiParts::plain_label(descr, 13, UI::TEXT_DIM));
    if (jbool(step, "done")) {
        KitButton* claim = _claim_button("Belohnung abholen");
        const int planet_id = int(jint(step, "planet_id"));
        connect(claim, &QAbstractButton::clicked, claim,
                [view = _view, claim, planet_id] { _claim_colony(view, claim, planet_id); });
        col->addWidget(claim);
    } else {
        col->addWidget(UiParts::progress_bar(tsr::progress_fraction(step)));
    }
    _column->addWidget(panel);
}

// With no dailies the section still has its heading and says so in one line; the early return also
// skips the footnote about daily points.
void TasksSheet::_add_dailies(const QJsonObject& tasks) {
    _column->addWidget(UiParts::section("Heute"));
    const QJsonArray dailies = jarr(tasks, "dailies");
    if (dailies.isEmpty()) {
        KitLabel* empty = UiParts::plain_label("Für heute liegt nichts an.", 14, UI::TEXT_DIM);
        empty->setObjectName("dailies_empty");
        _column->addWidget(empty);
        return;
    }
    for (const QJsonValue& daily : dailies)
        if (daily.isObject()) _column->addWidget(_daily_card(daily.toObject()));
    _column->addWidget(UiParts::plain_label(
        "Erledigte Aufträge zählen zu den Tagespunkten in der Einsatzkarte.", 12, UI::TEXT_DIM));
}

// A daily is in one of three states: open (progress bar, and "Los" if its kind leads somewhere),
// ready (done but not claimed: brighter panel and claim button) or claimed (dimmed, marked
// "Abgeholt").
QWidget* TasksSheet::_daily_card(const QJsonObject& daily) {
    UI& ui = UI::instance();
    const bool done = jbool(daily, "done");
    const bool claimed = jbool(daily, "claimed");
    const bool ready = done && !claimed;
    auto* card = new KitPanel(ui.panel_style(ready ? UI::BG_PANEL_HIGH : UI::BG_PANEL));
    card->setObjectName("daily_card");
    if (claimed) {
        // setGraphicsEffect() makes the card the owner of the effect, so nothing else has to
        // delete it.
        auto* fade = new QGraphicsOpacityEffect(card);
        fade->setOpacity(CLAIMED_ALPHA);
        card->setGraphicsEffect(fade);
    }
    QVBoxLayout* col = card->column();
    ui.set_spacing(col, 6);
    QHBoxLayout* head = head_row(jtext(daily, "title", "Auftrag"), 15, ready ? UI::OK : UI::TEXT,
                                 tsr::progress_text(daily), done ? UI::OK : UI::TEXT_DIM);
    if (!done && !claimed)
        if (QWidget* go = _go_button(jtext(daily, "kind"))) head->addWidget(go, 0, Qt::AlignTop);
    col->addLayout(head);
    if (const QString descr = jtext(daily, "descr"); !descr.isEmpty())
        col->addWidget(UiParts::plain_label(descr, 13, UI::TEXT_DIM));
    if (!done) col->addWidget(UiParts::progress_bar(tsr::progress_fraction(daily)));

    auto* reward = new QWidget;
    reward->setObjectName("daily_reward");
    auto* flow = new FlowLayout(reward, 8, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    // Used twice: as the label here and in the message shown after the claim.
    const QString name = jtext(daily, "reward_name", "Belohnung");
    flow->addWidget(ui.make_label(name, 13, UI::ACCENT_WARM));
    flow->addWidget(UiParts::reward_line(jobj(daily, "reward")));
    // Yield hours and points are optional extras. Points of 5 add "+5 Tagespunkte", points of 0
    // add no label.
    if (const QString hours = UiParts::yield_hours_text(jnum(daily, "reward_hours")); !hours.isEmpty())
        flow->addWidget(ui.make_label(hours, 12, UI::TEXT_DIM));
    if (const qint64 points = jint(daily, "points"); points > 0)
        flow->addWidget(ui.make_label(QString("+%1 Tagespunkte").arg(points), 12, UI::ENERGY));
    col->addWidget(reward);

    if (claimed) {
        KitLabel* taken = ui.make_label("Abgeholt", 13, UI::TEXT_DIM);
        taken->setObjectName("claimed");
        col->addWidget(taken);
    } else if (done) {
        KitButton* claim = _claim_button("Belohnung abholen");
        const int id = int(jint(daily, "id"));
        const QString kind = jtext(daily, "reward_kind", "resource_pack");
        connect(claim, &QAbstractButton::clicked, claim,
                [view = _view, claim, id, kind, name] { _claim_daily(view, claim, id, kind, name); });
        col->addWidget(claim);
    }
    return card;
}

// Returns null for a kind that leads nowhere, so the caller must check before adding it.
QWidget* TasksSheet::_go_button(const QString& kind) {
    const tsr::Destination destination = tsr::quest_destination(kind);
    if (destination == tsr::Destination::none) return nullptr;
    UI& ui = UI::instance();
    KitButton* go = ui.make_button("Los", UI::ACCENT);
    go->setObjectName("go_button");
    ui.set_font_size(go, 13);
    ui.set_fixed_size(go, 56, 36);
    QPointer<BaseView> view = _view;
    connect(go, &QAbstractButton::clicked, this, [this, view, destination] {
        if (!view) return;
        // The sheet is closed before the destination opens, so that close_sheet() acts on this one
        // and not on whatever comes next. It is left alone if the view's current sheet does not
        // contain this widget.
        if (view->sheet() && view->sheet()->isAncestorOf(this)) view->close_sheet();
        const KitOpeners& kit = kit_openers();
        if (destination == tsr::Destination::trade) {
            if (kit.open_trade) kit.open_trade(view);
        } else if (destination == tsr::Destination::alliance) {
            if (kit.open_alliance) kit.open_alliance(view);
        } else {
            // Research, shipyard and galaxy end up here. `none` was turned away before the button
            // was made, so the tab name is not empty.
            emit view->request_tab(tsr::destination_tab(destination));
        }
    });
    return go;
}

// Shared by guide, colony and daily cards; the caller connects the click and places the button.
KitButton* TasksSheet::_claim_button(const QString& text) {
    UI& ui = UI::instance();
    KitButton* b = ui.make_button(text, UI::OK, "ui_confirm");
    b->setObjectName("claim_button");
    ui.set_min_height(b, 44);
    return b;
}

// The parameters are taken by value because the coroutine outlives the click that started it:
// copies live in its frame across the co_await, while references would dangle.
QCoro::Task<> TasksSheet::_claim_guide(QPointer<BaseView> view, QPointer<KitButton> button, QString kind,
                                       QString title) {
    // Disabled until the reply is in, so a second click can't send the same claim again. Only a
    // failed claim enables it again.
    button->setEnabled(false);
    GameState::instance().expect_inventory_grant();
    const RequestResult r = co_await Api::instance().guide_claim();
    // The button, the view and the game state may all have been destroyed during the wait, so each
    // is checked again before it is used.
    if (!button || !GameState::exists()) co_return;
    if (!r.ok) {
        emit GameState::instance().notice(r.error, UI::DANGER);
        button->setEnabled(true);
        co_return;
    }
    if (!view) co_return;
    UiParts::reward_fly(view, kind, QString("%1 geschafft!").arg(title));
    view->_refresh_quest_chip();
    // Comes last, since opening the quests anew puts a fresh sheet with the next step in place of
    // the one holding this button.
    view->_open_quests();
}

// Follows the guide claim, but checks the button separately: a failure is reported even when the
// button no longer exists.
QCoro::Task<> TasksSheet::_claim_colony(QPointer<BaseView> view, QPointer<KitButton> button, int planet_id) {
    button->setEnabled(false);
    GameState::instance().expect_inventory_grant();
    const RequestResult r = co_await Api::instance().colony_claim(planet_id);
    if (!GameState::exists()) co_return;
    if (!r.ok) {
        emit GameState::instance().notice(r.error, UI::DANGER);
        if (button) button->setEnabled(true);
        co_return;
    }
    if (!view) co_return;
    UiParts::reward_fly(view, "resource_pack", "Kolonie-Schritt geschafft!");
    GameState::instance().refresh();
    view->_open_quests();
}

// Does not open the quests anew. On success the button stays disabled with a new text, which marks
// the reward as collected until the sheet is next built.
QCoro::Task<> TasksSheet::_claim_daily(QPointer<BaseView> view, QPointer<KitButton> button, int daily_id,
                                       QString kind, QString name) {
    button->setEnabled(false);
    GameState::instance().expect_inventory_grant();
    const RequestResult r = co_await Api::instance().daily_claim(daily_id);
    if (!button || !GameState::exists()) co_return;
    if (!r.ok) {
        emit GameState::instance().notice(r.error, UI::DANGER);
        button->setEnabled(true);
        co_return;
    }
    // Set before the view check, because the button only needs itself to be alive.
    button->setText("Im Inventar");
    if (!view) co_return;
    UiParts::reward_fly(view, kind, QString("%1 erhalten!").arg(name));
    view->_refresh_quest_chip();
}
