/*
 * Shows a battle replay full size: a 3D world rendered into an off-screen viewport, painted as the
 * widget's background, with Qt widgets for bars, name tags, banner and result panel on top. The
 * first show event builds everything; open() may come earlier, as its body is kept and started at
 * the end of set-up. From then on the frame loop drives frame(), which steps the world, renders it
 * and then brings the overlays in line with the world's new state. The world reports back through
 * two signals, built and finished, which fill the round pips and open the result. Touches,
 * gestures and the wheel go to the world, and hiding the widget stops both stepping and rendering.
 */
#include "battle_bridge.h"

#include "control_pixels.h"
#include "battle_bridge_rules.h"
#include "battle_playback_row.h"
#include "battle_world.h"

#include "frame_loop.h"
#include "game_state.h"
#include "kit_button.h"
#include "kit_label.h"
#include "kit_panel.h"
#include "mouse_finger.h"
#include "node_groups.h"
#include "pace.h"
#include "render_size.h"
#include "resources.h"
#include "thin_bar.h"
#include "ui.h"
#include "ui_parts.h"
#include "user_args.h"
#include "view_registry.h"
#include "viewport.h"

#include <QElapsedTimer>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace battle_bridge;

namespace {
constexpr int MSAA = 2;
const QColor BACKGROUND = QColor::fromRgbF(0.008f, 0.012f, 0.024f);

// Takes the opacity so the top bar can let the scene through (0.72) while the result panel stays
// readable over it (0.9).
StyleBox glass(double alpha) {
    StyleBox box;
    box.bg = QColor::fromRgbF(8 / 255.0, 12 / 255.0, 24 / 255.0, alpha);
    box.border = UiColors::BORDER;
    box.set_border_width_all(1);
    box.set_corner_radius_all(10);
    box.content_margin = QMarginsF(10, 6, 10, 8);
    return box;
}

StyleBox tag_style(const QColor& side) {
    StyleBox box;
    box.bg = QColor::fromRgbF(8 / 255.0, 12 / 255.0, 24 / 255.0, 0.74);
    box.border = with_alpha(side, 0.75);
    box.set_border_width_all(1);
    box.set_corner_radius_all(6);
    box.content_margin = QMarginsF(5, 0, 5, 0);
    return box;
}

// Texts can come from the battle's data, such as the side names, so they are shown as plain text
// and never parsed as rich text. The label ignores the mouse, so input over it reaches the widget
// below.
KitLabel* label(const QString& text, double size, const QColor& color,
                Qt::Alignment align = Qt::AlignCenter) {
    KitLabel* l = UI::instance().make_label(text, size, color);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(align);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

void set_color(QWidget* w, const QColor& color) {
    QPalette pal = w->palette();
    // Leaves early on an unchanged colour, as setting a palette costs a style update and a
    // repaint.
    if (pal.color(QPalette::WindowText) == color) return;
    pal.setColor(QPalette::WindowText, color);
    w->setPalette(pal);
}

// The animation is a child of the effect, and the widget owns the effect. Fading the same widget
// again replaces the effect, which takes a still running animation with it.
void fade_in(QWidget* w, double seconds) {
    auto* effect = new QGraphicsOpacityEffect(w);
    effect->setOpacity(0);
    w->setGraphicsEffect(effect);
    auto* anim = new QPropertyAnimation(effect, "opacity", effect);
    anim->setDuration(int(seconds * 1000));
    anim->setStartValue(0.0);
    anim->setEndValue(1.0);
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

// The close cross of the top bar.
class CloseCross : public QAbstractButton {
public:
    explicit CloseCross(QWidget* parent) : QAbstractButton(parent) {
        setToolTip("Schließen");
        UI::instance().set_min_size(this, 44, 30);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double u = UI::instance().unit_points();
        p.setPen(QPen(UiColors::TEXT, 2 * u, Qt::SolidLine, Qt::RoundCap));
        const QPointF c = QRectF(rect()).center();
        // Each arm reaches 7 units from the centre both ways, so the cross spans 14 by 14 units
        // inside the button's 44 by 30 minimum.
        const double d = 7 * u;
        p.drawLine(c + QPointF(-d, -d), c + QPointF(d, d));
        p.drawLine(c + QPointF(-d, d), c + QPointF(d, -d));
    }
    // QAbstractButton brings no size hint of its own, so the minimum size set in the constructor
    // serves as the hint for the layout.
    QSize sizeHint() const override { return minimumSize(); }
};
} // namespace

BattleBridge::BattleBridge(QWidget* parent) : BattleBridgeView(parent) {
    MouseFinger::receive(this); // takes touches, the left mouse button's finger among them
    setAttribute(Qt::WA_OpaquePaintEvent);
    grabGesture(Qt::PinchGesture);
    grabGesture(Qt::PanGesture);
}

BattleBridge::~BattleBridge() {
    NodeGroups::remove(this, "back_handler");
    // The world belongs to the viewport's tree, which goes with the viewport.
    _world = nullptr;
}

// All three must hold: the world's view is registered, its scene file exists and the player's
// settings allow 3D.
bool BattleBridge::available() {
    return ViewRegistry::has(WORLD_SCENE) && Resources::exists(WORLD_SCENE + ".scene") &&
           UI::instance().use_3d();
}

// Before the first show there is no world yet, so the body only waits here and _set_up() starts
// it. Later calls replace the running replay at once.
void BattleBridge::open(const QJsonObject& body) {
    _body = body;
    _has_body = true;
    if (_world) _start();
}

// ---- Set-up ----

void BattleBridge::_set_up() {
    // Set first, so that a second show event does not build everything again.
    _set_up_done = true;
    // This can trigger resizeEvent() before the viewport and the top bar exist; _size_rule() and
    // _layout() return early in that case.
    if (QWidget* p = parentWidget()) setGeometry(p->rect());
    if (Pace::exists()) Pace::instance().hold(this);
    NodeGroups::add(this, "back_handler");

    _view = std::make_unique<Viewport>();
    _view->set_msaa(MSAA);
    _view->set_update_mode(Viewport::UpdateMode::Always);
    if (Pace::exists()) Pace::instance().drive(_view.get(), this);
    // Each finished render schedules a repaint, in which paintEvent() fetches the new image.
    connect(_view.get(), &Viewport::frame_ready, this, qOverload<>(&QWidget::update));
    _size_rule();

    // The world has to exist before the playback row, which takes it as a constructor argument,
    // and before _set_active(), which does nothing without it.
    _world = new Battle::BattleWorld();
    _world->set_embedded(true);
    _view->root()->add_child(_world);
    _view->set_environment(_world->environment());
    connect(_world, &Battle::BattleWorld::built, this, &BattleBridge::_built);
    connect(_world, &Battle::BattleWorld::finished, this, &BattleBridge::_show_result);

    _tag_layer = new QWidget(this);
    _tag_layer->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A fixed pool of tag panels, made once. _place_tags() reuses them each frame instead of
    // creating and deleting widgets.
    for (int i = 0; i < TAGS; ++i) {
        Tag tag;
        tag.panel = new KitPanel(tag_style(UiColors::BORDER), _tag_layer);
        tag.panel->setAttribute(Qt::WA_TransparentForMouseEvents);
        tag.label = label({}, 11, UiColors::TEXT);
        tag.panel->column()->addWidget(tag.label);
        tag.panel->hide();
        _tags.push_back(tag);
    }
    _build_top_bar();
    _row = new BattlePlaybackRow(_world, this);
    _build_overlays();
    // Made after the bridge was shown, so shown explicitly.
    for (QWidget* w : {_tag_layer, static_cast<QWidget*>(_top), static_cast<QWidget*>(_row),
                       static_cast<QWidget*>(_loading)})
        w->show();
    _layout();
    connect(&FrameLoop::instance(), &FrameLoop::frame, this, &BattleBridge::frame);
    // Set-up runs inside the show event, where the widget already counts as visible, so this
    // switches processing on. The later call in showEvent() then changes nothing.
    _set_active(isVisible());
    if (_has_body) _start();
}

void BattleBridge::_build_top_bar() {
    UI& ui = UI::instance();
    _top = new KitPanel(glass(0.72), this);
    _top->installEventFilter(this);
    QVBoxLayout* column = _top->column();
    ui.set_spacing(column, 2);

    auto* head = new QHBoxLayout;
    _title = label("Kampf", 12, UiColors::TEXT_DIM, Qt::AlignLeft | Qt::AlignVCenter);
    // An ignored horizontal hint keeps a long title from widening the bar; it gets whatever space
    // the close button leaves.
    _title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    head->addWidget(_title, 1);
    auto* cross = new CloseCross(_top);
    connect(cross, &QAbstractButton::clicked, this, &BattleBridgeView::closed);
    head->addWidget(cross);
    column->addLayout(head);

    auto* sides = new QHBoxLayout;
    ui.set_spacing(sides, 10);
    for (int s = 0; s < 2; ++s) {
        const Qt::Alignment align = (s == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
        auto* box = new QVBoxLayout;
        ui.set_spacing(box, 2);
        _names[s] = label(s == 0 ? "Angreifer" : "Verteidiger", 15, side_color(s), align);
        _names[s]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        _bars[s] = new ThinBar(1.0, side_color(s), 7);
        _bars[s]->set_track_colour(QColor::fromRgbF(1, 1, 1, 0.1));
        if (s == 1) _bars[s]->setLayoutDirection(Qt::RightToLeft); // fills from its right end
        _counts[s] = label({}, 11, UiColors::TEXT_DIM, align);
        box->addWidget(_names[s]);
        box->addWidget(_bars[s]);
        box->addWidget(_counts[s]);
        // Added on the second pass before that side's own box, so the round label and its pips
        // land between attacker and defender. Both side boxes have stretch 1 and share the
        // remaining width.
        if (s == 1) {
            auto* middle = new QVBoxLayout;
            ui.set_spacing(middle, 3);
            _round = label("Anflug", 14, UiColors::TEXT);
            ui.set_min_size(_round, 104, 0);
            _pips = new QHBoxLayout;
            ui.set_spacing(_pips, 3);
            _pips->setAlignment(Qt::AlignHCenter);
            middle->addWidget(_round);
            middle->addLayout(_pips);
            sides->addLayout(middle);
        }
        sides->addLayout(box, 1);
    }
    column->addLayout(sides);
}

void BattleBridge::_build_overlays() {
    _loading = label("Die Flotten gehen in Stellung …", 15, UiColors::TEXT_DIM);
    _loading->setParent(this);
    _banner = label({}, 24, UiColors::TEXT);
    _banner->setParent(this);
    _banner->setWordWrap(true);
    UI::instance().outline(_banner, 8);
    _banner->hide();
    _result = new KitPanel(glass(0.9), this);
    _result->hide();
}

// Sizes are given in interface units and multiplied by u to get widget points; safe insets are
// already in points. The top bar serves as the sign that set-up has come far enough, since the row
// and the overlays are built in the same run before the first layout that uses them.
void BattleBridge::_layout() {
    if (!_top) return;
    const double u = UI::instance().unit_points();
    const auto in = UI::instance().safe_insets();
    const double w = width(), h = height();
    _tag_layer->setGeometry(rect());
    const int top_h = _top->sizeHint().height();
    _top->setGeometry(QRect(int(8 * u + in.left), int(6 * u + in.top),
                            std::max(0, int(w - 16 * u - in.left - in.right)), top_h));
    // row_margin() works in units, so the width is divided by u going in and the result multiplied
    // by u coming out.
    const double s = row_margin(w / u) * u;
    const int row_h = _row->sizeHint().height();
    _row->setGeometry(QRect(int(s + in.left), int(h - 8 * u - in.bottom - row_h),
                            std::max(0, int(w - 2 * s - in.left - in.right)), row_h));
    _loading->setGeometry(rect());
    // The banner wraps, so its height depends on its text and the width. _layout() has to run
    // again after each text change.
    _banner->setGeometry(QRect(0, int(150 * u + in.top), int(w), _banner->heightForWidth(int(w))));
    // The panel is placed only while visible, so it must be shown before _layout() is called. It
    // is at least 300 units wide and centred: with u = 1, a width of 400 and a smaller hint, it
    // starts at x = 50.
    if (_result->isVisible()) {
        const QSize hint = _result->sizeHint();
        const int rw = std::max(hint.width(), int(300 * u));
        _result->setGeometry(
            QRect(int((w - rw) / 2), int(h - 70 * u - in.bottom - hint.height()), rw, hint.height()));
    }
}

// ---- Replay ----

void BattleBridge::_start() {
    _size_rule();
    for (const QString& arg : UserArgs::all())
        if (arg.startsWith("--missing=")) _world->set_pretend_missing(arg.mid(10).split(','));
    // Clears what the previous replay left on screen before the new setup; the loading text stays
    // up until the world reports that it is built.
    _result_shown = false;
    _result->hide();
    _banner->hide();
    _loading->show();
    _world->setup(_body);
    _title->setText(title(_body));
    const auto names = side_names(_body);
    for (int s = 0; s < 2; ++s)
        _names[s]->setText(names[s]);
    _layout();
}

void BattleBridge::_built() {
    _loading->hide();
    // A new battle can have another number of rounds, so the old pips go first. takeAt() hands
    // over the layout item, which is deleted here, while its widget is deleted separately.
    while (QLayoutItem* item = _pips->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    for (int i = 0; i < _world->plan()->rounds; ++i) {
        auto* pip = new KitPanel(StyleBox{}, _top);
        pip->setAttribute(Qt::WA_TransparentForMouseEvents);
        UI::instance().set_min_size(pip, 14, 5);
        pip->setFixedSize(pip->minimumSize());
        _pips->addWidget(pip);
    }
    _update_hud();
}

// Runs every frame, so each part compares with what is shown and touches a widget only on change
// where that would cost a layout or a repaint.
void BattleBridge::_update_hud() {
    if (!_world || !_world->is_built()) return;
    const Battle::BattlePlan& plan = *_world->plan();
    const int r = _world->round_now();
    const QString round = round_label(r, plan.rounds, plan.surrendered);
    if (_round->text() != round) _round->setText(round);
    for (int i = 0; i < _pips->count(); ++i) {
        // The cast relies on _built() being the only place that fills this layout, and it adds
        // nothing but KitPanels.
        auto* pip = static_cast<KitPanel*>(_pips->itemAt(i)->widget());
        // Pips are indexed from 0 but rounds count from 1, so pip 0 stands for round 1.
        const Pip state = pip_state(i + 1, r);
        StyleBox box;
        box.set_corner_radius_all(2);
        box.bg = state == Pip::Done  ? UiColors::ACCENT
                 : state == Pip::Now ? UiColors::TEXT
                                     : QColor::fromRgbF(1, 1, 1, 0.18);
        // A new pip has no such property and reads as 0. Storing the state plus 1 keeps even a
        // state of value 0 apart from that, so every new pip gets its style once.
        if (pip->property("pip").toInt() != int(state) + 1) {
            pip->setProperty("pip", int(state) + 1);
            pip->set_style(box);
        }
    }
    for (int s = 0; s < 2; ++s) {
        const qint64 now = _world->side_count(s), start = _world->side_start(s);
        // The lower bound of 1 avoids dividing by zero for a side that started with no units; its
        // bar shows 0. With 30 of 120 units left the value is 0.25.
        _bars[s]->set_value(double(now) / double(std::max<qint64>(start, 1)));
        const QString count =
            QString("%1 von %2 Einheiten").arg(UI::fmt_number(double(now)), UI::fmt_number(double(start)));
        if (_counts[s]->text() != count) _counts[s]->setText(count);
    }
    _row->refresh();
    const bool due = banner_due(plan, _world->time(), _result_shown);
    // True only in the frame in which the banner appears. Text, layout and fade are set up once
    // there; in later frames setVisible() finds nothing to change.
    if (due && _banner->isHidden()) {
        const Line v = verdict(plan);
        _banner->setText(v.text);
        set_color(_banner, v.color);
        _layout();
        fade_in(_banner, 0.6);
    }
    _banner->setVisible(due);
}

void BattleBridge::_place_tags() {
    const double u = UI::instance().unit_points();
    // Tags carry names when there is room for them, or while paused, when there is time to read
    // them on a narrow screen too.
    const bool names = _world->is_paused() || width() >= NAMES_WIDTH * u;
    TagFrame f;
    // Tags may use only the area between the top bar and the playback row, so they never lie under
    // either.
    f.free = QRectF(QPointF(4 * u, _top->geometry().bottom() + 4 * u),
                    QPointF(width() - 4 * u, _row->geometry().top() - 20 * u));
    f.width = width();
    f.scale = _px_scale * u; // viewport pixels per bridge unit
    f.unit = u;
    f.with_names = names;
    const GameState* state = GameState::exists() ? &GameState::instance() : nullptr;
    // Without a game state the key itself is passed on as the display name. The pointer is
    // captured by value, and the function object lives no longer than this call.
    f.name = [state](const QString& key) {
        return unit_name(key, [state](const QString& k) { return state ? state->display_name(k) : k; });
    };
    // All tag labels are made with the same font size, so the first one's metrics measure the text
    // for the whole pool.
    const QFontMetricsF metrics(_tags.front().label->font());
    const double pad = 12 * u, tag_h = std::ceil(metrics.height());
    f.measure = [&metrics, pad, tag_h](const QString& text) {
        return QSizeF(std::ceil(metrics.horizontalAdvance(text) + pad), tag_h);
    };
    const std::vector<TagSpot> spots = place_tags(_world->markers(), f);
    for (std::size_t i = 0; i < _tags.size(); ++i) {
        Tag& tag = _tags[i];
        // Panels without a spot are hidden rather than removed, ready for a later frame with more
        // markers.
        if (i >= spots.size()) {
            tag.panel->hide();
            continue;
        }
        const TagSpot& spot = spots[i];
        // The panel is resized together with its text; in frames with the same text it is only
        // moved.
        if (tag.label->text() != spot.text) {
            tag.label->setText(spot.text);
            tag.panel->resize(spot.rect.size().toSize());
        }
        if (tag.side != spot.side) {
            tag.side = spot.side;
            tag.panel->set_style(tag_style(side_color(spot.side)));
            set_color(tag.label, lightened(side_color(spot.side), 0.45));
        }
        tag.panel->move(spot.rect.topLeft().toPoint());
        tag.panel->show();
    }
}

void BattleBridge::_show_result() {
    // The flag keeps a repeated finished signal from rebuilding the panel. It is cleared by a new
    // start or by the replay button.
    if (_result_shown) return;
    _result_shown = true;
    _banner->hide();
    const Battle::BattlePlan& plan = *_world->plan();
    QLayoutItem* item;
    // Empties the panel from an earlier run. The button row is a nested layout, so its widgets are
    // taken out one level deeper; deleting the item then deletes that layout itself.
    while ((item = _result->column()->takeAt(0))) {
        if (QWidget* w = item->widget()) w->deleteLater();
        if (QLayout* l = item->layout()) {
            while (QLayoutItem* inner = l->takeAt(0)) {
                if (QWidget* w = inner->widget()) w->deleteLater();
                delete inner;
            }
        }
        delete item;
    }
    QVBoxLayout* column = _result->column();
    UI::instance().set_spacing(column, 5);
    const Line v = verdict(plan);
    column->addWidget(label(v.text, 19, v.color));
    if (plan.surrendered) {
        KitLabel* note =
            label("Kein Schuss fiel. Die Einheiten des Verteidigers bleiben heil.", 12, UiColors::TEXT_DIM);
        note->setWordWrap(true);
        UI::instance().set_min_size(note, 280, 0);
        column->addWidget(note);
    }
    for (const Line& line : loss_lines(plan, {_world->side_count(0), _world->side_count(1)}))
        column->addWidget(label(line.text, 13, line.color));
    if (has_loot(plan.loot))
        column->addWidget(UiParts::res_line("Beute:", plan.loot, 13), 0, Qt::AlignHCenter);
    if (has_debris(plan.debris))
        column->addWidget(UiParts::res_line("Trümmerfeld:", plan.debris, 13), 0, Qt::AlignHCenter);
    auto* buttons = new QHBoxLayout;
    UI::instance().set_spacing(buttons, 8);
    KitButton* again = BattlePlaybackRow::make_button("Nochmal ansehen", UiColors::ACCENT);
    KitButton* close = BattlePlaybackRow::make_button("Schließen", UiColors::TEXT_DIM);
    connect(again, &QAbstractButton::clicked, this, [this] {
        _result->hide();
        // Cleared before the restart, so the next finished signal can open the panel again.
        _result_shown = false;
        _world->restart();
        _row->refresh();
    });
    connect(close, &QAbstractButton::clicked, this, &BattleBridgeView::closed);
    buttons->addWidget(again);
    buttons->addWidget(close);
    column->addLayout(buttons);
    _result->show();
    _layout();
    fade_in(_result, 0.5);
}

// ---- Frame work ----

void BattleBridge::frame(double dt) {
    // Nothing is stepped or drawn while hidden, even though the frame loop keeps calling.
    if (!_active || !_world) return;
    // The order matters: the picture and the tags below both use the positions of this step, so
    // the tags do not trail behind their ships.
    _world->step(dt);
    _view->render_if_due();
    // Until the build is done there is no plan to read, so the overlays wait.
    if (!_world->is_built()) return;
    QElapsedTimer clock;
    if (_overlay_timing) clock.start();
    _update_hud();
    _place_tags();
    if (_overlay_timing) _overlay_times.push_back(double(clock.nsecsElapsed()) / 1e6);
}

// Picks the render size from the widget's size in units and the device pixels per unit, limited by
// MAX_PIXELS. Without a result the former size and scale stay in force.
void BattleBridge::_size_rule() {
    if (!_view) return;
    const double u = UI::instance().unit_points();
    const auto sized = render_size(QSizeF(size()) / u, u * devicePixelRatioF(), MAX_PIXELS);
    if (!sized) return;
    // The rule's scale is in viewport pixels per unit; dividing by u gives pixels per widget
    // point, the form passed on with input events. With u = 1.5 and a scale of 3 this is 2, and
    // _place_tags() multiplies it back to 3.
    _px_scale = sized->scale / u;
    if (sized->pixels != _view->size()) _view->set_size(sized->pixels);
}

std::vector<BattleBridge::ShownTag> BattleBridge::shown_tags() const {
    std::vector<ShownTag> out;
    for (const Tag& tag : _tags)
        if (!tag.panel->isHidden()) out.push_back({tag.label->text(), QRectF(tag.panel->geometry())});
    return out;
}

QString BattleBridge::title_text() const {
    return _title ? _title->text() : QString();
}

QString BattleBridge::round_text() const {
    return _round ? _round->text() : QString();
}

int BattleBridge::pip_count() const {
    return _pips ? _pips->count() : 0;
}

bool BattleBridge::banner_shown() const {
    return _banner && !_banner->isHidden();
}

// ---- Visibility ----

void BattleBridge::showEvent(QShowEvent* event) {
    BattleBridgeView::showEvent(event);
    if (!_set_up_done) _set_up();
    // The bridge may have been moved to another window since it was last shown, so the key filter
    // moves along with it.
    if (window() != _watched_window) {
        if (_watched_window) _watched_window->removeEventFilter(this);
        _watched_window = window();
        _watched_window->installEventFilter(this);
    }
    _set_active(true);
}

void BattleBridge::hideEvent(QHideEvent* event) {
    BattleBridgeView::hideEvent(event);
    _set_active(false);
}

void BattleBridge::_set_active(bool on) {
    // Also covers calls before set-up, when a hide event can arrive without a viewport or a world.
    if (_active == on || !_view || !_world) return;
    _active = on;
    _view->set_update_mode(on ? Viewport::UpdateMode::Always : Viewport::UpdateMode::Never);
    _world->set_processing(on);
}

// ---- Input ----

bool BattleBridge::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _watched_window && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The filter stays on the window while the bridge is hidden, so visibility is checked
        // here; otherwise a hidden bridge would swallow the key.
        if ((key == Qt::Key_Escape || key == Qt::Key_Back) && isVisible()) {
            event->accept();
            emit closed();
            return true;
        }
        return false;
    }
    if (watched == _top) {
        switch (event->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::Wheel:
            // Touches and wheel turns on the top bar still move the camera. Mouse events are let
            // through, so the close button keeps working.
            if (_world) _world->handle_input(event, _px_scale);
            event->accept();
            return true;
        default:
            return false;
        }
    }
    return BattleBridgeView::eventFilter(watched, event);
}

bool BattleBridge::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::NativeGesture:
    case QEvent::Gesture:
        if (_world) _world->handle_input(event, _px_scale);
        // Qt sends the updates and the end of a touch only to a widget that accepted its begin, so
        // the event is accepted even without a world.
        event->accept();
        return true;
    default:
        return BattleBridgeView::event(event);
    }
}

void BattleBridge::mousePressEvent(QMouseEvent* event) {
    // Accepted without any action, as in the two handlers below: QWidget would otherwise ignore
    // the event and Qt would offer it to the parent widget behind the bridge.
    event->accept();
}

void BattleBridge::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void BattleBridge::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}

void BattleBridge::wheelEvent(QWheelEvent* event) {
    if (_world) _world->handle_input(event, _px_scale);
    event->accept();
}

void BattleBridge::resizeEvent(QResizeEvent*) {
    // Resizing adapts both the rendered picture and the overlay widgets; each call returns early
    // as long as its part does not exist yet.
    _size_rule();
    _layout();
}

void BattleBridge::paintEvent(QPaintEvent*) {
    // The widget is marked as opaque, so Qt does not clear it beforehand. Before set-up an empty
    // image is passed, together with the background colour.
    control_pixels::paint(this, _view ? _view->image() : QImage(), BACKGROUND);
}
