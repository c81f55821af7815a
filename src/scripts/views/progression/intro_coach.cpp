/*
 * Runs the intro coach on screen. The first show with a host loads the stored flags and builds the
 * card and ring; from then on `_tick` runs on state updates and on a timer and settles what is
 * shown: nothing, the welcome, a step or the finale. `_show_step` fills the card and looks for a
 * control to point at, and `_action` does what the card's button promises, then ticks again.
 * Progress is saved as soon as a flag changes here, so it outlasts the session.
 */
#include "intro_coach.h"

#include "api.h"
#include "coach_facts.h"
#include "coach_ring.h"
#include "frame_timer.h"
#include "game_state.h"
#include "kit_button.h"
#include "kit_label.h"
#include "kit_panel.h"
#include "node_groups.h"
#include "overlay_layer.h"
#include "thin_bar.h"
#include "ui.h"
#include "user_args.h"

#include <QScrollArea>
#include <QScrollBar>

namespace cr = coach_rules;

IntroCoach::IntroCoach(QWidget* parent) : IntroCoachView(parent), _facts(std::make_unique<GameStateFacts>()) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

// The card layer, ring and dialogs may already be gone with the window; their pointers are then
// null and deleting them does nothing.
IntroCoach::~IntroCoach() {
    // The layers live at the window's root.
    delete _card_layer.data();
    delete _ring.data();
    for (const QPointer<QWidget>& d : _dialogs)
        delete d.data();
}

void IntroCoach::set_host(GameHost* host) {
    _host = host;
}

// Takes ownership. The facts must not be null, since `_tick` and `restart` use them untested.
void IntroCoach::set_facts(std::unique_ptr<cr::CoachFacts> facts) {
    _facts = std::move(facts);
}

QWidget* IntroCoach::card() const {
    return _card;
}

void IntroCoach::showEvent(QShowEvent*) {
    // Show events come again after each hide, but the setup must run once. Without a host nothing
    // is marked, so a later show can still do it.
    if (_entered || !_host) return;
    _entered = true;
    _enter();
}

void IntroCoach::_enter() {
    const Api& api = Api::instance();
    _section = CoachProgress::section(api.host, api.username);
    const QStringList& args = UserArgs::all();
    // With this argument the stored flags are not read, and the next save writes over them.
    if (!args.contains("--einweisung=neu")) {
        const CoachFlags f = CoachProgress::load(_section);
        _greeted = f.greeted;
        _resources_seen = f.resources_seen;
        _closed = f.closed;
    }
    _build_card();
    _ring = new CoachRing;
    OverlayLayer::of(this)->add(_ring, RING_Z);

    connect(&GameState::instance(), &GameState::state_updated, this, &IntroCoach::_tick);
    // The timer catches what needs no state update to change, such as an opened sheet, a scrolled
    // list or growing stock.
    _timer = new FrameTimer(this);
    connect(_timer, &FrameTimer::timeout, this, &IntroCoach::_tick);
    _timer->start(cr::CHECK_INTERVAL);
    if (args.contains("--einweisung=ende"))
        _show_finale();
    else
        _check_soon();
}

void IntroCoach::_check_soon() {
    // At the end of the current frame: posted events run before the next step.
    QMetaObject::invokeMethod(this, &IntroCoach::_tick, Qt::QueuedConnection);
}

void IntroCoach::_save() {
    CoachProgress::save(_section, flags());
}

// Refused once a ship exists or is queued, because the tour would be over at once. Otherwise the
// cleared flags make the tick start with the welcome again.
bool IntroCoach::restart() {
    if (cr::finished(*_facts)) return false;
    _greeted = _resources_seen = _closed = false;
    _save();
    _tick();
    return true;
}

bool IntroCoach::_in_tree() const {
    return _entered && _host && isVisible();
}

void IntroCoach::_hide_all() {
    _set_card_visible(false);
    if (_ring) _ring->aim(nullptr);
    _target_id.clear();
}

void IntroCoach::_tick() {
    // The layers live at the window's root: whoever tears the window down may free them first.
    if (!_in_tree() || !_card_layer || !_ring || !_facts->has_planet()) return;
    if (_dialog || _closed) {
        _hide_all();
        return;
    }
    if (cr::finished(*_facts)) {
        if (_greeted) {
            _show_finale();
        } else {
            // A player who already has a ship and was never greeted needs no tour: the coach
            // closes for good without a word.
            _closed = true;
            _save();
            _hide_all();
        }
        return;
    }
    if (!_greeted) {
        _hide_all();
        _show_welcome();
        return;
    }
    _current = cr::decide(*_facts, _resources_seen);
    if (!_current.valid()) {
        _hide_all();
        return;
    }
    _show_step(_current);
}

void IntroCoach::_show_step(const cr::Current& c) {
    // A changed step id resets what belonged to the old step: the open close question and the
    // memory of the last scroll.
    const bool fresh = c.step.id != _shown_id;
    if (fresh) {
        _asking_close = false;
        _scrolled_for.clear();
    }
    _shown_id = c.step.id;

    QString hint = c.note;
    QWidget* target = nullptr;
    QString target_id;
    QWidget* top = _top_sheet();
    if (c.state == "todo") {
        // The base view is turned to the building once per step, and only while nothing covers it.
        // Without `_focused_for` each tick would pull the view back.
        if ((c.step.type == "build" || c.step.type == "energy") && _focused_for != c.step.id && !top &&
            _host->place() == "base" && _host->console_id().isEmpty()) {
            _focused_for = c.step.id;
            if (BasePlaceView* base = _base_view()) base->focus_building(c.step.key);
        }
        hint = cr::NO_ANCHOR_HINT;
        for (const cr::AnchorTry& a : cr::anchor_chain(c.step, _facts->display_name(c.step.key))) {
            if (QWidget* w = _find_anchor(a.id, top)) {
                target = w;
                target_id = a.id;
                hint = a.hint;
                break;
            }
        }
    }
    if (top && !target) {
        _hide_all();
        return;
    }
    _target_id = target_id;

    _caption->setText(cr::caption(c.index));
    _title->setText(c.step.title);
    _body->setText(c.step.text);
    _hint->setText(hint);
    QPalette pal = _hint->palette();
    pal.setColor(QPalette::WindowText, c.state == "todo" ? UI::ACCENT : UI::ACCENT_WARM);
    _hint->setPalette(pal);
    _hint->setVisible(!hint.isEmpty() && !_asking_close);
    _close_row->setVisible(_asking_close);
    _bar->set_value(cr::bar_value(c.index));
    const cr::Action action = cr::action_for(c, _asking_close, target_id, _claimable());
    _action_button->setText(action.text);
    _action_button->setVisible(action.visible);

    _set_card_visible(true);
    if (fresh) UI::instance().play_sfx("message", 0.35);
    _place_card(!fresh);
    // While something blocks the coach the card stays and only the ring goes.
    if (_ring) _ring->aim(_blocked() ? nullptr : target);
}

QWidget* IntroCoach::_top_sheet() const {
    const QList<QObject*> sheets = NodeGroups::members("sheet_overlay");
    // Searched from the end, so the last visible member counts as the top sheet.
    for (auto it = sheets.crbegin(); it != sheets.crend(); ++it)
        if (auto* w = qobject_cast<QWidget*>(*it); w && w->isVisible()) return w;
    return nullptr;
}

bool IntroCoach::_blocked() const {
    for (QObject* o : NodeGroups::members("coach_block")) {
        auto* w = qobject_cast<QWidget*>(o);
        // A member that is no widget blocks as long as it is in the group; a widget only while it
        // is visible.
        if (!w || w->isVisible()) return true;
    }
    return false;
}

// Returns the first visible control with this id that the scene allows, that lies in the open
// sheet if there is one, and that is in view of its nearest scroll area.
QWidget* IntroCoach::_find_anchor(const QString& id, QWidget* top) {
    const cr::Scene scene{_host->place(), _host->console_id(), _host->_console_beside(), top != nullptr};
    if (!cr::anchor_allowed(id, scene)) return nullptr;
    for (QObject* o : NodeGroups::members("coach_anchor")) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->property("coach_id").toString() != id || !w->isVisible()) continue;
        if (top && !top->isAncestorOf(w)) continue;
        QScrollArea* scroll = nullptr;
        for (QWidget* p = w->parentWidget(); p && !scroll; p = p->parentWidget())
            scroll = qobject_cast<QScrollArea*>(p);
        if (scroll) {
            const QWidget* port = scroll->viewport();
            const QRectF container(port->mapToGlobal(QPoint(0, 0)), QSizeF(port->size()));
            const QRectF control(w->mapToGlobal(QPoint(0, 0)), QSizeF(w->size()));
            const double unit = UI::instance().unit_points();
            // `in_view` compares with 24 canvas units, so the global points are converted first.
            const auto units = [unit](const QRectF& r) {
                return QRectF(r.topLeft() / unit, r.size() / unit);
            };
            if (!cr::in_view(units(container), units(control))) {
                // Scrolls once and then leaves the list alone; asking again at each tick would
                // fight the player's own scrolling. The control is passed over this time and can
                // be found by a later tick.
                if (_scrolled_for != id) {
                    _scrolled_for = id;
                    scroll->ensureWidgetVisible(w, 0, int(UI::instance().pt(24)));
                }
                continue;
            }
        }
        return w;
    }
    return nullptr;
}

BasePlaceView* IntroCoach::_base_view() const {
    return _host ? qobject_cast<BasePlaceView*>(_host->place_view("base")) : nullptr;
}

// Without a base view the count is 0, which keeps the reward button away.
int IntroCoach::_claimable() const {
    const BasePlaceView* base = _base_view();
    return base ? base->_claimable_count(base->_tasks_cache()) : 0;
}

void IntroCoach::_open_tasks() {
    if (_host->place() != "base" || !_host->console_id().isEmpty()) _host->_switch_tab("base");
    if (BasePlaceView* base = _base_view()) base->_open_quests();
}

void IntroCoach::_go_to_building(const QString& key) {
    if (QWidget* top = _top_sheet()) {
        // Deletion waits for the event loop, so the sheet is hidden first; otherwise the tick at
        // the end of `_action` would still find it as the top sheet.
        top->hide();
        top->deleteLater();
    }
    if (_host->place() != "base" || !_host->console_id().isEmpty()) _host->_switch_tab("base");
    if (BasePlaceView* base = _base_view()) base->_open_sheet(key);
}

void IntroCoach::_action() {
    if (!_host) return;
    // Decided afresh, since the card may be up to one check behind the game state.
    const cr::Current c = cr::decide(*_facts, _resources_seen);
    if (!c.valid()) return;
    // Comes before the step types, because here the button offers the rewards and not the step.
    if (c.state == "short") {
        _open_tasks();
        return;
    }
    const QString& type = c.step.type;
    if (type == "info") {
        _resources_seen = true;
        _save();
    } else if (type == "build" || type == "energy") {
        _go_to_building(c.step.key);
    } else if (type == "research") {
        if (_host->console_id() != "research") _host->_switch_tab("research");
    } else if (type == "ship") {
        if (_host->console_id() != "shipyard") _host->_switch_tab("shipyard");
    }
    // Shows the result at once instead of at the next timer check.
    _tick();
}
