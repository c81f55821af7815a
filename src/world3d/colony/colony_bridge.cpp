/*
 * Shows the 3D colony in a widget and lays a name tag and a job bubble over each building slot.
 * feed_state copies levels, queues, ships and defences from GameState into the world, and
 * update_tag_texts, run after each feed and on a timer, turns them into texts, styles and marks.
 * The frame loop steps the world, renders it and then moves the tags to the slots' screen
 * positions. Until the world is built, state, quality and marks are held back, and _on_built
 * delivers them. Touches travel the other way, as slot taps and camera gestures.
 */
#include "colony_bridge.h"

#include "colony_construction_layer.h"
#include "colony_layout.h"
#include "colony_world.h"

#include "console.h"
#include "control_pixels.h"
#include "device_facts.h"
#include "frame_loop.h"
#include "frame_timer.h"
#include "game_state.h"
#include "kit_label.h"
#include "kit_panel.h"
#include "mouse_finger.h"
#include "node_groups.h"
#include "pace.h"
#include "picture_box.h"
#include "resources.h"
#include "ui.h"
#include "ui_parts.h"
#include "user_args.h"
#include "viewport.h"
#include "wall_clock.h"

#include <QHBoxLayout>
#include <QNativeGestureEvent>
#include <QSet>
#include <QTouchEvent>
#include <QWheelEvent>

namespace rules = colony_bridge_rules;

namespace {
constexpr int MSAA = 2;
constexpr double TEXT_INTERVAL = 0.25;
const QColor JOB_BORDER(0x99, 0x6b, 0x2b);
const QColor TAG_BG = QColor::fromRgbF(11 / 255.0, 14 / 255.0, 26 / 255.0, 0.9);
const QColor BUBBLE_BG = QColor::fromRgbF(11 / 255.0, 14 / 255.0, 26 / 255.0, 0.95);

// Tag styles: 0 plain, 1 buildable, 2 running. Bubble styles: 0 waiting, 1 at work.
StyleBox tag_box(int style) {
    StyleBox box;
    box.bg = TAG_BG;
    box.border = style == 2 ? JOB_BORDER : style == 1 ? with_alpha(UiColors::OK, 0.75) : UiColors::BORDER;
    box.set_border_width_all(1);
    box.set_corner_radius_all(6);
    box.content_margin = QMarginsF(7, 2, 7, 2);
    return box;
}

StyleBox bubble_box(int style) {
    StyleBox box;
    box.bg = BUBBLE_BG;
    box.border = style == 1 ? JOB_BORDER : UiColors::BORDER;
    box.set_border_width_all(1);
    box.set_corner_radius_all(10);
    box.content_margin = QMarginsF(9, 4, 9, 4);
    return box;
}

// Touches the label only when something differs, because update_tag_texts calls this for every
// slot on each timer tick and setting a palette or text makes Qt lay out and repaint again.
void set_label(KitLabel* label, const QString& text, const QColor& color) {
    QPalette pal = label->palette();
    if (pal.color(QPalette::WindowText) != color) {
        pal.setColor(QPalette::WindowText, color);
        label->setPalette(pal);
    }
    if (label->text() != text) label->setText(text);
}

void fit(QWidget* panel) {
    if (panel->size() != panel->sizeHint()) panel->adjustSize();
}

// Phones and tablets store a lowered level; a desktop or a browser pauses the governor while its
// window lacks the focus.
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
constexpr bool DESKTOP = false, FOCUS_MATTERS = false;
#elif defined(Q_OS_WASM)
constexpr bool DESKTOP = false, FOCUS_MATTERS = true;
#else
constexpr bool DESKTOP = true, FOCUS_MATTERS = true;
#endif
} // namespace

ColonyBridge::ColonyBridge(QWidget* parent) : ColonyBridgeView(parent) {
    MouseFinger::receive(this);
    DeviceFacts::track_focus();
    // Qt no longer clears the background before painting, so paintEvent has to cover the whole
    // widget each time.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    _view = std::make_unique<Viewport>();
    _view->set_msaa(MSAA);
    _view->set_update_mode(Viewport::UpdateMode::Always);
    if (Pace::exists()) Pace::instance().drive(_view.get(), this);
    connect(_view.get(), &Viewport::frame_ready, this, qOverload<>(&QWidget::update));

    // Without a game state the planet is an empty object, and the rules pick surface and place
    // from that.
    const QJsonObject planet = GameState::exists() ? GameState::instance().planet : QJsonObject();
    _colony = new ColonyWorld();
    _colony->set_embedded(true);
    _colony->set_biome(rules::surface_name(planet));
    _colony->set_place(rules::place_of(planet));
    _construction = new ColonyConstructionLayer(_colony, _colony);
    _colony->set_construction(_construction);
    _view->root()->add_child(_colony);
    _view->set_environment(_colony->environment());

    _tag_layer = new QWidget(this);
    // The layer lies over the whole view; mouse events have to fall through it to the bridge.
    _tag_layer->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (const Colony::Slot& s : Colony::SLOTS)
        _make_tag(QString::fromLatin1(s.key));

    const colony_quality::Start start =
        colony_quality::start(UserArgs::last_value("--grafik="), UserArgs::has("--grafik-probe"));
    _quality_fixed = start.fixed;
    _probe = start.forced_slow;
    _governor = colony_quality::Governor(start.forced_slow);
    // Not remembered: the starting level is only applied, while a level lowered by _govern is
    // stored.
    _set_quality(start.level, false);

    connect(_colony, &ColonyWorld::built, this, &ColonyBridge::_on_built);
    if (GameState::exists())
        connect(&GameState::instance(), &GameState::state_updated, this, &ColonyBridge::feed_state);
    _text_timer = new FrameTimer(this);
    connect(_text_timer, &FrameTimer::timeout, this, &ColonyBridge::update_tag_texts);
    _text_timer->start(TEXT_INTERVAL);
    connect(&FrameLoop::instance(), &FrameLoop::frame, this, &ColonyBridge::frame);
}

ColonyBridge::~ColonyBridge() {
    // The world belongs to the viewport's tree, which goes with the viewport.
    _colony = nullptr;
    _construction = nullptr;
}

void ColonyBridge::_make_tag(const QString& key) {
    UI* ui = UI::exists() ? &UI::instance() : nullptr;
    Tag t;
    t.tag = new KitPanel(tag_box(0), _tag_layer);
    t.label = ui ? ui->make_label({}, 10, UiColors::TEXT) : new KitLabel;
    // Plain text keeps a name that contains markup characters from being read as rich text.
    t.label->setTextFormat(Qt::PlainText);
    t.label->setAlignment(Qt::AlignCenter);
    t.tag->column()->addWidget(t.label);
    UiParts::coach_anchor(t.tag, "building:" + key);

    t.bubble = new KitPanel(bubble_box(0), _tag_layer);
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    if (ui) ui->set_spacing(h, 4);
    // If the picture cannot be loaded, the bubble simply shows its text without an icon.
    if (const QImage hammer = UiParts::game_texture("map/ui_hammer.svg"); !hammer.isNull()) {
        auto* icon = new PictureBox(hammer);
        if (ui) ui->set_fixed_size(icon, 13, 13);
        h->addWidget(icon);
    }
    t.bubble_label = ui ? ui->make_label({}, 11, UiColors::ENERGY) : new KitLabel;
    t.bubble_label->setTextFormat(Qt::PlainText);
    h->addWidget(t.bubble_label);
    t.bubble->column()->addWidget(row);
    for (QWidget* w : {static_cast<QWidget*>(t.tag), static_cast<QWidget*>(t.bubble)}) {
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
        for (QWidget* c : w->findChildren<QWidget*>())
            c->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Both stay hidden until _place_tags has worked out a position for them.
        w->hide();
    }
    // _keys keeps the order of Colony::SLOTS, which the hash _tags does not; the loops over all
    // slots go through it.
    _keys.append(key);
    _tags.insert(key, t);
}

// ---- Host operations ----

void ColonyBridge::set_view_frame(const QRectF& frame) {
    // When the rules give no shift for this frame, the world keeps the one it had.
    const auto shift = rules::view_shift(frame, control_pixels::canvas(QSizeF(size())));
    if (shift) _colony->set_view_shift(shift->shift, shift->free_v, shift->free_h);
}

void ColonyBridge::set_compact(bool on) {
    _tag_layer->setVisible(!on);
}

void ColonyBridge::focus_slot(const QString& key) {
    // No value means there is nothing to do now, for example because the world is not built yet.
    // An empty key is a real request: it leaves the focused slot and restores the general view.
    const auto now = _focus.request(key, _colony->is_built());
    if (!now) return;
    if (now->isEmpty())
        _colony->restore_view();
    else
        _colony->focus_slot(*now);
}

// Catches up on what was held back during the build: feed_state returned early on every update,
// and _set_quality changed only the viewport and not the world. A focus still held from before
// comes last.
void ColonyBridge::_on_built() {
    _view->set_environment(_colony->environment());
    feed_state();
    _colony->set_quality(_quality);
    if (const auto held = _focus.on_built()) _colony->focus_slot(*held);
}

// ---- State ----

void ColonyBridge::feed_state() {
    if (!_colony->is_built() || !GameState::exists()) return;
    const GameState& gs = GameState::instance();
    _levels.clear();
    for (const QString& key : _keys)
        _levels.insert(key, gs.building_level(key));
    const QList<QJsonObject> buildings = gs.active_queue("building");
    // Kept for update_tag_texts, which builds the job record from this copy between feeds instead
    // of asking GameState again.
    _building_queue = buildings;
    _running = rules::running_map(buildings, WallClock::now());
    const QSet<QString> running(_running.keyBegin(), _running.keyEnd());

    // Turns a JSON object into counts. A value that is no object gives an empty map, and an entry
    // that is no whole number counts as 0.
    const auto counts = [](const QJsonValue& v) {
        QHash<QString, int> out;
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            out.insert(it.key(), it.value().toInt());
        return out;
    };
    _colony->set_planet(rules::surface_name(gs.planet), rules::place_of(gs.planet));
    _colony->set_state(_levels, running);
    _colony->set_defenses(counts(gs.planet.value("defenses")));
    _colony->set_fleet(counts(gs.planet.value("ships")));

    const bool building = !buildings.isEmpty();
    const bool research = !gs.active_queue("research").isEmpty();
    const QList<QJsonObject> ships = gs.active_queue("ship");
    // Defence jobs also set the yard working, but bay_ship gets the ship queue alone: with only
    // defences queued the shipyard works while the ship list is empty.
    const bool yard = !ships.isEmpty() || !gs.active_queue("defense").isEmpty();
    const QHash<QString, bool> work = {{"robotics_factory", building}, {"nanite_factory", building},
                                       {"research_lab", research},     {"university", research},
                                       {"shipyard", yard}};
    _colony->set_work(work, rules::bay_ship(ships, [](const QString& path) { return Resources::exists(path); }));
    // Refreshes the tags at once, so they do not show the old levels until the next timer tick.
    update_tag_texts();
}

// Runs from the timer as well as after a feed, since the bubble texts and the job record depend on
// the current time. It uses the levels and running jobs of the last feed; only definitions, names,
// requirements and affordability are asked of GameState afresh.
void ColonyBridge::update_tag_texts() {
    const GameState* gs = GameState::exists() ? &GameState::instance() : nullptr;
    const double now = WallClock::now();
    QHash<QString, int> marks;
    for (const QString& key : _keys) {
        Tag& t = _tags[key];
        const int level = _levels.value(key, 0);
        const auto item = _running.constFind(key);
        const bool running = item != _running.cend();
        const QJsonObject definition = gs ? gs->definition("buildings", key) : QJsonObject();
        const rules::SlotMark mark = rules::slot_mark(
            running, definition, level,
            [gs](const QJsonValue& req) { return gs && !gs->missing_requirements(req).isEmpty(); },
            [gs](const QJsonObject& base, double factor, int next) {
                return gs && gs->can_afford(GameState::level_cost(base, factor, next));
            });
        marks.insert(key, mark);

        // A running job wins over the buildable mark, so a slot that is both gets style 2.
        const int style = running ? 2 : mark == rules::MARK_OK ? 1 : 0;
        if (t.tag_style != style) {
            t.tag_style = style;
            t.tag->set_style(tag_box(style));
        }
        const QString name = gs ? gs->display_name(key) : key;
        // At level 3 the tag reads the name and "3"; at level 0 it reads the name and "+".
        set_label(t.label, level > 0 ? QString("%1 %2").arg(name).arg(level) : name + " +",
                  running ? UiColors::ENERGY : UiColors::TEXT);
        // Read by _place_tags on each frame to decide about the bubble, whose text and style are
        // refreshed only while a job runs.
        t.on = running;
        if (running) {
            const rules::Bubble b = rules::bubble(*item, now);
            set_label(t.bubble_label, b.text, b.waiting ? UiColors::TEXT_DIM : UiColors::ENERGY);
            const int bstyle = b.waiting ? 0 : 1;
            if (t.bubble_style != bstyle) {
                t.bubble_style = bstyle;
                t.bubble->set_style(bubble_box(bstyle));
            }
        }
        // Has to follow the text and style changes: _place_tags uses the panels' current sizes to
        // lay them out.
        fit(t.tag);
        fit(t.bubble);
    }
    // The tags above are kept current even during the build; from here on the world itself is
    // addressed, and that needs it built.
    if (!_colony->is_built()) return;
    // Marks go out only when they change. The flag lets the first set through even if it equals
    // the initial value of _marks.
    if (!_marks_sent || marks != _marks) {
        _marks = marks;
        _marks_sent = true;
        _colony->set_slot_marks(marks);
    }
    // From the queue of the last feed, which came with the levels the world holds: a refresh
    // sets the queue before it reports the update, and a finished job read in that gap would
    // end its site before its level rose.
    _colony->set_jobs(rules::job_record(_building_queue, now));
}

// ---- Quality ----

void ColonyBridge::_set_quality(int level, bool remember) {
    _quality = std::clamp(level, 0, 3);
    _view->set_msaa(_quality == 3 ? MSAA : 0);
    _resize_viewport();
    if (_colony->is_built()) _colony->set_quality(_quality);
    if (remember)
        colony_quality::store(_quality, DESKTOP, _probe, UserArgs::first_value("--shot=").has_value());
}

void ColonyBridge::_govern(double dt) {
    // A full-screen replay over the base eats the frame time: the colony is not judged by it.
    const bool covered = !NodeGroups::visible_members("back_handler").isEmpty();
    const bool resting = covered || (Pace::exists() && Pace::instance().resting());
    const bool unfocused = FOCUS_MATTERS && !DeviceFacts::current().window_focused;
    // The governor is told about resting and missing focus rather than skipped, so it sees every
    // frame and can leave such times out of its judgement. No value means the level stays.
    const auto lower = _governor.frame(dt, _quality, _quality_fixed, resting, unfocused);
    if (!lower) return;
    _set_quality(*lower, true);
    console_line(QString("Kolonieansicht: Grafikstufe gesenkt auf %1").arg(_quality));
}

// Three units meet in this class: widget points, control pixels (points divided by unit) and
// viewport pixels (control pixels times _px_scale). This method sets _px_scale, so it has to run
// whenever the widget size or the quality level changes.
void ColonyBridge::_resize_viewport() {
    const double unit = control_pixels::unit_points();
    const auto sized = rules::viewport_size(control_pixels::canvas(QSizeF(size())), unit * devicePixelRatioF(), _quality);
    // Without a usable size, the old viewport size and scale stay in force.
    if (!sized) return;
    _px_scale = sized->scale;
    if (sized->viewport != _view->size()) _view->set_size(sized->viewport);
    _colony->set_viewport_size(_view->size());
}

// ---- Frame work ----

void ColonyBridge::frame(double dt) {
    // A hidden bridge does no work at all, so the colony stands still until it is shown again.
    if (!_active) return;
    _colony->step(dt);
    _view->render_if_due();
    // The world is stepped and drawn before this test because it also needs its frames while it is
    // being built. Judging the frame time starts only afterwards, so slow build frames do not
    // lower the quality.
    if (!_colony->is_built()) return;
    _govern(dt);
    _place_tags();
}

// Works in control pixels and converts only at the edges: panel sizes are divided by unit on the
// way in, positions multiplied by it on the way out. With a unit of 1.5, a panel 90 points wide
// enters as 60, and a result of x = 100 moves it to 150.
void ColonyBridge::_place_tags() {
    const double unit = control_pixels::unit_points();
    const QSizeF area = control_pixels::canvas(QSizeF(size()));
    if (_tag_layer->size() != size()) _tag_layer->resize(size());
    const bool far = _colony->camera_distance() > rules::TAG_FAR;
    for (const QString& key : _keys) {
        Tag& t = _tags[key];
        const auto [anchor, front] = _colony->slot_screen_pos(key);
        rules::TagInput in;
        in.anchor = anchor;
        in.in_front = front;
        in.far = far;
        in.level = _levels.value(key, 0);
        in.bubble_on = t.on;
        in.tag = QSizeF(t.tag->size()) / unit;
        in.bubble = QSizeF(t.bubble->size()) / unit;
        const rules::TagPlace p = rules::place_tag(in, _px_scale, area);
        // Moved before it is shown, so a tag that reappears does not flash up at its old place.
        if (p.tag_shown) t.tag->move((p.tag_at * unit).toPoint());
        if (p.bubble_shown) t.bubble->move((p.bubble_at * unit).toPoint());
        // isVisibleTo asks about the panel's own state within the layer. isVisible would be false
        // for every panel while compact mode hides the layer, and setVisible would then be called
        // on each frame.
        if (t.tag->isVisibleTo(_tag_layer) != p.tag_shown) t.tag->setVisible(p.tag_shown);
        if (t.bubble->isVisibleTo(_tag_layer) != p.bubble_shown) t.bubble->setVisible(p.bubble_shown);
    }
}

// Reports the tags in control pixels. Since visibility is judged relative to the layer, tags are
// listed even while set_compact hides the layer itself.
QList<ColonyBridge::ShownTag> ColonyBridge::shown_tags() const {
    const double unit = control_pixels::unit_points();
    QList<ShownTag> out;
    for (const QString& key : _keys) {
        const Tag& t = _tags[key];
        if (!t.tag->isVisibleTo(_tag_layer)) continue;
        const QRectF r(t.tag->geometry());
        out.append({key, t.label->text(), QRectF(r.topLeft() / unit, r.size() / unit),
                    t.bubble->isVisibleTo(_tag_layer) ? t.bubble_label->text() : QString()});
    }
    return out;
}

// ---- Visibility ----

void ColonyBridge::showEvent(QShowEvent* event) {
    ColonyBridgeView::showEvent(event);
    _set_active(true);
}

void ColonyBridge::hideEvent(QHideEvent* event) {
    ColonyBridgeView::hideEvent(event);
    _set_active(false);
}

void ColonyBridge::_set_active(bool on) {
    // Showing or hiding twice in a row changes nothing.
    if (_active == on) return;
    _active = on;
    _view->set_update_mode(on ? Viewport::UpdateMode::Always : Viewport::UpdateMode::Never);
}

// ---- Input ----

void ColonyBridge::_touch(QTouchEvent* event) {
    const double unit = control_pixels::unit_points();
    for (const QEventPoint& p : event->points()) {
        const QPointF at = p.position() / unit;
        if (p.state() == QEventPoint::Pressed) {
            _taps.press(p.id(), at);
        } else if (p.state() == QEventPoint::Released) {
            // release() stands first so that it runs, and the finger is forgotten, even when the
            // event is a cancel and no tap may result.
            const bool tap = _taps.release(p.id(), at) && event->type() != QEvent::TouchCancel;
            if (tap && _colony->is_built()) {
                const QString key = _colony->pick_slot(at * _px_scale);
                if (!key.isEmpty()) emit slot_tapped(key);
            }
        } else if (p.state() == QEventPoint::Updated) {
            _taps.drag(at);
        }
    }
    // A cancel can carry points that are not in the released state; they are released too, and the
    // results ignored, so no finger stays pressed in _taps.
    if (event->type() == QEvent::TouchCancel)
        for (const QEventPoint& p : event->points())
            _taps.release(p.id(), p.position() / unit);
}

bool ColonyBridge::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        _touch(static_cast<QTouchEvent*>(event));
        // The event carries widget points, so the factor goes straight to viewport pixels: with
        // _px_scale 3 and unit 1.5 it is 2, and 150 points become 300 pixels, the same as 100
        // control pixels times 3.
        _colony->handle_input(event, _px_scale / control_pixels::unit_points());
        // Qt sends the updates and the end of a touch only to a widget that accepted its
        // beginning.
        event->accept();
        return true;
    case QEvent::NativeGesture:
        _colony->handle_input(event, _px_scale / control_pixels::unit_points());
        event->accept();
        return true;
    default:
        return ColonyBridgeView::event(event);
    }
}

void ColonyBridge::wheelEvent(QWheelEvent* event) {
    _colony->handle_input(event, _px_scale / control_pixels::unit_points());
    event->accept();
}

void ColonyBridge::resizeEvent(QResizeEvent*) {
    _tag_layer->resize(size());
    _resize_viewport();
}

void ColonyBridge::paintEvent(QPaintEvent*) {
    // Draws the viewport's latest picture and renders nothing itself; frame_ready asks for this
    // repaint whenever a new picture is there.
    control_pixels::paint(this, _view->image(), UiColors::BG);
}
