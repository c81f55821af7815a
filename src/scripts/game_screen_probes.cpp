// The command-line probes of the game screen: sheets by name, taps by text, a swipe of the
// topmost sheet and a walk through the dock and the console, each printing what happened.
#include "api.h"
#include "console.h"
#include "console_panel.h"
#include "dock.h"
#include "frame_timer.h"
#include "game_screen.h"
#include "game_state.h"
#include "kit_label.h"
#include "kit_layout.h"
#include "kit_openers.h"
#include "overlay_layer.h"
#include "planet_record.h"
#include "probe_rules.h"
#include "probe_targets.h"
#include "synthetic_pointer.h"
#include "ui.h"
#include "ui_parts.h"
#include "user_args.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

using namespace probe_rules;

namespace {

QString point_text(QPointF p) {
    return QString("(%1, %2)").arg(p.x(), 0, 'f', 1).arg(p.y(), 0, 'f', 1);
}
QString size_text(QSizeF s) {
    return QString("(%1, %2)").arg(s.width(), 0, 'f', 1).arg(s.height(), 0, 'f', 1);
}

QCoro::Task<> frames(int count) {
    for (int i = 0; i < count; ++i)
        co_await next_frame();
}

// A touch gesture in window points: press, `steps` drags along the line unless it is a tap,
// release, each followed by a frame. The window is held weakly across the frames.
QCoro::Task<> touch_gesture(QPointer<QWidget> window, QPointF from, QPointF to, int steps) {
    // Equal end points make a tap, with no drag between press and release. If the window goes
    // during the drags the gesture ends without a release.
    synthetic_pointer::touch_press(window, from);
    co_await next_frame();
    if (to != from) {
        for (int k = 1; k <= steps; ++k) {
            if (!window) co_return;
            // The cast keeps the division from being cut to 0. With 4 steps from y 0 to y 100 the
            // drags land on 25, 50, 75 and 100, so the last one already lies on the release point.
            synthetic_pointer::touch_move(window, from + (to - from) * (double(k) / steps));
            co_await next_frame();
        }
    }
    if (window) synthetic_pointer::touch_release(window, to);
}

// These names need a server reply before they can show anything and go to `_probe_story`;
// `_probe_open` handles the ones that open at once.
bool story_probe(const QString& name) {
    return name == "chronik" || name == "story-dialog" || name == "story-abschluss" ||
           name == "story-offen" || name == "story-ende";
}

} // namespace

// Strictly one after the other, so a later probe meets the sheets the earlier ones left open: a
// tap can aim at a button in a sheet named by "--menue=".
QCoro::Task<> GameScreen::_run_probe() {
    QPointer<GameScreen> self(this);
    for (const QString& name : UserArgs::values("--menue=")) {
        co_await wait_seconds(MENU_WAIT);
        if (!self) co_return;
        if (name == "kommandant-pve")
            co_await _probe_skills_pve();
        else if (story_probe(name))
            co_await _probe_story(name);
        else
            _probe_open(name);
        // Checked again because the awaited probes also return when the screen has gone, and their
        // return does not tell why.
        if (!self) co_return;
    }
    co_await _probe_taps();
    if (!self) co_return;
    // Without a swipe on the command line the span is empty and the step is skipped along with its
    // wait.
    if (const std::optional<SwipeSpan> span = parse_swipe(UserArgs::all())) {
        co_await _probe_swipe(*span);
        if (!self) co_return;
    }
    if (UserArgs::has("--ablauf")) co_await _probe_walk();
}

// Openers can be unset, so the local helpers and the direct calls test them first; a name whose
// opener is missing does nothing and prints nothing.
void GameScreen::_probe_open(const QString& name) {
    const KitOpeners& k = kit_openers();
    const auto social = [this](const KitOpeners::HostAction& open) {
        if (open) open(this);
    };
    const auto rankings = [this, &k](const QString& category) {
        if (k.rankings_sheet) k.rankings_sheet(this, category);
    };
    GameState& state = GameState::instance();
    if (name == "konto")
        _open_shell_sheet(k.menu_sheet);
    else if (name == "planet")
        _open_shell_sheet(k.planet_switcher);
    else if (name == "foerderung")
        _open_shell_sheet(k.production_sheet);
    else if (name == "inventar")
        _open_shell_sheet(k.inventory_sheet);
    else if (name == "einstellungen")
        _open_shell_sheet(k.account_settings);
    else if (name == "ton")
        _open_shell_sheet(k.sound_details);
    else if (name == "flotte") {
        // Coordinates not yet known read as 0 and are replaced by 1, so the dialog gets a usable
        // target: an unloaded planet gives 1:1:5, one in system 2:37 gives 2:37:5.
        const Coords at = PlanetRecord::read(state.planet).coords;
        const QJsonObject target{{"galaxy", at.galaxy > 0 ? at.galaxy : 1},
                                 {"system", at.system > 0 ? at.system : 1},
                                 {"position", 5}};
        UiParts::open_fleet_dialog(this, target, {}, "attack");
    } else if (name == "allianz")
        social(k.open_alliance);
    else if (name == "allianzen")
        social(k.open_alliance_directory);
    else if (name == "boerse")
        social(k.open_trade);
    else if (name == "routen")
        social(k.open_trade_routes);
    else if (name == "historie")
        social(k.open_trade_history);
    else if (name == "kopfgelder")
        social(k.open_bounties);
    else if (name == "einsaetze")
        social(k.open_missions);
    else if (name == "erfolge")
        social(k.open_achievements);
    else if (name == "profil") {
        if (k.open_profile) k.open_profile(this, 0, {});
    } else if (name == "bestenliste")
        rankings("points");
    else if (name == "bestenliste-nester")
        rankings("nests");
    else if (name == "bestenliste-erfolge")
        rankings("achievements");
    else if (name == "ereignisse")
        _open_events();
    else if (name == "kommandant")
        social(k.open_skill_tree);
    else if (name == "aufgaben" || name == "story") {
        // The cast yields null when no base view is registered or it is of another type, and the
        // name then does nothing.
        if (auto* base = qobject_cast<BasePlaceView*>(_place_views.value("base"))) base->_open_quests();
    } else if (name == "rang") {
        // Plays the announcement for the current rank with a computed predecessor, so no promotion
        // has to happen first.
        if (k.show_rank) k.show_rank(this, state.rank, previous_rank(state.rank));
    }
}

// Fetches the real skills but shows what `skills_pve` makes of them for the current rank; a state
// without a rank counts as rank 1.
QCoro::Task<> GameScreen::_probe_skills_pve() {
    QPointer<GameScreen> self(this);
    const RequestResult r = co_await Api::instance().skills();
    if (!self) co_return;
    if (!r.ok) {
        console_line("KOMMANDANT nicht geladen");
        co_return;
    }
    const int rank = GameState::instance().rank.value("rank").toInt(1);
    if (const auto& show = kit_openers().show_skill_tree) show(this, skills_pve(r.data.toObject(), rank));
}

// The name is taken by value because the coroutine reads it again after suspending, when a
// reference might no longer hold.
QCoro::Task<> GameScreen::_probe_story(QString name) {
    QPointer<GameScreen> self(this);
    // Held weakly, since the place view can go during a request even if the screen stays.
    QPointer<BasePlaceView> base = qobject_cast<BasePlaceView*>(_place_views.value("base"));
    const KitOpeners& k = kit_openers();
    if (name == "story-abschluss") {
        // Comes before the request so that the state is told of the grant ahead of the reply. This
        // branch sends a real claim and so changes the player's progress on the server; the other
        // story names only read the tasks.
        GameState::instance().expect_inventory_grant();
        const RequestResult r = co_await Api::instance().story_claim();
        if (!self) co_return;
        if (!r.ok) {
            console_line("STORY abschluss fehlgeschlagen: " + r.error);
            co_return;
        }
        const QJsonObject claim = r.data.toObject();
        console_line(QString("STORY abgeschlossen: %1 kapitelende=%2")
                         .arg(claim.value("step").toObject().value("title").toString(),
                              claim.value("chapter_done").toBool(false) ? "true" : "false"));
        // The line above is printed even without a base view; only the outro needs one.
        if (base && k.show_outro)
            k.show_outro(base, claim, [base] {
                // The outro can end long after this coroutine has returned, so the callback keeps
                // its own weak pointer and tests it.
                if (base) base->_on_story_claimed();
            });
        co_return;
    }
    const RequestResult r = co_await Api::instance().tasks();
    if (!self) co_return;
    // A missing key gives an undefined value, which is not an object, so it is reported just like
    // a failed request.
    const QJsonValue story_value = r.data.toObject().value("story");
    if (!r.ok || !story_value.isObject()) {
        console_line("STORY nicht geladen");
        co_return;
    }
    if (!base) co_return;
    const QJsonObject story = story_value.toObject();
    if (name == "chronik") {
        if (k.open_chronicle) k.open_chronicle(base, story);
    } else if (name == "story-ende" || name == "story-offen") {
        UI& ui = UI::instance();
        auto* content = new QWidget;
        QVBoxLayout* column = kit_layout::bare_column(content, 10);
        column->addWidget(ui.make_title("Aufgaben", 18, UI::ACCENT));
        column->addWidget(UiParts::section(QString::fromUtf8("Story · Orbanel")));
        // Both names show an altered story built from the fetched one, so the finished and the
        // open card can be seen at any stage of the real story.
        const QJsonObject shown = name == "story-ende" ? story_finished(story) : story_open(story);
        // The card is optional twice over, as opener and as result; the sheet opens with its
        // headings either way.
        if (k.story_card)
            if (QWidget* card = k.story_card(base, shown, {})) column->addWidget(card);
        UiParts::open_sheet(base, content);
    } else if (name == "story-dialog") {
        // The preview rebuilds a claim from the story already loaded, so the outro can be seen
        // again without claiming. It yields nothing while there is no step to take it from.
        const std::optional<QJsonObject> claim = outro_preview(story, UserArgs::has("--kapitelende"));
        if (!claim) {
            console_line(QString::fromUtf8(
                "STORY dialog: Chronik leer, erst einen Schritt abschließen (--menue=story-abschluss)"));
            co_return;
        }
        if (k.show_outro) k.show_outro(base, *claim, {});
    }
}

// For each value in turn: find the widget, press and release its centre, then report, take the
// pictures and list the upper layers. Text that is not found is reported and the next tap goes on.
QCoro::Task<> GameScreen::_probe_taps() {
    QPointer<GameScreen> self(this);
    // Every tap writes to the same paths, so after several taps the files hold the pictures of the
    // last one that hit something.
    const QStringList shots = UserArgs::values("--tipp-bild=");
    for (const QString& value : UserArgs::values("--tipp=")) {
        co_await wait_seconds(TAP_WAIT);
        if (!self) co_return;
        const TapQuery query = parse_tap(value);
        QWidget* hit = probe_targets::find_tap(probe_targets::top_levels(this), query);
        if (!hit) {
            console_line("TIPP nichts gefunden: " + query.text);
            continue;
        }
        QPointer<QWidget> window = this->window();
        // Worked out before the press, because the tap may close the sheet and free the widget;
        // `hit` is not used after this line.
        const QPointF centre = hit->mapTo(window.data(), QRectF(hit->rect()).center());
        synthetic_pointer::touch_press(window, centre);
        // Press and release are kept apart by two frames, so that the pressed state is handled and
        // drawn before the release arrives.
        co_await frames(2);
        if (window) synthetic_pointer::touch_release(window, centre);
        co_await frames(2);
        if (!self) co_return;
        // Printed in canvas units, so the output does not depend on the scale of the window: (300,
        // 80) points at 2 points per unit prints as (150.0, 40.0).
        console_line(
            QString("TIPP %1 bei %2").arg(query.text, point_text(centre / UI::instance().unit_points())));
        co_await wait_seconds(TAP_SHOT_WAIT);
        if (!self) co_return;
        for (const QString& path : shots) {
            co_await next_frame();
            if (!self) co_return;
            window->grab().toImage().save(path, "PNG");
        }
        QStringList above;
        for (QWidget* top : probe_targets::top_levels(this)) {
            const int z = OverlayLayer::z_of(top);
            // Widgets below this layer belong to the normal screen; only what lies above is
            // listed, which shows whether the tap opened something.
            if (z < TOP_LAYER_Z) continue;
            const QString name =
                top->objectName().isEmpty() ? top->metaObject()->className() : top->objectName();
            above.append(QString("%1 z=%2").arg(name).arg(z));
        }
        console_line("TIPP danach oben: " + above.join(", "));
    }
}

// The span holds fractions of the scroll area's height. In an area 500 high with its top at 100, a
// swipe from 0.8 to 0.2 runs from y 500 up to y 200, along the middle.
QCoro::Task<> GameScreen::_probe_swipe(SwipeSpan span) {
    QPointer<GameScreen> self(this);
    co_await wait_seconds(SWIPE_WAIT);
    if (!self) co_return;
    QPointer<QAbstractScrollArea> area =
        probe_targets::find_scroll(probe_targets::top_levels(this), {this, parentWidget()});
    if (!area) {
        console_line(QString::fromUtf8("WISCH kein Blatt mit Rollfläche gefunden"));
        co_return;
    }
    QPointer<QWidget> window = this->window();
    const QRectF rect(area->mapTo(window.data(), QPointF(0, 0)), QSizeF(area->size()));
    const QPointF a(rect.center().x(), rect.top() + rect.height() * span.from);
    const QPointF b(rect.center().x(), rect.top() + rect.height() * span.to);
    const double unit = UI::instance().unit_points();
    // Scroll bar values are in points; they are converted and rounded to the nearest unit, so 301
    // points at 2 per unit become 151.
    const auto offset = [unit](int points) { return int(std::lround(points / unit)); };
    // Read before the gesture, as the baseline for the comparison printed at the end.
    const int before = offset(area->verticalScrollBar()->value());
    co_await touch_gesture(window, a, b, SWIPE_STEPS);
    co_await wait_seconds(SWIPE_SETTLE);
    // The sheet can close during the gesture while the screen stays, so the area is checked as
    // well.
    if (!self || !area) co_return;
    // Offsets and sizes in canvas units.
    console_line(QString("WISCH vorher=%1 nachher=%2 rollbar_bis=%3 flaeche=%4 fenster=%5")
                     .arg(before)
                     .arg(offset(area->verticalScrollBar()->value()))
                     .arg(offset(area->verticalScrollBar()->maximum()))
                     .arg(size_text(QSizeF(area->size()) / unit), size_text(QSizeF(size()) / unit)));
}

// Three parts: real pointer input on the dock with a check after each step, then tab switches by
// direct call, then gestures on the console head. Only the dock part can fail the run; the later
// parts just print the state they reach.
QCoro::Task<> GameScreen::_probe_walk() {
    QPointer<GameScreen> self(this);
    co_await wait_seconds(WALK_WAIT);
    if (!self) co_return;
    struct DockStep {
        const char* tab;
        bool touch;
        const char* console;
    };
    // Each step names the console expected afterwards. The second "fleet" expects none, because
    // pressing the tab of the open console closes it, and "base" closes whatever is open.
    static const DockStep STEPS[] = {{"research", false, "research"},
                                     {"fleet", true, "fleet"},
                                     {"fleet", false, ""},
                                     {"messages", true, "messages"},
                                     {"base", false, ""}};
    bool failed = false;
    for (const DockStep& step : STEPS) {
        QPointer<QWidget> window = this->window();
        DockCell* cell = _dock->cell(step.tab);
        if (!cell) {
            // A missing cell fails the run but does not end it, so the other steps still print
            // their results.
            failed = true;
            continue;
        }
        const QPointF centre = cell->mapTo(window.data(), QRectF(cell->rect()).center());
        if (step.touch)
            synthetic_pointer::touch_press(window, centre);
        else
            synthetic_pointer::press(window, centre);
        co_await frames(2);
        if (!self) co_return;
        if (step.touch)
            synthetic_pointer::touch_release(window, centre);
        else
            synthetic_pointer::release(window, centre);
        co_await frames(2);
        co_await wait_seconds(WALK_STEP);
        if (!self) co_return;
        // The id changes as soon as a console opens or closes, so the comparison does not depend
        // on the slide having finished.
        const bool ok = _console_id == step.console;
        failed = failed || !ok;
        console_line(QString("ABLAUF %1 %2 konsole=%3 %4")
                         .arg(step.touch ? "tipp" : "klick", step.tab, _console_id, ok ? "ok" : "FALSCH"));
    }
    if (failed) {
        console_line("ABLAUF FEHLER dock");
        co_return;
    }
    // Covers changes between places and consoles as well as a repeated tab. It ends on "fleet" so
    // that a console is open, since the gestures below need its head.
    for (const char* tab : {"research", "shipyard", "galaxy", "fleet", "messages", "messages", "base",
                            "shipyard", "base", "galaxy", "research", "base", "fleet"}) {
        _switch_tab(tab);
        co_await wait_seconds(WALK_STEP);
        if (!self) co_return;
    }
    const double unit = UI::instance().unit_points();
    // Has to be asked again before each gesture, because the head moves with the detent. The point
    // lies 14 units below the head's top edge, halfway across.
    const auto head_point = [this, unit] {
        QWidget* head = _console->head();
        return head->mapTo(window(), QPointF(head->width() / 2.0, 14 * unit));
    };
    // An open console resting at its lower detent prints hoehe=0.00 offen=1.00; after a drag to
    // the top hoehe is 1.00.
    const auto report = [this] {
        console_line(QString("ABLAUF konsole=%1 hoehe=%2 offen=%3")
                         .arg(_console_id)
                         .arg(_console_detent, 0, 'f', 2)
                         .arg(_console_open, 0, 'f', 2));
    };
    QPointF start = head_point();
    co_await touch_gesture(window(), start, start - QPointF(0, 300 * unit), HEAD_STEPS);
    co_await wait_seconds(HEAD_SETTLE);
    if (!self) co_return;
    report();
    start = head_point();
    // The same point twice makes this a tap on the head, between the drag up by 300 units before
    // it and the drag down by 500 after it.
    co_await touch_gesture(window(), start, start, HEAD_STEPS);
    co_await wait_seconds(HEAD_SETTLE);
    if (!self) co_return;
    report();
    start = head_point();
    co_await touch_gesture(window(), start, start + QPointF(0, 500 * unit), HEAD_STEPS);
    co_await wait_seconds(HEAD_SETTLE);
    if (!self) co_return;
    report();
    console_line(QString("ABLAUF ok ort=%1 konsole=%2").arg(_place, _console_id));
}
