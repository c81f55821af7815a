/*
 * Shows the base either as a flat picture that can be dragged and tapped or, if the gate allows it
 * and a bridge can be made, as a 3D colony under the same chips and bars. _build settles that
 * choice and later code branches on _three_d. State updates enter through _refresh, which runs
 * _layout_slots; this sets the camera and the slot boxes that painting, tags and taps all read.
 * Until the first fit sets _centered, no building is drawn or hit. One sheet is held at a time,
 * and in 3D it also steers the bridge's focus and frame.
 */
#include "base_view.h"

#include "api.h"
#include "building_sheet.h"
#include "frame_loop.h"
#include "frame_timer.h"
#include "game_state.h"
#include "kit_button.h"
#include "kit_label.h"
#include "kit_layout.h"
#include "kit_openers.h"
#include "kit_panel.h"
#include "levels_table.h"
#include "mouse_finger.h"
#include "resources.h"
#include "tasks_sheet.h"
#include "ui.h"
#include "ui_parts.h"
#include "user_args.h"
#include "view_registry.h"
#include "wall_clock.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QTouchEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {
const QColor SHADE = QColor::fromRgbF(0.02f, 0.027f, 0.059f);
const QColor TAG_BG = QColor::fromRgbF(11 / 255.0, 14 / 255.0, 26 / 255.0, 0.9);
const QColor CD_BG = QColor::fromRgbF(11 / 255.0, 14 / 255.0, 26 / 255.0, 0.95);
const QColor JOB_BORDER("#996b2b");
const QColor RING = QColor::fromRgbF(138 / 255.0, 149 / 255.0, 184 / 255.0, 0.5);

// A running job changes nothing but the border's colour. Width, radius and margins are the same in
// both states, so a tag does not jump when a job starts or ends.
StyleBox tag_style(bool job, double radius, double mx, double my, const QColor& bg) {
    StyleBox box;
    box.bg = bg;
    box.border = job ? JOB_BORDER : UI::BORDER;
    box.set_border_width_all(1);
    box.set_corner_radius_all(radius);
    box.content_margin = QMarginsF(mx, my, mx, my);
    return box;
}

// Recolours a label only when its colour changes (a style sheet is costly to apply four times a
// second for every tag).
void set_colour(QLabel* label, const QColor& colour) {
    // A label that was never coloured has no "tone" yet and yields an invalid QColor. That differs
    // from any real colour, so the first call does set the style sheet.
    if (label->property("tone").value<QColor>() == colour) return;
    label->setProperty("tone", colour);
    label->setStyleSheet(QString("color: %1;").arg(qss_color(colour)));
}

// Turns a missing path into an empty string, which _set_surface tests for before it asks for the
// full picture.
QString asset(const QString& prefix, const QString& key, const QString& suffix) {
    return Resources::key_path(prefix, key, suffix).value_or(QString());
}
} // namespace

BaseView::BaseView(QWidget* parent) : BasePlaceView(parent) {
    MouseFinger::receive(this);
    _build();
}

// The sheet goes first, while this view is still whole: its destroyed signal may call
// _on_sheet_gone, which needs a living BaseView.
BaseView::~BaseView() {
    if (_sheet) delete _sheet.data();
}

void BaseView::_build() {
    UI& ui = UI::instance();
    // The choice must be final before the slot loop below, because tags and countdowns are made
    // for the flat picture alone. If the gate says yes but no bridge can be created, the view
    // falls back to the flat picture.
    _three_d = ViewRegistry::three_d_gate(BRIDGE, WORLD);
    if (_three_d) {
        _bridge = ViewRegistry::create<ColonyBridgeView>(BRIDGE);
        if (_bridge) {
            _bridge->setParent(this);
            _bridge->setGeometry(rect());
            connect(_bridge, &ColonyBridgeView::slot_tapped, this,
                    [this](const QString& key) { _open_sheet(key); });
        } else {
            _three_d = false;
        }
    }
    // Slot elements in drawing order: lower buildings over higher ones.
    for (const base_rules::Slot& s : base_rules::SLOTS) {
        SlotElement el;
        el.key = s.key;
        el.phase = base_rules::glow_phase(el.key);
        // In 3D the slots get no tag or countdown widgets; _update_tags, _tap and paintEvent leave
        // before they would touch them.
        if (!_three_d) {
            el.tag = ui.make_panel();
            el.tag->setParent(this);
            el.tag_label = ui.make_label({}, 10, UI::TEXT);
            el.tag_label->setAlignment(Qt::AlignCenter);
            el.tag->column()->addWidget(el.tag_label);
            el.tag->set_style(tag_style(false, 6, 7, 2, TAG_BG));
            UiParts::coach_anchor(el.tag, "building:" + el.key);
            el.cd = ui.make_panel();
            el.cd->setParent(this);
            el.cd->set_style(tag_style(false, 10, 9, 4, CD_BG));
            auto* row = new QWidget;
            QHBoxLayout* h = kit_layout::bare_row(row, 4);
            const QImage hammer = UiParts::game_texture("map/ui_hammer.svg");
            if (!hammer.isNull()) {
                auto* icon = new PictureBox(hammer);
                ui.set_fixed_size(icon, 13, 13);
                h->addWidget(icon);
            }
            el.cd_label = ui.make_label({}, 11, UI::ENERGY);
            h->addWidget(el.cd_label);
            el.cd->column()->addWidget(row);
            el.cd->hide();
            for (QWidget* w : {static_cast<QWidget*>(el.tag), static_cast<QWidget*>(el.cd)}) {
                // Tags and countdowns must not swallow a press: it has to reach this view, where
                // _tap compares the position with the tags' rectangles itself.
                w->setAttribute(Qt::WA_TransparentForMouseEvents);
                for (QWidget* c : w->findChildren<QWidget*>())
                    c->setAttribute(Qt::WA_TransparentForMouseEvents);
            }
        }
        _slots.insert(el.key, el);
        _order.append(el.key);
    }
    if (!_three_d) {
        // The picture covers the whole view: repaints need nothing from the widgets under it.
        setAttribute(Qt::WA_OpaquePaintEvent);
        _build_ambience();
    }
    // Paints from the smallest y to the largest; _tap walks the same list backwards, so the
    // building in front also wins the tap. Heights are compared in tenths of a percent: 41.26 and
    // 41.3 both become 413, and the stable sort then keeps their order from SLOTS.
    std::stable_sort(_order.begin(), _order.end(), [this](const QString& a, const QString& b) {
        auto y = [](const QString& k) {
            for (const auto& s : base_rules::SLOTS)
                if (k == s.key) return int(std::lround(s.y * 10));
            // Not reached for the keys sorted here, since _order is filled from SLOTS.
            return 0;
        };
        return y(a) < y(b);
    });

    _hint = ui.outline(ui.make_label(base_rules::hint_text(_three_d), 11, UI::TEXT_DIM));
    _hint->setParent(this);
    _hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    // _on_frame casts the hint's graphics effect to this very type without a check, so another
    // kind of effect here needs a change there too.
    _hint->setGraphicsEffect(new QGraphicsOpacityEffect(_hint));

    _header = ui.outline(ui.make_caption({}, 10, QColor::fromRgbF(0.96f, 0.98f, 1.0f)), 7);
    _header->set_outline(7, QColor::fromRgbF(0.01f, 0.02f, 0.05f));
    _header->setParent(this);
    _header->setAttribute(Qt::WA_TransparentForMouseEvents);

    _quest_chip = ui.make_button("Aufgaben", UI::ACCENT_WARM);
    _quest_chip->setParent(this);
    if (const QImage icon = UiParts::game_texture("map/ui_quests.png"); !icon.isNull())
        _quest_chip->set_picture(icon, 24);
    ui.set_min_height(_quest_chip, ui.tap());
    connect(_quest_chip, &QAbstractButton::clicked, this, [this] { _open_quests(); });

    _mission_chip = ui.make_button("Einsätze", UI::ACCENT);
    _mission_chip->setParent(this);
    if (const QImage icon = UiParts::game_texture("map/ui_fleet.png"); !icon.isNull())
        _mission_chip->set_picture(icon, 24);
    ui.set_min_height(_mission_chip, ui.tap());
    connect(_mission_chip, &QAbstractButton::clicked, this, [this] {
        // The opener is a hook that may be unset; the chip then does nothing.
        if (kit_openers().open_missions) kit_openers().open_missions(this);
    });

    // Runs over the addresses of the two members, so each new widget is stored in its member
    // before the column is assigned by comparing with _queue_bar.
    for (QWidget** bar : {&_queue_bar, &_arrival_bar}) {
        *bar = new QWidget(this);
        (*bar)->setAttribute(Qt::WA_TransparentForMouseEvents);
        QVBoxLayout* column = kit_layout::bare_column(*bar, 4);
        // Ties the bar's size limits to its rows, so the bar can change size by itself when rows
        // come or go. The resize arrives in eventFilter, which places the bar again.
        column->setSizeConstraint(QLayout::SetMinAndMaxSize);
        (*bar == _queue_bar ? _queue_column : _arrival_column) = column;
        (*bar)->hide();
        (*bar)->installEventFilter(this);
    }
    // Raised in list order over everything made before, such as the bridge or the tags; the two
    // bars end on top.
    for (QWidget* w :
         {static_cast<QWidget*>(_hint), static_cast<QWidget*>(_header), static_cast<QWidget*>(_quest_chip),
          static_cast<QWidget*>(_mission_chip), _queue_bar, _arrival_bar})
        w->raise();

    _tag_timer = new FrameTimer(this);
    connect(_tag_timer, &FrameTimer::timeout, this, &BaseView::_update_tags);
    _tag_timer->start(TAG_INTERVAL);
    connect(&FrameLoop::instance(), &FrameLoop::frame, this, &BaseView::_on_frame);
    connect(&GameState::instance(), &GameState::state_updated, this, &BaseView::_refresh);
    connect(&GameState::instance(), &GameState::story_changed, this, [this] { _refresh_quest_chip(); });
    // The signals are connected before these first calls, so a state that arrives later still gets
    // in. _refresh does nothing as long as there is no planet.
    _refresh_quest_chip();
    _refresh();
    _read_options();
}

// Factor from layout units to widget points. Fixed distances in the layout are multiplied by it,
// while sizes read from widgets are points already.
double BaseView::_px() const {
    return UI::instance().unit_points();
}

// _frame is kept in layout units. With a factor of 2, a frame at (10, 20) of 300 by 500 becomes
// (20, 40) of 600 by 1000. A frame without width or height, as before set_stage_frame is called,
// means the whole widget.
QRectF BaseView::free_rect() const {
    if (_frame.width() > 0 && _frame.height() > 0) {
        const double k = _px();
        return QRectF(_frame.x() * k, _frame.y() * k, _frame.width() * k, _frame.height() * k);
    }
    return QRectF(rect());
}

// Null for an unknown key. The pointer leads into _slots itself, so it must not be kept across an
// insert there.
const BaseView::SlotElement* BaseView::slot_element(const QString& key) const {
    auto it = _slots.constFind(key);
    return it == _slots.constEnd() ? nullptr : &*it;
}

// ---- State -------------------------------------------------------------------------------------

void BaseView::_refresh() {
    // The order counts: the bars are rebuilt before _layout_slots, which ends by placing them, and
    // the sheet is compared with the new state last, when the view is up to date.
    const GameState& gs = GameState::instance();
    if (gs.planet.isEmpty()) return;
    _set_surface(gs.planet["surface"].toString("class_m"));
    _header->setText(base_rules::header_text(gs.planet));
    _header->adjustSize();
    _rebuild_queue_bar();
    _rebuild_arrival_bar();
    _layout_slots();
    _sheet_follow_state();
}

// Puts up the best picture at hand and swaps in the full one later. If there is no full picture,
// the quick one stays, or else the plain one. A full picture that is already loaded is taken at
// once.
void BaseView::_set_surface(const QString& surface) {
    if (surface == _surface_wanted) return;
    // Noted before any loading starts: a waiting _await_surface compares with it on each frame and
    // gives up as soon as another surface is wanted.
    _surface_wanted = surface;
    if (_three_d) return;
    const QString full = asset("assets/game/backgrounds/surface_", surface, "_world.png");
    const QString quick = asset("assets/game/backgrounds/surface_", surface, "_world_quick.png");
    const QString plain = asset("assets/game/backgrounds/surface_", surface, ".png");
    if (full.isEmpty() || !Resources::exists(full)) {
        _background = Resources::exists(quick) ? Resources::image(quick) : Resources::image(plain);
        _layout_slots();
        return;
    }
    if (Resources::status(full) == Resources::LoadStatus::Loaded) {
        _background = Resources::take(full);
        _layout_slots();
        return;
    }
    // The quick picture bridges the time until the full one is loaded; without it the previous
    // background stays on show.
    if (Resources::exists(quick)) {
        _background = Resources::image(quick);
        _layout_slots();
    }
    Resources::request_image(full);
    _await_surface(surface, full);
}

// Both strings are taken by value because the coroutine outlives the call in _set_surface, whose
// local path is gone by the time it resumes.
QCoro::Task<> BaseView::_await_surface(QString surface, QString path) {
    QPointer<BaseView> self(this);
    while (true) {
        co_await next_frame();
        // Must follow each wait: the view may have been deleted meanwhile, or a newer surface
        // chosen, whose picture this one would overwrite.
        if (!self || self->_surface_wanted != surface) co_return;
        const Resources::LoadStatus status = Resources::status(path);
        if (status == Resources::LoadStatus::Loading) continue;
        // Reached on success and on failure alike. A failed load gives a null picture, and the
        // background shown so far is kept.
        const QImage full = Resources::take(path);
        if (!full.isNull()) {
            self->_background = full;
            // A full layout and not just a repaint, because the world's size is derived from the
            // background's size.
            self->_layout_slots();
        }
        co_return;
    }
}

// ---- Layout ------------------------------------------------------------------------------------

void BaseView::_layout_slots() {
    if (_three_d) {
        _place_overlays();
        return;
    }
    const QSizeF scene = size();
    const QSizeF world = base_rules::world_size(scene, _background.size());
    // Without a usable size nothing is fitted and _centered is left as it is. Before the first
    // fit, paintEvent therefore goes on filling the plain background colour.
    if (world.width() <= 0 || world.height() <= 0) return;
    _camera.scene = scene;
    _camera.world = world;
    _camera.headroom = base_rules::PAN_HEADROOM_TOP * _px();
    // refit gets the flag as it was before this layout, so it can tell the first fit from a later
    // one; it must not be set any earlier.
    base_rules::refit(_camera, _centered);
    _centered = true;
    _rebuild_traffic_graph(world, world.width() / base_rules::DESIGN_WIDTH);
    _build_lights(world);
    const GameState& gs = GameState::instance();
    for (const base_rules::Slot& s : base_rules::SLOTS) {
        SlotElement& el = _slots[s.key];
        el.level = gs.planet.isEmpty() ? 0 : gs.building_level(el.key);
        el.box = base_rules::slot_box(s, world, el.level);
        if (el.level > 0) {
            const QString v = base_rules::model_variant(el.key, el.level);
            // Layout runs on every resize and state update, so pictures are fetched again only
            // when the level leads to another variant. A picture that is still null is asked for
            // again each time. At level 0 the old picture is kept but not drawn.
            if (!el.suffix || *el.suffix != v || el.picture.isNull()) {
                el.suffix = v;
                el.picture = UiParts::game_texture("buildings/bld_" + el.key + v + ".png");
                el.glow = UiParts::game_texture("buildings/bld_" + el.key + v + "_glow.png");
            }
        }
    }
    _place_overlays();
    update();
}

void BaseView::_place_overlays() {
    if (!_hint) return;
    const double k = _px();
    const QRectF f = free_rect();
    _hint->adjustSize();
    _hint->move(int(f.center().x() - _hint->width() / 2.0), int(f.bottom() - 4 * k - _hint->height()));
    _header->adjustSize();
    _header->move(int(f.left() + 14 * k), int(f.top() + 2 * k));
    // The chips are fitted before they are moved, since their left edge is worked out from their
    // width. With a right edge of 400, a factor of 1 and a width of 120, x is 400 - 10 - 120 =
    // 270.
    _fit_chip(_quest_chip);
    _fit_chip(_mission_chip);
    _quest_chip->move(int(f.right() - 10 * k - _quest_chip->width()), int(f.top() + 24 * k));
    // QRect::bottom() is the last row inside the rectangle, hence the extra 1. A chip at y 24 with
    // height 44 has bottom 67; at factor 1 the next one starts at 67 + 1 + 8 = 76, a gap of 8.
    _mission_chip->move(int(f.right() - 10 * k - _mission_chip->width()),
                        _quest_chip->geometry().bottom() + 1 + int(8 * k));
    _place_queue_bar();
    _place_arrival_bar();
    _update_tags();
}

// Runs on the timer, after each layout and whenever the camera moves. The bars tick first because
// they exist in 3D too; the tags need a fitted camera.
void BaseView::_update_tags() {
    _tick_queue_bar();
    _tick_arrival_bar();
    if (_three_d || !_centered) return;
    const GameState& gs = GameState::instance();
    const QHash<QString, QJsonObject> jobs = base_rules::jobs_by_building(gs.active_queue("building"));
    const double now = WallClock::now();
    const double z = _camera.zoom;
    const QPointF off = _camera.offset;
    for (SlotElement& el : _slots) {
        if (!el.tag) continue;
        const bool job = jobs.contains(el.key);
        el.tag->set_style(tag_style(job, 6, 7, 2, TAG_BG));
        el.tag_label->setText(base_rules::tag_text(gs.display_name(el.key), el.level));
        const QColor colour = job ? UI::ENERGY : el.level > 0 ? UI::TEXT : UI::TEXT_DIM;
        set_colour(el.tag_label, colour);
        el.tag->adjustSize();
        const double cx = el.box.left + el.box.width / 2.0;
        // Tags keep their size on screen at any zoom, so their size is divided by the zoom to
        // reckon in the picture's coordinates. At zoom 2, a tag 20 high counts as 10; above a box
        // top of 200 it starts at 200 - 5 - 10 = 185. With an offset of -100 it lands at y 270.
        const double tw = el.tag->width() / z, th = el.tag->height() / z;
        const double tag_left = base_rules::tag_left(cx, tw, _camera.world.width());
        const double tag_top = el.box.top - 5.0 - th;
        el.tag->move(int(std::lround(off.x() + tag_left * z)), int(std::lround(off.y() + tag_top * z)));
        el.tag->show();
        el.cd->setVisible(job);
        if (!job) continue;
        const base_rules::Countdown c = base_rules::countdown(jobs[el.key], now);
        el.cd_label->setText(c.text);
        set_colour(el.cd_label, c.waiting ? UI::TEXT_DIM : UI::ENERGY);
        // A waiting job has the dimmed text and the plain border; the highlighted border marks one
        // that is running.
        el.cd->set_style(tag_style(!c.waiting, 10, 9, 4, CD_BG));
        el.cd->adjustSize();
        const double cw = el.cd->width() / z, ch = el.cd->height() / z;
        const double cd_left = base_rules::tag_left(cx, cw, _camera.world.width());
        // The countdown stacks on the tag and not on the box. With a tag top of 185, a height of
        // 24 and zoom 2, it starts at 185 - 4 - 12 = 169.
        const double cd_top = tag_top - 4.0 - ch;
        el.cd->move(int(std::lround(off.x() + cd_left * z)), int(std::lround(off.y() + cd_top * z)));
    }
}

// The view is compact when the stage asks for it or while a sheet holds the 3D focus. _compact
// must be set before the calls below, and a hint that has faded out stays hidden when compact mode
// ends.
void BaseView::_apply_compact() {
    _compact = _stage_compact || !_focus_sheet.isEmpty();
    if (_bridge) _bridge->set_compact(_compact);
    for (QWidget* w : {static_cast<QWidget*>(_hint), static_cast<QWidget*>(_quest_chip),
                       static_cast<QWidget*>(_mission_chip), static_cast<QWidget*>(_header)})
        w->setVisible(!_compact && !(w == _hint && _hint_faded));
    _rebuild_queue_bar();
    _rebuild_arrival_bar();
    _place_overlays();
}

// ---- Stage frame, focus and the 3D colony ------------------------------------------------------

void BaseView::set_stage_frame(const QRectF& frame, bool compact) {
    _frame = frame;
    _stage_compact = compact;
    // _frame is stored above because free_rect reads it. While a sheet holds the focus,
    // _frame_above_sheet decides the bridge's frame, so it is left alone here.
    if (_bridge && _focus_sheet.isEmpty()) _bridge->set_view_frame(free_rect());
    _apply_compact();
}

void BaseView::focus_building(const QString& key) {
    _focus_console = key;
    _apply_focus();
}

// The sheet's building wins over the one set by focus_building. That key is kept meanwhile, so it
// takes effect again once _on_sheet_gone clears _focus_sheet.
void BaseView::_apply_focus() {
    if (_bridge) _bridge->focus_slot(_focus_sheet.isEmpty() ? _focus_console : _focus_sheet);
}

// Replaces the sheet held so far and deletes it at once. Handing in the current sheet again leaves
// it untouched.
void BaseView::set_sheet(QWidget* sheet) {
    if (_sheet && _sheet != sheet) delete _sheet.data();
    _sheet = sheet;
}

void BaseView::_bind_sheet_focus(const QString& key) {
    if (!_bridge || !_sheet) return;
    _focus_sheet = key;
    // Marks the sheet as one that carries a focus; _on_sheet_gone looks for this mark on whatever
    // sheet is held by then.
    _sheet->setProperty("focus_key", key);
    connect(_sheet, &QObject::destroyed, this, &BaseView::_on_sheet_gone, Qt::UniqueConnection);
    // A turned or resized window moves the panel: the 3D frame follows it.
    if (auto* sheet = qobject_cast<BottomSheet*>(_sheet))
        connect(sheet, &BottomSheet::remeasured, this, &BaseView::_frame_above_sheet, Qt::UniqueConnection);
    _apply_focus();
    _apply_compact();
    // The frame depends on where the panel is at that moment. A panel still moving at the first
    // look is measured again at the second.
    for (const double delay : {0.1, 0.45})
        FrameTimer::single_shot(delay, this, [this] { _frame_above_sheet(); });
}

void BaseView::_on_sheet_gone() {
    // Checked at the end of the frame, so that a sheet replaced in the same frame keeps the focus.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // By now _sheet is either null or the successor. A successor with a focus key keeps
            // the focus; one without, such as the levels table or the tasks, lets it go.
            if (_sheet && !_sheet->property("focus_key").toString().isEmpty()) return;
            // Cleared first, because _apply_focus and _apply_compact both read it to decide.
            _focus_sheet.clear();
            _apply_focus();
            _apply_compact();
            if (_bridge) _bridge->set_view_frame(free_rect());
        },
        Qt::QueuedConnection);
}

void BaseView::_frame_above_sheet() {
    if (!_bridge || _focus_sheet.isEmpty() || !_sheet) return;
    auto* sheet = qobject_cast<BottomSheet*>(_sheet);
    QWidget* panel = sheet ? static_cast<QWidget*>(sheet->panel()) : nullptr;
    // For a sheet that is not a BottomSheet, its second direct child is taken as the panel; with
    // fewer than two children the frame stays as it is.
    if (!panel) {
        const QList<QWidget*> kids = _sheet->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        panel = kids.size() > 1 ? kids[1] : nullptr;
    }
    if (!panel) return;
    const QRectF f = free_rect();
    const QPointF top_left = mapFromGlobal(panel->mapToGlobal(QPoint(0, 0)));
    // A panel that starts well to the right counts as a side panel, otherwise as one from below.
    // At factor 1 in a free area of 1000 by 600, a panel at (640, 0) leaves 640 by 600, and one at
    // (0, 250) leaves 1000 by 250. If it covers nearly everything, the last frame stays.
    if (top_left.x() > f.left() + 200 * _px()) {
        _bridge->set_view_frame(QRectF(f.left(), f.top(), top_left.x() - f.left(), f.height()));
    } else if (top_left.y() > f.top() + 60 * _px()) {
        _bridge->set_view_frame(QRectF(f.left(), f.top(), f.width(), top_left.y() - f.top()));
    }
}

// ---- Sheets and the tasks chip -----------------------------------------------------------------

void BaseView::close_sheet() {
    // Hides the sheet now but deletes it later, so that a handler inside the sheet that led here
    // can still finish. The pointer is cleared at once, so set_sheet does not delete the same
    // sheet again.
    if (!_sheet) return;
    _sheet->hide();
    _sheet->deleteLater();
    _sheet = nullptr;
}

void BaseView::_open_sheet(const QString& key, int strand) {
    emit sheet_requested(key, strand);
    close_sheet();
    BuildingSheet* content = BuildingSheet::make(this, key, strand);
    // The previous sheet is already closed at this point, so a key without content leaves no sheet
    // open.
    if (!content) return;
    _sheet_key = key;
    // Read back from the content and not from the argument, so that _refresh_sheet asks again for
    // the strand that is on show.
    _sheet_strand = content->strand();
    _sheet_stamp = content->stamp();
    set_sheet(UiParts::open_sheet(this, content));
    // Must come after set_sheet, because it works on _sheet.
    _bind_sheet_focus(key);
}

void BaseView::_open_building_levels(const QString& key, const QJsonObject& definition) {
    close_sheet();
    set_sheet(UiParts::open_sheet(this, new LevelsTable(this, key, definition)));
}

void BaseView::_refresh_sheet() {
    if (_sheet && !_sheet_key.isEmpty()) _open_sheet(_sheet_key, _sheet_strand);
}

// Rebuilds the open building sheet only if its stamp has changed, so other state updates leave the
// widget in place. An empty key means that the sheet belongs to no building.
void BaseView::_sheet_follow_state() {
    if (!_sheet || _sheet_key.isEmpty()) return;
    if (BuildingSheet::current_stamp(_sheet_key, _sheet_strand) != _sheet_stamp) _refresh_sheet();
}

void BaseView::_open_quests() {
    _fetch_and_open_quests();
}

QCoro::Task<> BaseView::_fetch_and_open_quests() {
    close_sheet();
    QPointer<BaseView> self(this);
    const RequestResult r = co_await Api::instance().tasks();
    // Both may have gone while the request was under way, and the lines below use them. A sheet
    // opened in the meantime is replaced by set_sheet.
    if (!self || !GameState::exists()) co_return;
    if (!r.ok) {
        emit GameState::instance().notice(r.error, UI::DANGER);
        co_return;
    }
    _tasks = r.data.toObject();
    _apply_quest_chip();
    // Without this, _sheet_follow_state could take the tasks for the last building's sheet and
    // replace them.
    _sheet_key.clear();
    set_sheet(UiParts::open_sheet(this, new TasksSheet(this, _tasks)));
}

void BaseView::_on_story_claimed() {
    GameState::instance().refresh();
    _open_quests();
}

int BaseView::_claimable_count(const QJsonObject& tasks) const {
    return base_rules::claimable_count(tasks);
}

// Fetches the tasks just for the number on the chip. A failure shows no notice, unlike in
// _fetch_and_open_quests, and the chip keeps its old text.
QCoro::Task<> BaseView::_refresh_quest_chip() {
    QPointer<BaseView> self(this);
    const RequestResult r = co_await Api::instance().tasks();
    if (!self || !r.ok || !r.data.isObject()) co_return;
    self->_tasks = r.data.toObject();
    self->_apply_quest_chip();
}

void BaseView::_apply_quest_chip() {
    if (!_quest_chip) return;
    const int n = base_rules::claimable_count(_tasks);
    _quest_chip->setText(n > 0 ? QString("Aufgaben (%1)").arg(n) : QString("Aufgaben"));
    // The new text can change the chip's width, and the chip hangs on the right edge, so it has to
    // be placed again.
    _place_overlays();
}

void BaseView::_fit_chip(KitButton* chip) {
    const int icon = chip->picture().isNull() ? 0 : UI::instance().to_points(30);
    chip->setMinimumWidth(0);
    // adjustSize follows the size hint but cannot go below the minimum, so the minimum makes room
    // for the picture: a hint of 90 plus 30 gives a chip 120 wide.
    chip->setMinimumWidth(chip->sizeHint().width() + icon);
    chip->adjustSize();
}

// The event is passed on in any case; the bars are only placed anew after they have changed size.
bool BaseView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        if (watched == _arrival_bar) _place_arrival_bar();
        if (watched == _queue_bar) _place_queue_bar();
    }
    return BasePlaceView::eventFilter(watched, event);
}

// ---- Options -----------------------------------------------------------------------------------

void BaseView::_read_options() {
    // The key is copied into the callback, since the local value is gone when the timer fires.
    if (const auto key = UserArgs::last_value("--blatt="))
        FrameTimer::single_shot(OPTION_DELAY, this, [this, k = *key] { _open_sheet(k); });
    if (UserArgs::has("--fahrplan"))
        FrameTimer::single_shot(OPTION_DELAY, this, [this] { _show_timetable(); });
}

void BaseView::_show_timetable() {
    GameState& gs = GameState::instance();
    // This overwrites the arrivals in the shared game state, so everything else that reads them
    // sees the samples too.
    gs.arrivals = base_rules::timetable_samples(gs.planet_id(), WallClock::now());
    _rebuild_arrival_bar();
}

// ---- Frame work --------------------------------------------------------------------------------

void BaseView::_on_frame(double delta) {
    // Time runs on while the view is hidden. A view first shown late may therefore drop its hint
    // on the first visible frame.
    _time += delta;
    if (!isVisible()) return;
    if (!_hint_faded) {
        auto* effect = static_cast<QGraphicsOpacityEffect*>(_hint->graphicsEffect());
        // 0 while the hint stays, then rising to 1. If it stayed for 6 and faded over 2, a time of
        // 7 would give (7 - 6) / 2 = 0.5. This comes before the 3D exit because the hint is shown
        // there too.
        const double fade = std::clamp((_time - HINT_STAYS) / HINT_FADE, 0.0, 1.0);
        if (effect) effect->setOpacity(1.0 - fade);
        if (fade >= 1.0) {
            _hint_faded = true;
            _hint->hide();
        }
    }
    if (_three_d) return;
    const bool moved = _gestures.glide(delta, _camera);
    // The tags are widgets of their own and do not move with the painted picture, so they are
    // placed again whenever the camera glides.
    if (moved) _update_tags();
    for (SlotElement& el : _slots) {
        // Swings between 0.40 and 1.10, each building shifted by its own phase. Values above 1 are
        // cut when painting. A slot without a building or glow gets 0, which also spares its
        // repaint.
        el.glow_opacity =
            el.level > 0 && !el.glow.isNull() ? 0.75 + 0.35 * std::sin(1.7 * _time + el.phase) : 0.0;
        // Only the pulsing glows change while the picture stands still.
        if (!moved && el.glow_opacity > 0) update(_widget_rect(el));
    }
    _advance_ambience(delta, moved);
    if (moved) update();
}

// The drawing square of a slot in widget coordinates: times zoom, plus offset. With left 100, size
// 40, zoom 2 and offset -50, it runs from 150 over 80 points; the margin of 1 for soft edges makes
// that 149 and 82.
QRect BaseView::_widget_rect(const SlotElement& el) const {
    const QRectF square(el.box.left, el.box.top, el.box.size, el.box.size);
    const QRectF r(square.topLeft() * _camera.zoom + _camera.offset, square.size() * _camera.zoom);
    return r.toAlignedRect().adjusted(-1, -1, 1, 1);
}

void BaseView::resizeEvent(QResizeEvent* event) {
    BasePlaceView::resizeEvent(event);
    if (_bridge) {
        _bridge->setGeometry(rect());
        // While a sheet is focused, its remeasured signal brings the frame up to date instead.
        if (_focus_sheet.isEmpty()) _bridge->set_view_frame(free_rect());
    }
    _layout_slots();
}

// Keeps one scaled copy, so that the costly smooth scaling is not repeated on each paint. A new
// source, size or part replaces it, and the returned reference then shows the new picture. A null
// part means the whole picture; the caller has already fitted the proportions.
const QImage& BaseView::ScaledPicture::of(const QImage& picture, QSize pixels, QRect part) {
    if (source != picture.cacheKey() || size != pixels || from != part || image.isNull()) {
        source = picture.cacheKey();
        size = pixels;
        from = part;
        image = (part.isNull() ? picture : picture.copy(part))
                    .scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return image;
}

const QImage& BaseView::RingPicture::of(double ring_size, double ring_scale, double ring_pen) {
    // Exact comparison of doubles is enough here: an unchanged zoom makes the caller compute the
    // very same values.
    if (!image.isNull() && size == ring_size && scale == ring_scale && pen == ring_pen) return image;
    size = ring_size;
    scale = ring_scale;
    pen = ring_pen;
    // An ellipse half as high as wide, moved in by the pen's width so that the stroke is not cut
    // off. Size 80 with pen 1.5 and scale 2 gives (83 x 43) * 2 = 166 by 86 pixels.
    const QRectF ring(pen, pen, size, 0.5 * size);
    const QSize pixels((QSizeF(size + 2 * pen, 0.5 * size + 2 * pen) * scale).toSize().expandedTo(QSize(1, 1)));
    image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    QPen stroke(RING, pen);
    stroke.setCapStyle(Qt::RoundCap);
    p.setPen(stroke);
    // 14 dashes: every second of 28 arcs, each a smoothed line of 4 steps.
    const QPointF c = ring.center();
    for (int arc = 0; arc < 28; arc += 2) {
        QPainterPath path;
        for (int step = 0; step <= 4; ++step) {
            const double a = (arc + step / 4.0) * 2.0 * M_PI / 28.0;
            const QPointF pt(c.x() + ring.width() / 2 * std::cos(a), c.y() + ring.height() / 2 * std::sin(a));
            step == 0 ? path.moveTo(pt) : path.lineTo(pt);
        }
        p.drawPath(path);
    }
    return image;
}

void BaseView::_render_ground() {
    // The picture and its shade change only with the camera, the size or the background: kept as
    // one picture of the widget, so that the small repaints of the ambience only copy from it.
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    const GroundKey key{_camera.offset, _camera.zoom, pixels, _background.cacheKey()};
    if (!_ground.isNull() && key == _ground_key) return;
    _ground_key = key;
    _ground = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    // The picture has the screen's pixel count, but with this ratio set the painter below works in
    // widget coordinates.
    _ground.setDevicePixelRatio(dpr);
    QPainter p(&_ground);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Covers the whole widget, including any strip beside the world. WA_OpaquePaintEvent promises
    // Qt that no pixel is left unpainted.
    p.fillRect(rect(), UI::BG);
    p.translate(_camera.offset);
    p.scale(_camera.zoom, _camera.zoom);
    const QRectF world(QPointF(0, 0), _camera.world);
    if (!_background.isNull()) p.drawImage(world, _background);
    QLinearGradient shade(0, 0, 0, world.height());
    auto at = [](double a) {
        QColor c = SHADE;
        c.setAlphaF(float(a));
        return c;
    };
    // Darkens the top and bottom and leaves the middle clear: alpha falls from 0.35 to 0 over the
    // first 22 percent of the height and rises from 62 percent to 0.45 at the bottom.
    shade.setColorAt(0, at(0.35));
    shade.setColorAt(0.22, at(0));
    shade.setColorAt(0.62, at(0));
    shade.setColorAt(1, at(0.45));
    p.fillRect(world, shade);
}

void BaseView::paintEvent(QPaintEvent* event) {
    if (_three_d) return;
    if (!_centered) {
        QPainter(this).fillRect(rect(), UI::BG);
        return;
    }
    _render_ground();
    QPainter p(this);
    // Drawn before the camera is applied to the painter, because _ground already contains offset
    // and zoom.
    p.drawImage(QPointF(0, 0), _ground);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(_camera.offset);
    p.scale(_camera.zoom, _camera.zoom);
    _paint_lights(p, event->region());
    _paint_transporters(p);
    for (const QString& key : _order) {
        const SlotElement& el = _slots[key];
        // A slot's effects may reach beyond its square, so either area touching the repaint region
        // is reason enough to draw the slot.
        const bool fx = !el.fx_bounds.isNull() && event->region().intersects(_to_widget(el.fx_bounds));
        if (!fx && !event->region().intersects(_widget_rect(el))) continue;
        const double s = el.box.size;
        if (el.level > 0) {
            const QRectF square(el.box.left, el.box.top, s, s);
            // Fits a picture into the square without distortion and centres it: 200 by 100 in a
            // square of 80 becomes 80 by 40, with 20 free above and below.
            auto fit = [&square](const QImage& img) {
                QSizeF sz = img.size();
                sz.scale(square.size(), Qt::KeepAspectRatio);
                return QRectF(square.center() - QPointF(sz.width(), sz.height()) / 2.0, sz);
            };
            // Screen pixels per picture coordinate. The scaled copies are made in this size, so
            // drawing them needs hardly any further scaling.
            const double k = _camera.zoom * devicePixelRatioF();
            auto pixels = [k](const QRectF& r) { return (r.size() * k).toSize().expandedTo(QSize(1, 1)); };
            if (el.live_showing) {
                p.drawImage(square, el.picture_px.of(el.live_sheet, pixels(square), el.live_source));
            } else if (!el.picture.isNull()) {
                const QRectF r = fit(el.picture);
                p.drawImage(r, el.picture_px.of(el.picture, pixels(r)));
            }
            if (!el.glow.isNull() && el.glow_opacity > 0) {
                const QRectF r = fit(el.glow);
                const QImage& glow = el.glow_px.of(el.glow, pixels(r));
                p.save();
                p.setCompositionMode(QPainter::CompositionMode_Plus);
                // Colour multiplier 1.5: the glow once at full and once at half strength.
                p.setOpacity(std::clamp(el.glow_opacity, 0.0, 1.0));
                p.drawImage(r, glow);
                // At a glow_opacity of 1.1 the first pass is cut to 1.0 and this one gets 0.55; at
                // 0.4 they are 0.4 and 0.2.
                p.setOpacity(std::clamp(el.glow_opacity * 0.5, 0.0, 1.0));
                p.drawImage(r, glow);
                // Undoes the adding mode and the opacity, which would otherwise carry over to the
                // particles and the next buildings.
                p.restore();
            }
        } else {
            // Divided by the zoom, so that the dashes stay 1.5 points thick on screen however far
            // the picture is zoomed.
            const double pen = 1.5 / _camera.zoom;
            const double scale = _camera.zoom * devicePixelRatioF();
            const QImage& ring = el.ring_px.of(s, scale, pen);
            // The ring picture has a margin of one pen on each side, hence the shift by pen;
            // dividing by scale turns its pixels back into picture coordinates.
            p.drawImage(QRectF(el.box.left - pen, el.box.top + 0.33 * s - pen, ring.width() / scale,
                               ring.height() / scale),
                        ring);
        }
        // Painted with its own building, so that buildings further forward cover the particles.
        // The shuttles come after the loop and fly over everything.
        _paint_particles(p, el);
    }
    _paint_shuttles(p);
}

// ---- Input -------------------------------------------------------------------------------------

bool BaseView::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        if (_three_d) return BasePlaceView::event(event);
        auto* touch = static_cast<QTouchEvent*>(event);
        for (const QEventPoint& pt : touch->points()) {
            switch (pt.state()) {
            case QEventPoint::Pressed:
                _press(pt.id(), pt.position());
                break;
            case QEventPoint::Updated:
                _move(pt.id(), pt.position());
                break;
            case QEventPoint::Released:
                _release(pt.id(), pt.position());
                break;
            default:
                break;
            }
        }
        if (event->type() == QEvent::TouchCancel) {
            for (const QEventPoint& pt : touch->points())
                _gestures.release(pt.id());
            _press_at.clear();
        }
        // Qt sends the later moves and the release of a touch only to a widget that accepted its
        // beginning.
        event->accept();
        return true;
    }
    default:
        return BasePlaceView::event(event);
    }
}

void BaseView::wheelEvent(QWheelEvent* e) {
    e->ignore();
}

void BaseView::_press(int id, QPointF at) {
    // Handed over at each press, since the size of a unit may have changed since the last one.
    _gestures.set_unit(_px());
    _gestures.press(id, at);
    _press_at.insert(id, at);
}

void BaseView::_move(int id, QPointF at) {
    if (_three_d) return;
    if (_gestures.drag(id, at, FrameLoop::instance().delta(), _camera)) {
        _update_tags();
        update();
    }
}

void BaseView::_release(int id, QPointF at) {
    // Counted before the release takes this finger away; afterwards a single finger would read as
    // 0.
    const bool was_single = _gestures.fingers() == 1;
    _gestures.release(id);
    const std::optional<QPointF> from =
        _press_at.contains(id) ? std::optional(_press_at.take(id)) : std::nullopt;
    // A tap is a lone finger that ends close to where it began. With a guard of 10 units and a
    // factor of 2, a distance of 19 still counts and 20 does not. The press position has been
    // removed either way.
    if (from && was_single && QLineF(*from, at).length() < KitButton::DRAG_GUARD * _px()) _tap(at);
}

void BaseView::_tap(QPointF at) {
    // Bar rows first (they float over the picture), then buildings from the front.
    for (const QueueRowWidgets& r : _queue_rows) {
        if (!r.panel || !r.panel->isVisible()) continue;
        // The rows lie inside a bar, so their position is mapped to this view before it is
        // compared.
        if (!QRectF(r.panel->mapTo(this, QPoint(0, 0)), r.panel->size()).contains(at)) continue;
        const QString kind = r.row.kind;
        if (kind == "building") {
            _open_sheet(r.job["item_key"].toString());
        } else {
            // Any kind other than building and research leads to the shipyard.
            emit request_tab(kind == "research" ? "research" : "shipyard");
        }
        return;
    }
    for (const ArrivalRowWidgets& r : _arrival_rows) {
        if (!r.panel || !r.panel->isVisible()) continue;
        if (!QRectF(r.panel->mapTo(this, QPoint(0, 0)), r.panel->size()).contains(at)) continue;
        emit request_tab("fleet");
        return;
    }
    // In 3D the bridge reports tapped buildings through slot_tapped; before the first fit there
    // are no boxes to test.
    if (_three_d || !_centered) return;
    // A building's name tag stands for it (the coach points at the tags).
    for (auto i = _order.crbegin(); i != _order.crend(); ++i) {
        const SlotElement& el = _slots[*i];
        // All tags are tried before any building, so a tag that hangs over its neighbour's picture
        // still opens its own building.
        if (el.tag && el.tag->isVisible() && QRectF(el.tag->geometry()).contains(at)) {
            _open_sheet(el.key);
            return;
        }
    }
    // Undoes the camera: with offset -50 and zoom 2, a tap at 150 lies at (150 + 50) / 2 = 100 in
    // the picture.
    const QPointF w = (at - _camera.offset) / _camera.zoom;
    for (auto i = _order.crbegin(); i != _order.crend(); ++i) {
        const SlotElement& el = _slots[*i];
        if (QRectF(el.box.left, el.box.top, el.box.width, el.box.height).contains(w)) {
            _open_sheet(el.key);
            return;
        }
    }
}
