/*
 * Builds the research console from the shared game state and sends its orders to the server. A
 * state update empties and refills the hint column and the tile grid, then compares the open
 * sheet's stored stamp with a fresh one and reopens the sheet if they differ. Tiles and sheets are
 * snapshots: apart from the countdown text nothing in them is updated in place, so a change shows
 * by building them anew. The openers close the current sheet before they show the next, so one
 * sheet is tracked at a time. The order coroutines check a QPointer to the view after a wait,
 * before they touch its members.
 */
#include "research_view.h"

#include "api.h"
#include "bottom_sheet.h"
#include "catalogue_entry.h"
#include "console_orders.h"
#include "frame_timer.h"
#include "game_state.h"
#include "json_read.h"
#include "kit_button.h"
#include "kit_label.h"
#include "kit_layout.h"
#include "kit_panel.h"
#include "queue_item.h"
#include "reflow_grid.h"
#include "tech_tree_view.h"
#include "ui.h"
#include "ui_parts.h"
#include "unit_definition.h"
#include "user_args.h"
#include "wall_clock.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace research_rules;

namespace {
const QColor RUNNING_BORDER(0x99, 0x6b, 0x2b);
const QColor READY_BORDER(0x2e, 0x82, 0x99);
// Badge digits of a research still at level 0; from level 1 on the accent colour is used.
const QColor UNSET_LEVEL(0x4a, 0x56, 0x74);

QString research_picture(const QString& key) {
    return "research/tech_" + key + ".png";
}
} // namespace

// The order matters: `_set_pane` calls the stored segment function, toggles both panes and refills
// the hint column and the grid, so it can run once these exist. The options come last because they
// may replace the starting pane.
ResearchView::ResearchView(QWidget* parent) : UnitConsoleView(parent) {
    UI& ui = UI::instance();
    QVBoxLayout* outer = kit_layout::bare_column(this, 8);
    // Callbacks handed to kit widgets hold this guarded pointer instead of `this`; it turns null
    // with the view, and a late call then does nothing.
    QPointer<ResearchView> self(this);
    UiParts::Segment segment = UiParts::segment({"Forschung", "Technik"}, [self](int index) {
        if (self) self->_set_pane(index);
    });
    _select_segment = segment.select;
    outer->addWidget(segment.root);

    auto [scroll, column] = UiParts::scroll_column();
    _research_pane = scroll;
    _hints = new QWidget;
    _hint_column = new QVBoxLayout(_hints);
    _hint_column->setContentsMargins(0, 0, 0, 0);
    ui.set_spacing(_hint_column, 6);
    column->layout()->addWidget(_hints);
    _grid = new ReflowGrid(2, grid_columns);
    column->layout()->addWidget(_grid);
    // The trailing stretch takes the spare height, which keeps the hints and tiles at the top.
    if (auto* box = qobject_cast<QVBoxLayout*>(column->layout())) box->addStretch(1);
    outer->addWidget(_research_pane, 1);

    _tree_pane = new QWidget;
    auto* tree_column = new QVBoxLayout(_tree_pane);
    tree_column->setContentsMargins(0, 0, 0, 0);
    _tree = new TechTreeView;
    tree_column->addWidget(_tree);
    _tree_pane->hide();
    outer->addWidget(_tree_pane, 1);

    // This does not depend on the visible pane: the tiles are refilled while the tree is showing,
    // too.
    connect(&GameState::instance(), &GameState::state_updated, this, &ResearchView::_rebuild);
    _set_pane(0);
    _handle_options();
}

ResearchView::~ResearchView() {
    // The QPointer yields null for a sheet that is already gone, and deleting null does nothing.
    // `_close_sheet` clears it before its deferred deletion, so the same sheet is not deleted here
    // a second time.
    delete _sheet.data();
}

void ResearchView::_handle_options() {
    if (UserArgs::has("--technik")) _set_pane(1);
    if (const auto key = UserArgs::first_value("--forschung=")) {
        // The definition is looked up when the timer fires, not now. The key is copied into the
        // lambda because the optional ends with this function.
        FrameTimer::single_shot(
            2.0, this, [this, k = *key] { _open_sheet(GameState::instance().definition("researches", k)); });
    }
}

void ResearchView::_set_pane(int pane) {
    _pane = pane;
    _select_segment(pane);
    _research_pane->setVisible(pane == 0);
    _tree_pane->setVisible(pane == 1);
    if (pane == 0) _rebuild();
}

// Gathers what the rule functions need from one reading of the state, so that level, jobs and
// queue room of a tile or sheet agree with each other.
ResearchFacts ResearchView::facts(const QJsonObject& definition) {
    GameState& gs = GameState::instance();
    const QString key = UnitDefinition::read(definition).key;
    ResearchFacts f;
    f.level = gs.research_level(key);
    f.max_level = int(CatalogueEntry::read(definition).max_level);
    const QList<QJsonObject> queue = gs.active_queue("research");
    // The slots are shared by all researches, so this counts the whole queue, while `jobs` takes
    // the entries of this key. With one job each for two researches, `queue_count` is 2 and `jobs`
    // has one entry.
    f.queue_count = int(queue.size());
    f.queue_slots = gs.queue_slots();
    for (const QJsonObject& o : queue) {
        const QueueItem q = QueueItem::read(o);
        if (q.item_key == key) f.jobs.append({q.id, int(q.target_level), q.started_at, q.finish_at});
    }
    return f;
}

// Reads the state anew on each call; a caller that works out several levels fetches it once and
// reuses it, as the level list does.
Infrastructure ResearchView::infrastructure() {
    GameState& gs = GameState::instance();
    Infrastructure in;
    in.universe = universe_speed(Api::instance().gamedata);
    in.lab = gs.building_level("research_lab");
    in.university = gs.building_level("university");
    in.fast = gs.speed_factor("fast_research");
    return in;
}

void ResearchView::_rebuild() {
    // `takeAt` hands over the layout item, which does not own its widget, so both have to be
    // deleted.
    while (QLayoutItem* item = _hint_column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Emptied before the laboratory check, so that no tile of an earlier state remains beside the
    // hint when the laboratory is missing.
    _grid->clear();
    GameState& gs = GameState::instance();
    if (gs.building_level("research_lab") <= 0) {
        _hint_column->addWidget(UiParts::empty_hint(
            "Ohne Forschungslabor lässt sich nichts erforschen.\nBau es auf der Basis-Seite."));
        return;
    }
    // Researches with unmet requirements get no tile and are counted for the note instead.
    int hidden = 0;
    for (const QJsonValue& v : jarr(Api::instance().gamedata, "researches")) {
        const QJsonObject d = v.toObject();
        if (gs.missing_requirements(d.value("requires")).isEmpty())
            _grid->add(_tile(d));
        else
            ++hidden;
    }
    if (hidden > 0) _hint_column->addWidget(UiParts::plain_label(hidden_note(hidden), 13, UI::TEXT_DIM));
    _follow_state();
}

// Builds one tile for the state of this moment. Its lower part is one of three: the countdown
// while a job exists, the maximum note, or the price of the next level.
QWidget* ResearchView::_tile(const QJsonObject& definition) {
    UI& ui = UI::instance();
    GameState& gs = GameState::instance();
    const UnitDefinition def = UnitDefinition::read(definition);
    const CatalogueEntry entry = CatalogueEntry::read(definition);
    const ResearchFacts f = facts(definition);
    const QJsonObject cost = GameState::level_cost(entry.base, entry.factor, next_level(f));
    const bool is_running = running(f);
    const bool is_maxed = maxed(f);
    // Requirements are not tested here because `_rebuild` makes tiles just for researches that
    // meet them. The flag steers the border colour alone; ordering happens in the sheet.
    const bool buildable = !is_maxed && !is_running && !queue_full(f) && gs.can_afford(cost);
    const QColor border = is_running ? RUNNING_BORDER : buildable ? READY_BORDER : UI::BORDER;
    StyleBox style = ui.panel_style(UI::BG_PANEL, border);
    style.set_corner_radius_all(12);
    auto* tile = new KitPanel(style);
    tile->setProperty("research_key", def.key);
    QVBoxLayout* col = tile->column();
    ui.set_spacing(col, 6);

    auto* head = new QHBoxLayout;
    QWidget* icon = UiParts::icon_box(UiParts::game_texture(research_picture(def.key)), 56, 46);
    KitLabel* badge = ui.make_label(QString::number(f.level), 11, f.level > 0 ? UI::ACCENT : UNSET_LEVEL);
    // The badge is a child of the icon and stands in no layout, so it lies over the picture's top
    // left corner and is deleted with it.
    badge->setParent(icon);
    badge->setObjectName("level_badge");
    badge->setAlignment(Qt::AlignCenter);
    badge->setAutoFillBackground(false);
    badge->setStyleSheet(QString("background:%1;border:1px solid %2;border-radius:6px;padding:0 4px;")
                             .arg((f.level > 0 ? UI::BG_PANEL_HIGH : UI::BG).name(),
                                  (f.level > 0 ? READY_BORDER : UI::BORDER).name()));
    badge->move(0, 0);
    head->addWidget(icon);
    head->addWidget(UiParts::plain_label(def.name.isEmpty() ? def.key : def.name, 14, UI::TEXT), 1);
    col->addLayout(head);
    col->addWidget(UiParts::plain_label(shorten(entry.desc), 12, UI::TEXT_DIM));

    if (is_running) {
        KitLabel* countdown = ui.make_label({}, 13, UI::ENERGY);
        countdown->setObjectName("countdown");
        col->addWidget(countdown);
        auto* timer = new FrameTimer(countdown);
        const ResearchJob job = running_job(f);
        // The label is the receiver, so the connection ends when a rebuild deletes the tile. The
        // job is a copy: a changed finish time arrives with the next tile.
        connect(timer, &FrameTimer::timeout, countdown,
                [countdown, job] { countdown->setText(countdown_text(job, WallClock::now())); });
        timer->start(0.25);
    } else if (is_maxed) {
        col->addWidget(ui.make_label("Höchststufe erreicht", 13, UI::OK));
    } else {
        col->addWidget(UiParts::cost_row(cost));
    }
    QPointer<ResearchView> self(this);
    UiParts::on_tap(tile, [self, definition] {
        if (self) self->_open_sheet(definition);
    });
    UiParts::coach_anchor(tile, "tech:" + def.key);
    return tile;
}

// Callers run `_close_sheet` first. Otherwise the pointer to the open sheet would be overwritten,
// and the destructor could no longer delete that sheet.
void ResearchView::_show_sheet(QWidget* content) {
    _sheet = UiParts::open_sheet(this, content);
}

// The sheet may hold the button whose press got here: it goes once the press is over.
void ResearchView::_close_sheet() {
    if (!_sheet) return;
    _sheet->hide();
    _sheet->deleteLater();
    // Cleared at once, so that `_follow_state` and the destructor see no sheet while the old one
    // still waits for its deletion.
    _sheet = nullptr;
}

// Builds the sheet from a fresh reading of the state. `_follow_state` passes `_sheet_def` itself
// as the argument, so `_close_sheet` must leave that field alone: `definition` would be empty
// before it is read.
void ResearchView::_open_sheet(const QJsonObject& definition) {
    _close_sheet();
    UI& ui = UI::instance();
    GameState& gs = GameState::instance();
    const UnitDefinition def = UnitDefinition::read(definition);
    const CatalogueEntry entry = CatalogueEntry::read(definition);
    const ResearchFacts f = facts(definition);
    const int next = next_level(f);
    const QJsonObject cost = GameState::level_cost(entry.base, entry.factor, next);
    const QStringList missing = gs.missing_requirements(entry.requirements);
    const bool is_running = running(f);

    auto* content = new QWidget;
    content->setObjectName("research_sheet");
    QVBoxLayout* col = kit_layout::bare_column(content, 8);
    auto* head = new QHBoxLayout;
    head->addWidget(UiParts::icon_box(UiParts::game_texture(research_picture(def.key)), 128, 110));
    auto* titles = new QVBoxLayout;
    titles->addWidget(UiParts::plain_label(def.name, 18, UI::ACCENT));
    titles->addWidget(ui.make_label(QString("Stufe %1").arg(f.level), 13, UI::TEXT_DIM));
    titles->addStretch(1);
    head->addLayout(titles, 1);
    col->addLayout(head);
    col->addWidget(UiParts::plain_label(entry.desc, 13, UI::TEXT_DIM));
    if (!missing.isEmpty())
        col->addWidget(UiParts::plain_label("Benötigt: " + missing.join(", "), 13, UI::WARN));

    QPointer<ResearchView> self(this);
    if (is_running) {
        // The status line and the cancel button both refer to the latest job of this research.
        // With two of its levels in the queue, the button withdraws the later one.
        const ResearchJob job = running_job(f);
        const double now = WallClock::now();
        // A job whose start lies ahead has no meaningful remaining research time yet, so the line
        // says that it waits.
        const QString line =
            now < job.started_at
                ? QString("Wartet auf einen freien Forschungsplatz")
                : QString("Forschung läuft — noch %1").arg(UI::fmt_duration(job.finish_at - now));
        col->addWidget(UiParts::plain_label(line, 13, UI::ENERGY));
        KitButton* cancel = ui.make_button("Forschung abbrechen", UI::DANGER);
        cancel->setObjectName("cancel_button");
        connect(cancel, &QAbstractButton::clicked, this, [self, id = job.id] {
            if (self) self->_cancel(id);
        });
        col->addWidget(cancel);
    }
    // Running and maxed can hold together, when a queued job reaches the last level. The cancel
    // button above then stays, while price, time and start button are left out.
    if (maxed(f)) {
        const QString text = is_running
                                 ? QString("Mit dem laufenden Auftrag ist die Höchststufe %1 erreicht.")
                                 : QString("Höchststufe %1 erreicht.");
        col->addWidget(UiParts::plain_label(text.arg(f.max_level), 13, UI::OK));
    } else {
        const QString label =
            is_running ? QString("Danach einreihen: Kosten für Stufe %1:") : QString("Kosten für Stufe %1:");
        col->addWidget(ui.make_label(label.arg(next), 13, UI::TEXT_DIM));
        col->addWidget(UiParts::cost_row(cost));
        QString time =
            QString("Forschungszeit: %1").arg(UI::fmt_duration(research_seconds(cost, infrastructure())));
        if (gs.speed_factor("fast_research") < 1) time += "  · beschleunigt";
        KitLabel* time_label = ui.make_label(time, 13, UI::ENERGY);
        time_label->setObjectName("research_time");
        col->addWidget(time_label);
        if (queue_full(f))
            col->addWidget(ui.make_label(
                QString("Warteschlange voll (%1/%2).").arg(f.queue_count).arg(f.queue_slots), 13, UI::WARN));
        // `score_line` may return null, and then no line is added.
        if (QWidget* score = UiParts::score_line(cost, "für diese Stufe")) col->addWidget(score);
        const QString start_text =
            is_running ? QString("Einreihen (Stufe %1)") : QString("Forschen (Stufe %1)");
        KitButton* start = ui.make_button(start_text.arg(next), UI::ACCENT, "ui_confirm");
        start->setObjectName("start_button");
        // The sheet also opens for a research whose requirements are unmet, so they are tested
        // here, unlike on the tile.
        start->setEnabled(missing.isEmpty() && !queue_full(f) && gs.can_afford(cost));
        UiParts::coach_anchor(start, "research:" + def.key);
        // The sheet and its button may be gone before the reply arrives, hence a guarded pointer
        // for the button as well.
        QPointer<KitButton> guarded(start);
        connect(start, &QAbstractButton::clicked, this, [self, key = def.key, guarded] {
            if (self) self->_start(key, guarded);
        });
        UiParts::sheet_footer(content, start);
    }
    KitButton* levels = ui.make_button("Technologiebaum: alle Stufen", UI::TEXT_DIM);
    ui.set_min_height(levels, 42);
    connect(levels, &QAbstractButton::clicked, this, [self, definition] {
        if (self) self->_open_research_levels(definition);
    });
    col->addWidget(levels);

    // Definition and stamp are stored as a pair, the stamp from the same facts the sheet shows;
    // `_follow_state` judges by them whether the sheet is out of date.
    _sheet_def = definition;
    _sheet_stamp = stamp(f);
    _show_sheet(content);
}

// Key and button are taken by value because the coroutine goes on after the press has returned: a
// reference into the button's lambda would dangle once the sheet is deleted.
QCoro::Task<> ResearchView::_start(QString key, QPointer<KitButton> button) {
    QPointer<ResearchView> self(this);
    // Disabled while the request is under way, so that a second press cannot send the order twice.
    // A failed request enables it again.
    if (button) button->setEnabled(false);
    GameState& gs = GameState::instance();
    const RequestResult r = co_await Api::instance().research(gs.planet_id(), key);
    if (!self) co_return;
    if (!r.ok) {
        emit gs.notice(r.error, UI::DANGER);
        if (button) button->setEnabled(true);
        co_return;
    }
    emit gs.notice(QString("Forschung gestartet: %1").arg(gs.display_name(key)), UI::OK);
    // A sheet that is kept gets a new start button when the stamp changes: level 3 without a job
    // reads "3/0", with one job "3/1".
    if (!UI::instance().keep_sheet("research")) _close_sheet();
    co_await gs.refresh();
    if (!self) co_return;
    // If the refresh has already led through `_rebuild`, the stamp matches by now and this call
    // changes nothing.
    _follow_state();
}

QCoro::Task<> ResearchView::_cancel(qint64 item_id) {
    QPointer<ResearchView> self(this);
    const bool cancelled = co_await cancel_order(this, int(item_id));
    // The view may have been closed during the wait, so `self` is tested before the member call.
    if (cancelled && self) _follow_state();
}

// Reopens the sheet when level or job count of its research has changed. An unchanged stamp leaves
// the widgets alone, so ordinary state updates do not disturb an open sheet.
void ResearchView::_follow_state() {
    if (!_sheet || _sheet_def.isEmpty()) return;
    if (stamp(facts(_sheet_def)) != _sheet_stamp) _open_sheet(_sheet_def);
}

// Replaces the research sheet by the list of levels. `_sheet_def` and its stamp stay as they were,
// so when the list was opened from that sheet, a changed stamp brings the research sheet back.
void ResearchView::_open_research_levels(const QJsonObject& definition) {
    _close_sheet();
    UI& ui = UI::instance();
    GameState& gs = GameState::instance();
    const UnitDefinition def = UnitDefinition::read(definition);
    const CatalogueEntry entry = CatalogueEntry::read(definition);
    const int level = gs.research_level(def.key);
    const Infrastructure in = infrastructure();

    auto* content = new QWidget;
    content->setObjectName("research_levels");
    QVBoxLayout* col = kit_layout::bare_column(content, 6);
    col->addWidget(UiParts::plain_label(
        QString("%1 — Technologiebaum").arg(def.name.isEmpty() ? def.key : def.name), 17, UI::ACCENT));
    col->addWidget(
        UiParts::plain_label(QString("Zeiten mit deiner aktuellen Infrastruktur (Labor %1, Universität %2).")
                                 .arg(in.lab)
                                 .arg(in.university),
                             13, UI::TEXT_DIM));
    // At level 4 the rows 1 to 4 are faded, row 5 is highlighted as the next one and rows 6 to 15
    // are plain. At level 0 no row is faded and row 1 is highlighted.
    for (int n = 1; n <= 15; ++n) {
        const QJsonObject cost = GameState::level_cost(entry.base, entry.factor, n);
        auto* row_panel = new KitPanel(ui.panel_style(n == level + 1 ? UI::BG_PANEL_HIGH : UI::BG_PANEL));
        row_panel->setObjectName("level_row");
        row_panel->setProperty("level", n);
        if (n <= level) {
            auto* fade = new QGraphicsOpacityEffect(row_panel);
            fade->setOpacity(0.55);
            row_panel->setGraphicsEffect(fade);
        }
        auto* row = new QHBoxLayout;
        KitLabel* name = ui.make_label(QString("Stufe %1").arg(n), 13,
                                       n <= level       ? UI::OK
                                       : n == level + 1 ? UI::ACCENT
                                                        : UI::TEXT);
        ui.set_min_width(name, 66);
        row->addWidget(name, 0, Qt::AlignTop);
        auto* values = new QVBoxLayout;
        values->addWidget(UiParts::cost_row(cost, false));
        values->addWidget(ui.make_label(
            QString("Forschungszeit: %1").arg(UI::fmt_duration(research_seconds(cost, in))), 12, UI::ENERGY));
        row->addLayout(values, 1);
        row_panel->column()->addLayout(row);
        col->addWidget(row_panel);
    }
    KitButton* back = ui.make_button("Zurück zur Forschung", UI::ACCENT);
    ui.set_min_height(back, 44);
    QPointer<ResearchView> self(this);
    connect(back, &QAbstractButton::clicked, this, [self, definition] {
        if (self) self->_open_sheet(definition);
    });
    col->addWidget(back);
    _show_sheet(content);
}
