// The events banner and sheet of the game screen, and the unlocks it hands to the unlock overlay.
#include "api.h"
#include "events_rules.h"
#include "game_screen.h"
#include "kit_label.h"
#include "kit_layout.h"
#include "kit_openers.h"
#include "kit_panel.h"
#include "timed_event.h"
#include "top_bar.h"
#include "ui.h"
#include "ui_parts.h"
#include "wall_clock.h"

#include <QVBoxLayout>

// The task handle is dropped on purpose: a QCoro task starts at once and runs on without it.
void GameScreen::_refresh_events() { _fetch_events(); }

QCoro::Task<> GameScreen::_fetch_events() {
    // The screen can be freed while the request is under way, so members are touched only after
    // this weak pointer has been checked.
    QPointer<GameScreen> self(this);
    const RequestResult reply = co_await Api::instance().events();
    // A failed request keeps the previous events and banner.
    if (!self || !reply.ok) co_return;
    _events = TimedEvent::list_of(reply.data);
    const QString text = events_rules::banner_text(TimedEvent::read_list(_events), WallClock::now());
    if (_top_bar->set_banner_text(text)) _layout();
}

// Shows the events of the last successful fetch and sends no request, so the sheet also opens
// offline or before the first reply, then with the empty line.
void GameScreen::_open_events() {
    UI& ui = UI::instance();
    auto* content = new QWidget;
    QVBoxLayout* column = kit_layout::bare_column(content, 10);
    column->addWidget(ui.make_title("Events", 18, UI::ACCENT_WARM));
    const QList<TimedEvent> events = TimedEvent::read_list(_events);
    if (events.isEmpty()) column->addWidget(ui.make_label("Gerade ist kein Event aktiv.", 13, UI::TEXT_DIM));
    // Taken once, so every time line in the sheet refers to the same moment.
    const double now = WallClock::now();
    for (const TimedEvent& e : events) {
        KitPanel* panel = ui.make_panel(UI::BG_PANEL_HIGH);
        QVBoxLayout* lines = panel->column();
        ui.set_spacing(lines, 4);
        lines->addWidget(ui.make_label(e.title, 15, e.running ? UI::ACCENT_WARM : UI::TEXT));
        KitLabel* description = ui.make_label(e.description, 13, UI::TEXT_DIM);
        description->setWordWrap(true);
        lines->addWidget(description);
        lines->addWidget(ui.make_label(events_rules::time_line(e, now), 12, e.running ? UI::OK : UI::ENERGY));
        column->addWidget(panel);
    }
    UiParts::open_sheet(this, content);
}

void GameScreen::_show_missed_unlocks() { _fetch_missed_unlocks(); }

QCoro::Task<> GameScreen::_fetch_missed_unlocks() {
    QPointer<GameScreen> self(this);
    const RequestResult reply = co_await Api::instance().achievements_unseen();
    if (!self || !reply.ok) co_return;
    const QJsonArray unlocked = reply.data.toObject().value("unlocked").toArray();
    // A reply with a missing or malformed list reads as an empty array, and the overlay is not
    // opened for nothing.
    if (!unlocked.isEmpty()) _on_achievement_unlocked(unlocked);
}

void GameScreen::_on_achievement_unlocked(const QJsonArray& list) {
    // An opener that is not set drops the announcement silently; `_on_rank_reached` does the same.
    if (const auto& show = kit_openers().show_achievements) show(this, list);
}

void GameScreen::_on_rank_reached(const QJsonObject& rank, int previous) {
    if (const auto& show = kit_openers().show_rank) show(this, rank, previous);
}
