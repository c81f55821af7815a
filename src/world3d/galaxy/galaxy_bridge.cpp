/*
 * Shows the galaxy world inside a widget: a viewport renders it off screen, `paintEvent` draws the
 * picture, and a transparent layer of small tags lies on top. Each frame moves the widget towards
 * its target, steps the world and places the tags again, while tag texts are refreshed at
 * intervals and after data or view changes. Touches and the mouse become finger events, either
 * directly or through an event filter on the parent. Positions are in widget points here and in
 * pixels in the world, with `_px_scale` converting between them.
 */
#include "galaxy_bridge.h"

#include "control_pixels.h"
#include "galaxy_world.h"

#include "frame_loop.h"
#include "kit_label.h"
#include "kit_panel.h"
#include "mouse_finger.h"
#include "pace.h"
#include "ui.h"
#include "viewport.h"

#include <QJsonArray>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace galaxy_bridge;

namespace {
constexpr int MSAA = 2;
// A real left-button event stands for finger 0 while the platform's pointer setting is on; mouse
// events that Qt made from touches are left to the touch path.
bool mouse_is_finger(const QMouseEvent* event) {
    return event->source() == Qt::MouseEventNotSynthesized && MouseFinger::enabled();
}
constexpr double TEXT_INTERVAL = 0.2;

double unit() {
    // Without the interface singleton one unit counts as one point, so the tags still work.
    return UI::exists() ? UI::instance().unit_points() : 1.0;
}

StyleBox tag_style(const QColor& border, double border_alpha) {
    StyleBox box;
    box.bg = QColor::fromRgbF(11 / 255.0, 14 / 255.0, 26 / 255.0, 0.8);
    box.border = with_alpha(border, border_alpha);
    box.set_border_width_all(1);
    box.set_corner_radius_all(6);
    box.content_margin = QMarginsF(6, 1, 6, 1);
    return box;
}

KitLabel* tag_label(double font_size, const QColor& color) {
    KitLabel* label = UI::exists() ? UI::instance().make_label({}, font_size, color) : new KitLabel;
    // Plain text keeps Qt from reading markup out of a name.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

void set_label_color(KitLabel* label, const QColor& color) {
    QPalette pal = label->palette();
    // An unchanged colour returns early, because setting a palette makes Qt send change events and
    // repaint.
    if (pal.color(QPalette::WindowText) == color) return;
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
}
} // namespace

GalaxyBridge::GalaxyBridge(QWidget* parent) : GalaxyBridgeView(parent) {
    setAttribute(Qt::WA_AcceptTouchEvents);
    // Qt no longer clears the background before painting, so `paintEvent` has to cover the whole
    // widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    _view = std::make_unique<Viewport>();
    _view->set_msaa(MSAA);
    _view->set_update_mode(Viewport::UpdateMode::Always);
    if (Pace::exists()) Pace::instance().drive(_view.get(), this);
    // A finished picture only asks for a repaint; the drawing itself happens in `paintEvent`.
    connect(_view.get(), &Viewport::frame_ready, this, qOverload<>(&QWidget::update));

    _world = new GalaxyWorld();
    _world->set_embedded(true);
    // From here the viewport's tree owns the world, and `_world` is only a borrowed pointer.
    _view->root()->add_child(_world);
    _view->set_environment(_world->environment());
    connect(_world, &GalaxyWorld::system_tapped, this, &GalaxyBridgeView::system_tapped);
    connect(_world, &GalaxyWorld::planet_tapped, this, &GalaxyBridgeView::planet_tapped);

    _tag_layer = new QWidget(this);
    _tag_layer->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The tags are made once as fixed pools and reused. A tag is tied to its content by index
    // alone: system tag i labels entry i of `_shown_systems`, and planets and fleets work the same
    // way.
    for (int i = 0; i < SYSTEM_TAGS; ++i)
        _system_tags.push_back(_make_tag(10, UiColors::TEXT_DIM, UiColors::BORDER, 1.0));
    _own_tag = _make_tag(11, COL_OWN, COL_OWN, 0.7);
    for (int i = 0; i < FLEET_TAGS; ++i)
        _fleet_tags.push_back(_make_tag(10, UiColors::ACCENT_WARM, UiColors::BORDER, 1.0));
    for (int i = 0; i < PLANET_TAGS; ++i)
        _planet_tags.push_back(_make_planet_tag());
    _focus_tag = _make_tag(12, UiColors::ACCENT, UiColors::ACCENT, 0.6);

    _resize_viewport();
    _watch_host();
    connect(&FrameLoop::instance(), &FrameLoop::frame, this, &GalaxyBridge::frame);
}

GalaxyBridge::~GalaxyBridge() {
    // The world belongs to the viewport's tree, which goes with the viewport.
    _world = nullptr;
}

GalaxyBridge::Tag GalaxyBridge::_make_tag(double font_size, const QColor& color, const QColor& border,
                                          double border_alpha) {
    Tag tag;
    tag.panel = new KitPanel(tag_style(border, border_alpha), _tag_layer);
    tag.panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    tag.label = tag_label(font_size, color);
    tag.panel->column()->addWidget(tag.label);
    tag.border = border;
    tag.border_alpha = border_alpha;
    // A tag starts hidden; only `place_tags` shows it, once it has a position.
    tag.panel->hide();
    return tag;
}

GalaxyBridge::Tag GalaxyBridge::_make_planet_tag() {
    Tag tag = _make_tag(11, UiColors::TEXT, UiColors::BORDER, 1.0);
    // Of the tags only planet tags get this second line, so shared code has to test `owner` for
    // null.
    tag.owner = tag_label(9, UiColors::TEXT_DIM);
    tag.panel->column()->addWidget(tag.owner);
    if (UI::exists())
        UI::instance().set_spacing(tag.panel->column(), -2);
    else
        tag.panel->column()->setSpacing(-2);
    return tag;
}

void GalaxyBridge::_style_tag(Tag& tag, const QColor& border, double border_alpha) {
    // Runs for each shown planet at every text refresh, so an unchanged border must not set the
    // style again.
    if (tag.border == border && tag.border_alpha == border_alpha) return;
    tag.border = border;
    tag.border_alpha = border_alpha;
    tag.panel->set_style(tag_style(border, border_alpha));
}

void GalaxyBridge::_set_text(Tag& tag, const QString& text, const QColor& color) {
    set_label_color(tag.label, color);
    if (tag.label->text() != text) tag.label->setText(text);
    _fit(tag);
}

void GalaxyBridge::_fit(Tag& tag) {
    // Also after a change of the interface unit, which scales the fonts.
    if (tag.panel->size() != tag.panel->sizeHint()) tag.panel->adjustSize();
}

// ---- Host operations ----

void GalaxyBridge::follow(QWidget* target) {
    _target = target;
}

void GalaxyBridge::set_hint_area(QWidget* area) {
    _hint_area = area;
}

void GalaxyBridge::set_data(int count, const QJsonArray& systems, int own_system) {
    _world->set_systems(count, systems, own_system);
    // Refreshing right away saves waiting for the next interval, so the tags match the new data on
    // the next frame.
    update_tag_texts();
}

void GalaxyBridge::set_revealed(const QList<int>& systems) {
    QJsonArray list;
    for (int s : systems)
        list.append(s);
    _world->set_revealed(list);
}

void GalaxyBridge::set_fleets(const QJsonArray& fleets) {
    _world->set_fleets(fleets);
}

void GalaxyBridge::center_on(int system) {
    _world->center_on(system);
}

void GalaxyBridge::zoom_step(double factor) {
    _world->zoom_step(factor);
}

void GalaxyBridge::open_system(int system) {
    _world->show_system(system, true);
    update_tag_texts();
}

void GalaxyBridge::set_system(int system, const QJsonArray& slot_list, int positions, bool revealed,
                              const QJsonArray& fleets) {
    _world->set_system_slots(system, slot_list, positions, revealed, fleets);
    update_tag_texts();
}

void GalaxyBridge::open_map() {
    _world->show_map(true);
    update_tag_texts();
}

// ---- Frame work ----

void GalaxyBridge::frame(double dt) {
    // While hidden nothing is stepped or rendered, and the text timer stands still.
    if (!_active || !_world) return;
    // The widget moves first, so the step, the rendering and the tag positions of this frame all
    // use the new size.
    _follow_step(dt);
    _world->step(dt);
    _view->render_if_due();
    _text_timer += dt;
    if (_text_timer >= TEXT_INTERVAL) {
        // Starts again from zero instead of keeping the surplus: with frames of 0.03 seconds the
        // texts refresh on the seventh, at 0.21.
        _text_timer = 0;
        update_tag_texts();
    }
    // Placed every frame, not just with the texts, because the camera may move in between.
    if (_world->is_built()) place_tags();
}

void GalaxyBridge::_follow_step(double dt) {
    QWidget* parent = parentWidget();
    if (!_target || !_target->isVisible() || !parent) return;
    // Target and bridge may have different parents, so both rectangles are compared in global
    // coordinates. With the parent at (100, 50) sized 800 x 600 and the target at (700, 100) sized
    // 400 x 300, the visible part is 200 wide, and the wanted geometry is (600, 50) sized 200 x
    // 300.
    const QRectF target(QPointF(_target->mapToGlobal(QPointF(0, 0))), QSizeF(_target->size()));
    const QPointF parent_pos = parent->mapToGlobal(QPointF(0, 0));
    const QRectF rect = target.intersected(QRectF(parent_pos, QSizeF(parent->size())));
    const QRectF wanted(rect.topLeft() - parent_pos, rect.size());
    // A target scrolled out of the parent or almost closed leaves the bridge at its last geometry.
    if (wanted.width() < 2 || wanted.height() < 2) return;
    // The first placement starts at the wanted rectangle and so does not glide in from elsewhere.
    const QRectF now = _placed ? _geom : wanted;
    _placed = true;
    // The unrounded rectangle is kept, so that steps smaller than a point add up over several
    // frames instead of being lost to rounding.
    _geom = follow_step(now, wanted, dt);
    const QRect applied = _geom.toRect();
    if (applied != geometry()) setGeometry(applied);
}

void GalaxyBridge::_resize_viewport() {
    const auto sized = render_size(QSizeF(size()), devicePixelRatioF());
    // With no usable size the old picture size and scale stay in force together.
    if (!sized) return;
    _px_scale = sized->scale;
    if (sized->pixels != _view->size()) _view->set_size(sized->pixels);
}

// Sets texts, colours and the lists of what is to be labelled, but shows no tag; visibility is
// left to `place_tags`. During a transition both lists stay empty, which hides the system and
// planet tags.
void GalaxyBridge::update_tag_texts() {
    if (!_world || !_world->is_built()) return;
    const bool map = _world->mode() == "map";
    const bool busy = _world->in_transition();
    const UI* ui = UI::exists() ? &UI::instance() : nullptr;
    const auto coord = [ui](int system) { return ui ? ui->coord_text(system) : QString::number(system); };

    _shown_systems.clear();
    if (map && !busy)
        for (int s : _world->label_systems(SYSTEM_TAGS))
            _shown_systems.push_back(s);
    for (size_t i = 0; i < _system_tags.size(); ++i) {
        // Tags beyond the list keep their old text; `place_tags` hides them.
        if (i >= _shown_systems.size()) continue;
        const TextTag t = system_tag(_world->system_entry(_shown_systems[i]), coord(_shown_systems[i]));
        _set_text(_system_tags[i], t.text, t.color);
    }

    const int own = _world->own_system();
    // Without an own system the text is empty, which `place_tags` takes as a reason to hide the
    // tag.
    _set_text(_own_tag, own > 0 ? QString("Dein System %1").arg(coord(own)) : QString(), COL_OWN);

    // A transition counts as having no focus, so the hint does not appear halfway through.
    const int focus = busy ? 0 : _world->focus_system();
    _focus_tag.on = focus > 0;
    if (_focus_tag.on)
        _set_text(_focus_tag, QString("System %1 · tippen oder weiter zoomen zum Öffnen").arg(coord(focus)),
                  UiColors::ACCENT);

    const auto markers = _world->fleet_markers();
    for (size_t i = 0; i < _fleet_tags.size() && i < markers.size(); ++i) {
        const QVector3D c = markers[i].color;
        _set_text(_fleet_tags[i], UI::fmt_duration(markers[i].rest), QColor::fromRgbF(c.x(), c.y(), c.z()));
    }

    _shown_planets.clear();
    if (!map && !busy)
        for (int p : _world->planet_positions())
            _shown_planets.push_back(p);
    const bool revealed = _world->system_revealed();
    const int selected = _world->selected_planet();
    for (size_t i = 0; i < _planet_tags.size() && i < _shown_planets.size(); ++i) {
        Tag& tag = _planet_tags[i];
        const int p = _shown_planets[i];
        // The entry is worked out anew at each refresh, so a change of selection or reveal state
        // shows up here without a separate signal.
        const PlanetTag t = planet_tag(p, _world->planet_slot(p), revealed, selected);
        set_label_color(tag.owner, t.owner_color);
        set_label_color(tag.label, t.name_color);
        _style_tag(tag, t.border, t.border_alpha);
        // Kept for `place_tags`, where it decides the planet's turn and how far below it the tag
        // hangs.
        tag.prio = t.prio;
        // Asks for visibility relative to the panel, because `isVisible` would be false for each
        // line of a hidden tag.
        if (tag.owner->isVisibleTo(tag.panel) != t.owner_shown) tag.owner->setVisible(t.owner_shown);
        if (tag.owner->text() != t.owner) tag.owner->setText(t.owner);
        if (tag.label->text() != t.name) tag.label->setText(t.name);
        // Fitted last, since the size depends on both lines and on whether the owner line is
        // shown.
        _fit(tag);
    }
}

void GalaxyBridge::_hide_all_tags() {
    for (Tag* t : {&_own_tag, &_focus_tag})
        t->panel->hide();
    for (auto* pool : {&_system_tags, &_fleet_tags, &_planet_tags})
        for (Tag& t : *pool)
            t.panel->hide();
}

// Hands out space in order of importance: focus hint, own system, other systems, planets, then
// fleets. `taken` starts empty each frame and collects the rectangles given away, so a tag that
// gets no room is hidden and an earlier one keeps its place.
void GalaxyBridge::place_tags() {
    const double u = unit();
    const QSizeF area(width(), height());
    // The layer must match the widget before placing, as tag positions are relative to it.
    if (_tag_layer->size() != size()) _tag_layer->resize(size());
    const bool map = _world->mode() == "map";
    const bool busy = _world->in_transition();
    Placement taken(1.0 * u);
    const auto show_at = [](Tag& tag, const QPointF& at, bool on) {
        if (on) tag.panel->move(at.toPoint());
        tag.panel->setVisible(on);
    };
    // The position is first kept within the width and then tested for room, so the test sees the
    // rectangle that will really be used.
    const auto place_below = [&](Tag& tag, const QPointF& anchor) {
        const QSizeF sz(tag.panel->size());
        const QPointF at = clamp_below(anchor, sz, area.width(), 2 * u);
        show_at(tag, at, taken.place(QRectF(at, sz)));
    };

    // The focus hint always wins.
    if (map && !busy && _focus_tag.on) {
        const QSizeF sz(_focus_tag.panel->size());
        // The hint uses the hint area while that is visible, converted to this widget's
        // coordinates, and otherwise the whole widget.
        QRectF free(QPointF(0, 0), area);
        if (_hint_area && _hint_area->isVisible())
            free = QRectF(mapFromGlobal(_hint_area->mapToGlobal(QPointF(0, 0))), QSizeF(_hint_area->size()));
        const QPointF at = focus_hint_at(free, sz, area, u);
        // Reserves the space without asking, so that the tags placed below have to give way.
        taken.take(QRectF(at, sz));
        show_at(_focus_tag, at, true);
    } else {
        _focus_tag.panel->hide();
    }

    const double gap = label_gap(_world->camera_distance()) * u;
    const int own = _world->own_system();
    bool own_shown = false;
    // The text can still be empty until the next refresh, and an empty box must not be shown.
    if (map && !busy && own > 0 && !_own_tag.label->text().isEmpty()) {
        const auto [px, front] = _world->system_screen_pos(own);
        // From pixels to widget points: at a scale of 2, pixel 300 is point 150.
        const QPointF p = px / _px_scale;
        if (front && on_screen(p, area, u)) {
            place_below(_own_tag, p + QPointF(0, gap + 8 * u));
            own_shown = true;
        }
    }
    if (!own_shown) _own_tag.panel->hide();

    for (size_t i = 0; i < _system_tags.size(); ++i) {
        Tag& tag = _system_tags[i];
        if (!map || busy || i >= _shown_systems.size()) {
            tag.panel->hide();
            continue;
        }
        const auto [px, front] = _world->system_screen_pos(_shown_systems[i]);
        const QPointF p = px / _px_scale;
        if (front && on_screen(p, area, u))
            place_below(tag, p + QPointF(0, gap));
        else
            tag.panel->hide();
    }

    // Three lists run in parallel, one entry per planet on screen. They are gathered first because
    // the order of placing depends on all priorities, not on the order of the planets.
    std::vector<int> candidates, prios;
    std::vector<QPointF> anchors;
    for (size_t i = 0; i < _planet_tags.size(); ++i) {
        Tag& tag = _planet_tags[i];
        if (map || busy || i >= _shown_planets.size()) {
            tag.panel->hide();
            continue;
        }
        const GalaxyWorld::PlanetScreen at = _world->planet_screen_pos(_shown_planets[i]);
        const QPointF p = at.pos / _px_scale;
        if (!at.front || !on_screen(p, area, u)) {
            tag.panel->hide();
            continue;
        }
        // With a radius of 40 pixels, a scale of 2 and a unit of 1, the tag hangs 20 x 1.1 + 5 =
        // 27 points below the planet's centre, or 35 from priority 3 on.
        const double drop = at.radius / _px_scale * (tag.prio >= 3 ? 1.5 : 1.1) + 5 * u;
        candidates.push_back(int(i));
        prios.push_back(tag.prio);
        anchors.push_back(p + QPointF(0, drop));
    }
    // `k` is a position in the gathered lists; `candidates[k]` leads back to the tag, since
    // planets off screen were skipped.
    for (int k : placement_order(prios))
        place_below(_planet_tags[candidates[k]], anchors[k]);

    const auto markers = _world->fleet_markers();
    for (size_t i = 0; i < _fleet_tags.size(); ++i) {
        Tag& tag = _fleet_tags[i];
        // Neither the map nor the transition state is tested here; the marker's own visible flag
        // decides.
        if (i >= markers.size()) {
            tag.panel->hide();
            continue;
        }
        const QPointF p = markers[i].pos / _px_scale;
        if (!markers[i].visible || !on_screen(p, area, u) || tag.label->text().isEmpty()) {
            tag.panel->hide();
            continue;
        }
        const QSizeF sz(tag.panel->size());
        // Raising the anchor by the tag's height and 12 units puts it above the marker: 30 points
        // for a tag 18 high at unit 1.
        place_below(tag, p + QPointF(0, -sz.height() - 12 * u));
    }
}

std::vector<GalaxyBridge::ShownTag> GalaxyBridge::shown_tags() const {
    std::vector<ShownTag> out;
    const auto add = [&](const QString& kind, const Tag& tag) {
        // Measured against the tag layer, so the result does not depend on whether the window
        // itself is shown.
        if (!tag.panel->isVisibleTo(_tag_layer)) return;
        QString text = tag.label->text();
        if (tag.owner && tag.owner->isVisibleTo(tag.panel)) text += "\n" + tag.owner->text();
        out.push_back({kind, text, QRectF(tag.panel->geometry())});
    };
    add("focus", _focus_tag);
    add("own", _own_tag);
    for (const Tag& t : _system_tags)
        add("system", t);
    for (const Tag& t : _planet_tags)
        add("planet", t);
    for (const Tag& t : _fleet_tags)
        add("fleet", t);
    return out;
}

// ---- Visibility ----

void GalaxyBridge::showEvent(QShowEvent* event) {
    GalaxyBridgeView::showEvent(event);
    _set_active(true);
}

void GalaxyBridge::hideEvent(QHideEvent* event) {
    GalaxyBridgeView::hideEvent(event);
    _set_active(false);
}

void GalaxyBridge::_set_active(bool on) {
    // Repeated show or hide events change nothing.
    if (_active == on) return;
    _active = on;
    _view->set_update_mode(on ? Viewport::UpdateMode::Always : Viewport::UpdateMode::Never);
    // Hidden here because no frame runs while inactive; after the next activation `place_tags`
    // brings them back.
    if (!on) _hide_all_tags();
}

// ---- Input ----

void GalaxyBridge::_touch(int phase, int finger, const QPointF& at) {
    // Set at every event, since the interface unit can change while the program runs.
    _taps.set_slop(TAP_SLOP * unit());
    if (phase == 0) {
        _taps.press(finger, at);
        _world->touch(0, finger, at, _px_scale);
    } else if (phase == 1) {
        _taps.move(at);
        _world->touch(1, finger, at, _px_scale);
    } else {
        // A cancelled touch (phase 3) ends without a tap.
        const bool tapped = _taps.release(finger, at) && phase == 2;
        // A cancel still reaches the world as a release, so no finger stays down there. The tap
        // tracker is released in both cases too, because its call comes before the phase test.
        _world->touch(2, finger, at, _px_scale);
        // `touch` gets points and the scale, while `tap_at` takes pixels: (150, 80) at a scale of
        // 2 becomes (300, 160).
        if (tapped) _world->tap_at(at * _px_scale);
    }
}

void GalaxyBridge::_touch_points(QTouchEvent* event, const QPointF& offset) {
    const bool cancel = event->type() == QEvent::TouchCancel;
    for (const QEventPoint& p : event->points()) {
        // The offset turns host coordinates into the bridge's own; events sent to the bridge
        // itself pass zero.
        const QPointF at = p.position() - offset;
        // A resting finger matches no branch and is skipped, unless the whole touch is cancelled,
        // which ends it as well.
        if (p.state() == QEventPoint::Pressed)
            _touch(0, p.id(), at);
        else if (p.state() == QEventPoint::Released || cancel)
            _touch(cancel ? 3 : 2, p.id(), at);
        else if (p.state() == QEventPoint::Updated)
            _touch(1, p.id(), at);
    }
}

bool GalaxyBridge::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        _touch_points(static_cast<QTouchEvent*>(event), {});
        event->accept();
        // Accepting the begin event is what makes Qt send the updates and the end of that touch
        // here.
        return true;
    case QEvent::NativeGesture:
        _world->handle_input(event, _px_scale);
        event->accept();
        return true;
    case QEvent::ParentChange:
        // The filter has to move along to the new parent; the event then still goes on to the base
        // class.
        _watch_host();
        break;
    default:
        break;
    }
    return GalaxyBridgeView::event(event);
}

// ---- Input through the host ----

void GalaxyBridge::_watch_host() {
    if (_host == parentWidget()) return;
    if (_host) _host->removeEventFilter(this);
    _host = parentWidget();
    // A gesture begun on the old host will not end on the new one, so neither may count as
    // running.
    _host_touch = _host_mouse = false;
    if (!_host) return;
    // Touches that no control takes then reach the host, where the filter sees them.
    _host->setAttribute(Qt::WA_AcceptTouchEvents);
    _host->installEventFilter(this);
}

bool GalaxyBridge::_shows_through(const QPointF& host_pos) const {
    // The position is in host coordinates, the same as `geometry()`.
    if (!isVisible() || !geometry().contains(host_pos.toPoint())) return false;
    // Only bare holders (plain widgets that do nothing with input) may lie above the bridge here.
    for (QWidget* w = _host->childAt(host_pos.toPoint()); w && w != _host; w = w->parentWidget()) {
        if (w == this) return true;
        // Compares the exact class, so a subclass such as a button blocks the bridge. The walk
        // goes up to the host because a plain widget may sit inside such a control.
        if (w->metaObject() != &QWidget::staticMetaObject) return false;
    }
    return true;
}

bool GalaxyBridge::eventFilter(QObject* watched, QEvent* event) {
    // False lets the event go on to the host as usual.
    if (watched != _host || !_active) return false;
    return _host_input(event);
}

// Whether a gesture belongs to the bridge is settled at its start and remembered in `_host_touch`
// or `_host_mouse`. Later moves are followed even over other controls, and a gesture that began on
// a control is left alone to its end.
bool GalaxyBridge::_host_input(QEvent* event) {
    const QPointF offset = pos();
    switch (event->type()) {
    case QEvent::TouchBegin: {
        auto* touch = static_cast<QTouchEvent*>(event);
        // The first point decides for the whole touch, including fingers that are added later.
        _host_touch = !touch->points().isEmpty() && _shows_through(touch->points().first().position());
        if (!_host_touch) return false;
        _touch_points(touch, offset);
        event->accept();
        return true;
    }
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        if (!_host_touch) return false;
        _touch_points(static_cast<QTouchEvent*>(event), offset);
        // End and cancel both close the gesture, after their points have been passed on.
        if (event->type() != QEvent::TouchUpdate) _host_touch = false;
        event->accept();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!mouse_is_finger(mouse)) return false;
        const int phase = event->type() == QEvent::MouseButtonPress ? 0
                          : event->type() == QEvent::MouseMove      ? 1
                                                                    : 2;
        if (phase == 0) {
            if (mouse->button() != Qt::LeftButton || !_shows_through(mouse->position())) return false;
            // From now on moves and the left release are taken; a release of another button does
            // not end the drag.
            _host_mouse = true;
        } else if (!_host_mouse || (phase == 2 && mouse->button() != Qt::LeftButton)) {
            return false;
        }
        if (phase == 2) _host_mouse = false;
        // With the bridge at (100, 50), host position (500, 300) becomes (400, 250).
        _touch(phase, MouseFinger::FINGER, mouse->position() - offset);
        event->accept();
        return true;
    }
    case QEvent::Wheel:
        // Wheel and trackpad events are judged one by one, with no remembered start.
        if (!_shows_through(static_cast<QWheelEvent*>(event)->position())) return false;
        _world->handle_input(event, _px_scale);
        event->accept();
        return true;
    case QEvent::NativeGesture:
        if (!_shows_through(static_cast<QNativeGestureEvent*>(event)->position())) return false;
        _world->handle_input(event, _px_scale);
        event->accept();
        return true;
    default:
        return false;
    }
}

void GalaxyBridge::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !mouse_is_finger(event)) {
        // An ignored mouse event travels on to the parent widget.
        event->ignore();
        return;
    }
    _touch(0, MouseFinger::FINGER, event->position());
    event->accept();
}

void GalaxyBridge::mouseMoveEvent(QMouseEvent* event) {
    // A move has no button of its own, so the held buttons are tested.
    if (!(event->buttons() & Qt::LeftButton) || !mouse_is_finger(event)) {
        event->ignore();
        return;
    }
    _touch(1, MouseFinger::FINGER, event->position());
    event->accept();
}

void GalaxyBridge::mouseReleaseEvent(QMouseEvent* event) {
    // On release the held buttons no longer include the left one, so the button that caused the
    // event is tested.
    if (event->button() != Qt::LeftButton || !mouse_is_finger(event)) {
        event->ignore();
        return;
    }
    _touch(2, MouseFinger::FINGER, event->position());
    event->accept();
}

void GalaxyBridge::wheelEvent(QWheelEvent* event) {
    _world->handle_input(event, _px_scale);
    event->accept();
}

void GalaxyBridge::resizeEvent(QResizeEvent*) {
    // Layer and picture follow together, so tags and world keep the same area until the next
    // frame.
    _tag_layer->resize(size());
    _resize_viewport();
}

void GalaxyBridge::paintEvent(QPaintEvent*) {
    control_pixels::paint(this, _view->image(), UiColors::BG);
}
