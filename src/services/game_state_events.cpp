// The dispatcher of pushed events: each event type's sound, toast, state change or signal, and
// refresh, in that order.
#include "coords.h"
#include "frame_timer.h"
#include "game_state.h"
#include "json_read.h"
#include "resource_triple.h"
#include "ui_colors.h"
#include "ui_format.h"
#include "wall_clock.h"

namespace {
// `OnChapterDone` refreshes only if the payload has a `chapter_done` key, whatever its value.
enum class Refresh { Always, OnChapterDone };

// One row of the dispatch table. `handle` runs before the refresh is started, so it sees the state
// as it was before the event, apart from what it changes itself.
struct EventRule {
    const char* type;
    // Played at once; the rest of the event's handling is in `handle`.
    const char* sound;
    Refresh refresh;
    void (*handle)(GameState&, const QJsonObject&);
};

void queue_completed(GameState& state, const QJsonObject& p) {
    // An unfinished item makes no sound and no toast, but the rule still refreshes the state.
    if (!jbool(p, "finished")) return;
    emit state.sfx_requested("build_done");
    const QString kind = jtext(p, "kind");
    const QString name = state.display_name(jtext(p, "item_key"));
    QString text = "Auftrag abgeschlossen";
    if (kind == "building")
        text = name + " ausgebaut";
    else if (kind == "research")
        text = name + " erforscht";
    else if (kind == "ship" || kind == "defense")
        text = name + " fertiggestellt";
    emit state.notice(text, UiColors::OK);
}

void fleet_returned(GameState& state, const QJsonObject&) {
    emit state.notice("Flotte zurückgekehrt", UiColors::OK);
}

void inventory(GameState& state, const QJsonObject& p) {
    // Loot is announced even while the grant window is open; that window only holds back the
    // general toast below.
    if (p.value("battle_loot").isObject()) {
        const ResourceTriple loot = ResourceTriple::read(jobj(p, "battle_loot"));
        const std::pair<double, const char*> resources[] = {
            {loot.metal, "Metall"}, {loot.crystal, "Kristall"}, {loot.deuterium, "Deuterium"}};
        QStringList parts;
        // Resources at 0 or below are left out: loot of 0 metal and 500 crystal names only the
        // crystal. If none remain, the toast falls back to the text without amounts.
        for (const auto& [amount, label] : resources)
            if (amount > 0) parts.append(ui_format::fmt_number(amount) + " " + label);
        emit state.notice(parts.isEmpty() ? "Beutefund im Inventar" : "Beutefund: " + parts.join(", "),
                          UiColors::OK);
        return;
    }
    if (!p.contains("redeemed") && !p.contains("achievement") && !state.grant_window_open())
        emit state.notice("Neuer Gegenstand im Inventar", UiColors::ACCENT);
}

void federation_wanted(GameState& state, const QJsonObject& p) {
    emit state.notice(
        QString("Föderation: Fahndungsstufe %1 — Kopfgeld ausgesetzt, Vergeltungsflotte unterwegs")
            .arg(jint(p, "level", 1)),
        UiColors::DANGER);
}

void achievement(GameState& state, const QJsonObject& p) {
    QJsonArray unlocked = jarr(p, "unlocked");
    // Without an `unlocked` list the entries of `new` are wrapped into objects with just a
    // `title`, so receivers of the signal get one shape. If both lists are empty, nothing is
    // emitted.
    if (unlocked.isEmpty())
        for (const QJsonValue& title : jarr(p, "new"))
            unlocked.append(
                QJsonObject{{"title", title.isString() ? title.toString() : title.toVariant().toString()}});
    if (!unlocked.isEmpty()) emit state.achievement_unlocked(unlocked);
}

void story(GameState& state, const QJsonObject& p) {
    // The grant window silences only the toast; `story_changed` goes out in either case.
    if (jbool(p, "claimable") && !state.grant_window_open())
        emit state.notice(QString("Story: %1 – bereit zum Abschließen").arg(jtext(p, "title")),
                          UiColors::ACCENT_WARM);
    emit state.story_changed(p);
}

void rank_up(GameState& state, const QJsonObject& p) {
    // Stored before the signal, so a receiver that reads `rank` from the state finds the new one.
    // Without a rank object in the payload the signal carries the rank held so far.
    if (p.value("rank").isObject()) state.rank = jobj(p, "rank");
    emit state.rank_reached(state.rank, int(jint(p, "from")));
}

void combat(GameState& state, const QJsonObject& p) {
    const Coords at = Coords::read(jobj(p, "coords"));
    const QString place = QString("[%1:%2:%3]").arg(at.galaxy).arg(at.system).arg(at.position);
    const QString winner = jtext(p, "winner");
    // Any winner other than these two reads as a draw, and a draw gets the same colour as a
    // defender's win.
    const QString winner_text = winner == "attacker"   ? "Angreifer"
                                : winner == "defender" ? "Verteidiger"
                                                       : "unentschieden";
    emit state.notice(QString("Kampf bei %1 — Sieger: %2").arg(place, winner_text),
                      winner == "attacker" ? UiColors::OK : UiColors::DANGER);
}

void fleet_launched(GameState& state, const QJsonObject&) {
    GameState* target = &state;
    // The sound comes 0.45 s late, which the table's `sound` can't do, as that one is played at
    // once.
    FrameTimer::single_shot(0.45, target, [target] { emit target->sfx_requested("fleet_launch"); });
}

void message(GameState& state, const QJsonObject&) {
    // The sound is requested here and not through the table, because `on_event` would play it
    // before this check could hold it back.
    if (state.grant_window_open()) return;
    emit state.sfx_requested("message");
    emit state.notice("Neue Nachricht im Postfach", UiColors::ACCENT);
}

// For events whose whole effect is the refresh.
void nothing(GameState&, const QJsonObject&) {}

// The first row with a matching type wins, so a type belongs here once. `sound` may be empty but
// not null, since `on_event` reads its first character.
const EventRule EVENT_RULES[] = {
    {"queue_completed", "", Refresh::Always, queue_completed},
    {"fleet_returned", "fleet_launch", Refresh::Always, fleet_returned},
    {"inventory", "", Refresh::Always, inventory},
    {"federation_wanted", "", Refresh::Always, federation_wanted},
    {"achievement", "", Refresh::Always, achievement},
    {"story", "", Refresh::OnChapterDone, story},
    {"rank_up", "", Refresh::Always, rank_up},
    {"combat", "combat_alert", Refresh::Always, combat},
    {"fleet_launched", "", Refresh::Always, fleet_launched},
    {"trade", "", Refresh::Always, nothing},
    {"fleet_recalled", "", Refresh::Always, nothing},
    {"queue_updated", "", Refresh::Always, nothing},
    {"fleet_arrived", "", Refresh::Always, nothing},
    {"message", "", Refresh::Always, message},
};
} // namespace

// A type that is not in the table has no effect, not even a refresh.
void GameState::on_event(const QString& type, const QJsonObject& payload) {
    for (const EventRule& rule : EVENT_RULES) {
        if (type != rule.type) continue;
        if (*rule.sound) emit sfx_requested(rule.sound);
        rule.handle(*this, payload);
        // The task is not awaited. A burst of events does not pile up requests: while an overview
        // is under way, `refresh` just marks that another round must follow.
        if (rule.refresh == Refresh::Always || payload.contains("chapter_done")) refresh();
        return;
    }
}

// Each call restarts the window from now, so a second claim 3 s after the first holds the toasts
// back for 8 s in all.
void GameState::expect_inventory_grant() {
    _grant_window_end = WallClock::now() + GRANT_WINDOW;
}

bool GameState::grant_window_open() const {
    return WallClock::now() < _grant_window_end;
}
