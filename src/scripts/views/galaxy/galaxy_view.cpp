/*
 * Builds a map layer and a system layer and shows one of them at a time. _open_system() and
 * _back_to_map() switch the layers and then load, while _jump() only changes the address and
 * reloads the system. The 2D map and strip always exist; if _setup_3d() gets a bridge, they are
 * hidden and `_bridge` decides from then on who zooms and centres, while loaded data goes to both.
 * The bridge is steered through two invisible target widgets, one covering the view and one placed
 * by _layout_system(). The constructor builds everything, and the first show event starts loading.
 */
#include "galaxy_view.h"

#include "api.h"
#include "galaxy_map.h"
#include "galaxy_view_rules.h"
#include "game_state.h"
#include "json_read.h"
#include "kit_button.h"
#include "kit_label.h"
#include "kit_layout.h"
#include "kit_panel.h"
#include "map_legend.h"
#include "orbit_strip.h"
#include "slot_record.h"
#include "ui.h"
#include "ui_parts.h"
#include "user_args.h"
#include "view_registry.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QVariantAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
const QString BRIDGE = "world3d/galaxy_bridge";
const QString WORLD = "world3d/galaxy_world";
constexpr double ROW_FLASH = 1.7;
const QString FOG_HINT =
    "Dieses System liegt im Nebel — was dort steht, zeigen erst die Sensoren. Du kannst trotzdem hinfliegen: "
    "Jede Flotte, die ankommt, deckt das System dauerhaft auf. Eine Langstreckensonde (Mission Sonde) hält die "
    "Sicht sogar offen, solange sie steht — oder du baust die Spionagetechnik aus.";

// The glass of the slot list; the system layout sets its corners and inner margins.
StyleBox list_look() {
    StyleBox look = UI::instance().glass_style(24, UI::GLASS);
    look.shadow_size = 18;
    return look;
}

QJsonObject universe() {
    return jobj(Api::instance().gamedata, "universe");
}

int planet_number(const QString& key) {
    return int(jint(GameState::instance().planet, key, 1));
}
} // namespace

GalaxyView::GalaxyView(QWidget* parent) : GalaxyPlaceView(parent) {
    // Without a planet the members keep their default address, galaxy 1, system 1.
    if (!GameState::instance().planet.isEmpty()) {
        _shown_galaxy = planet_number("galaxy");
        _shown_system = planet_number("system");
    }
    build();
    // Only the fleets on the map are refreshed here; the slot rows and the strip change with the
    // next _load().
    connect(&GameState::instance(), &GameState::state_updated, this, [this] {
        const QJsonArray fleets = _fleets_here();
        _map->set_fleets(fleets);
        if (_bridge) _bridge->set_fleets(fleets);
    });
}

double GalaxyView::unit() const {
    return UI::instance().unit_points();
}

int GalaxyView::own_system() const {
    return planet_number("system");
}

void GalaxyView::build() {
    UI& ui = UI::instance();
    // The two targets draw nothing. They are rectangles for the bridge to follow, and they let the
    // mouse through so that they never swallow a tap.
    _full_target = new QWidget(this);
    _full_target->setAttribute(Qt::WA_TransparentForMouseEvents);
    _system_target = new QWidget(this);
    _system_target->setAttribute(Qt::WA_TransparentForMouseEvents);

    _map_column = new QWidget(this);
    _map_column_layout = new QVBoxLayout(_map_column);
    ui.set_spacing(_map_column_layout, 8);
    _map_layer = new QWidget;
    _map_layer_layout = new QVBoxLayout(_map_layer);
    _map_layer_layout->setContentsMargins(0, 0, 0, 0);
    ui.set_spacing(_map_layer_layout, 4);
    _map_layer_layout->addWidget(build_top_bar());
    _map = new GalaxyMap;
    _map->setObjectName("_map");
    _map_layer_layout->addWidget(_map, 1);
    _map_layer_layout->addWidget(build_legend(), 0, Qt::AlignHCenter);
    _map_column_layout->addWidget(_map_layer, 1);
    connect(_map, &GalaxyMap::system_tapped, this, &GalaxyView::_open_system);
    connect(_map, &GalaxyMap::system_zoomed, this, &GalaxyView::_open_system);

    // Created after the map column and therefore stacked above it.
    _system_layer = new QWidget(this);
    _system_layer->hide();
    _system_fade = new QGraphicsOpacityEffect(_system_layer);
    // An enabled effect paints the whole layer through an offscreen pixmap, so it stays off until
    // set_stage_frame() needs it.
    _system_fade->setEnabled(false);
    _system_layer->setGraphicsEffect(_system_fade);
    // The cast is unchecked, so _build_navigation() has to keep returning a KitPanel.
    _nav = static_cast<KitPanel*>(_build_navigation());
    _nav->setParent(_system_layer);
    _orbit = new OrbitStrip(_system_layer);
    connect(_orbit, &OrbitStrip::slot_tapped, this, &GalaxyView::_scroll_to_slot);
    _list_panel = new KitPanel(list_look(), _system_layer);
    auto [scroll, column] = UiParts::scroll_column();
    _scroll = scroll;
    _list = column;
    _list_panel->column()->addWidget(_scroll);
}

QWidget* GalaxyView::build_top_bar() {
    UI& ui = UI::instance();
    auto* bar = new QWidget;
    QHBoxLayout* row = kit_layout::bare_row(bar, 6);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    _title = ui.outline(ui.make_caption(QString(), 15, UI::ACCENT));
    set_title(_shown_galaxy);
    _status = ui.outline(ui.make_label(QString(), 11, QColor::fromRgbF(0.8f, 0.86f, 0.96f)));
    _status->setWordWrap(true);
    texts->addWidget(_title);
    texts->addWidget(_status);
    row->addLayout(texts, 1);
    KitButton* out = _tool_button("−", false);
    KitButton* in = _tool_button("+", false);
    KitButton* mine = _tool_button("Mein System", true);
    // The reciprocal of the plus button's 1.6, so one step out and one step in cancel out as long
    // as no zoom limit is hit.
    connect(out, &QAbstractButton::clicked, this, [this] { _zoom_map(1 / 1.6); });
    connect(in, &QAbstractButton::clicked, this, [this] { _zoom_map(1.6); });
    connect(mine, &QAbstractButton::clicked, this, [this] { _center_map(own_system()); });
    row->addWidget(out, 0, Qt::AlignTop);
    row->addWidget(in, 0, Qt::AlignTop);
    row->addWidget(mine, 0, Qt::AlignTop);
    return bar;
}

QWidget* GalaxyView::build_legend() {
    StyleBox look = UI::instance().glass_style(14, QColor::fromRgbF(0.027f, 0.047f, 0.09f, 0.62f), UI::HAIRLINE_DIM);
    look.content_margin = {12, 5, 12, 5};
    look.shadow_size = 0;
    look.shadow_color = Qt::transparent;
    auto* panel = new KitPanel(look);
    panel->column()->addWidget(new MapLegend);
    return panel;
}

KitButton* GalaxyView::_tool_button(const QString& text, bool wide_text) {
    UI& ui = UI::instance();
    auto* b = new KitButton(text);
    b->setFocusPolicy(Qt::NoFocus);
    b->set_sound({});
    StyleBox normal = ui.glass_style(22, UI::GLASS_SOFT, wide_text ? with_alpha(UI::ACCENT, 0.55) : UI::HAIRLINE);
    normal.content_margin = wide_text ? QMarginsF(14, 0, 14, 0) : QMarginsF(4, 0, 4, 0);
    StyleBox pressed = normal;
    pressed.bg = QColor::fromRgbF(0, 0.3f, 0.38f, 0.85f);
    pressed.border = UI::ACCENT;
    b->set_box(KitButton::Normal, normal);
    b->set_box(KitButton::Hover, normal);
    b->set_box(KitButton::Pressed, pressed);
    for (int s = 0; s < KitButton::STATE_COUNT; ++s)
        b->set_text_color(KitButton::State(s), UI::TEXT);
    ui.set_font(b, ui.default_font(), wide_text ? 13 : 20);
    ui.set_min_size(b, wide_text ? ui.tap() : std::max(44.0, ui.tap()), ui.tap());
    return b;
}

QWidget* GalaxyView::_build_navigation() {
    UI& ui = UI::instance();
    StyleBox look = ui.glass_style(18);
    look.set_content_margin_all(6);
    auto* panel = new KitPanel(look);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    ui.set_spacing(row, 6);
    KitButton* back = ui.make_button("Karte", UI::ACCENT_WARM);
    ui.set_min_size(back, 80, 44);
    KitButton* prev = ui.make_button("<", UI::ACCENT);
    KitButton* next = ui.make_button(">", UI::ACCENT);
    for (KitButton* b : {prev, next}) {
        ui.set_min_size(b, 54, 44);
        ui.set_fixed_width(b, 54);
    }
    _coord = ui.make_label(QString(), 15, UI::ACCENT);
    _coord->setAlignment(Qt::AlignCenter);
    row->addWidget(back);
    row->addWidget(prev);
    row->addWidget(_coord, 1);
    row->addWidget(next);
    panel->column()->addLayout(row);
    connect(back, &QAbstractButton::clicked, this, &GalaxyView::_back_to_map);
    // The neighbour's number may be 0 here, or past the last system for the next button; _jump()
    // hands it to galaxy_view_rules::jump() before it is used.
    connect(prev, &QAbstractButton::clicked, this, [this] { _jump(_shown_galaxy, _shown_system - 1); });
    connect(next, &QAbstractButton::clicked, this, [this] { _jump(_shown_galaxy, _shown_system + 1); });
    return panel;
}

void GalaxyView::set_title(int galaxy) {
    _title->setText(QString("Galaxie %1").arg(galaxy).toUpper());
}

// isHidden() looks at the layer's own flag only, so the answer also holds while the view itself is
// not on screen, where isVisible() would be false.
bool GalaxyView::in_system_mode() const {
    return !_system_layer->isHidden();
}
QString GalaxyView::title_text() const {
    return _title->text();
}
QString GalaxyView::status_text() const {
    return _status->text();
}
QString GalaxyView::coord_text() const {
    return _coord->text();
}
QWidget* GalaxyView::list_panel() const {
    return _list_panel;
}
QWidget* GalaxyView::navigation() const {
    return _nav;
}
QWidget* GalaxyView::strip_widget() const {
    return _orbit;
}

// A place can be shown more than once; `_started` keeps the 3D setup and the first load to a
// single run.
void GalaxyView::showEvent(QShowEvent* event) {
    GalaxyPlaceView::showEvent(event);
    if (_started) return;
    _started = true;
    start();
}

void GalaxyView::resizeEvent(QResizeEvent* event) {
    GalaxyPlaceView::resizeEvent(event);
    // Target, column and layer cover the whole view. The stage frame acts only through the
    // column's margins and the rectangles from _layout_system().
    _full_target->setGeometry(rect());
    _map_column->setGeometry(rect());
    _system_layer->setGeometry(rect());
    if (_bridge && !_bridge->parentWidget()) _bridge->setGeometry(rect());
    _layout_system();
}

QCoro::Task<> GalaxyView::start() {
    QPointer<GalaxyView> self(this);
    // Before the load, so that the first map reply already reaches the bridge.
    if (_want_3d()) _setup_3d();
    co_await _load_map();
    if (!self) co_return;
    if (UserArgs::has("--system")) _open_system(own_system());
}

// Both ends must lie in the shown galaxy: a flight from galaxy 1 to galaxy 2 appears on neither
// map, as one of its ends has no place there.
QJsonArray GalaxyView::_fleets_here() const {
    QJsonArray out;
    for (const QJsonValue& v : GameState::instance().fleets) {
        if (!v.isObject()) continue;
        const QJsonObject f = v.toObject();
        if (jint(jobj(f, "origin"), "galaxy") == _shown_galaxy && jint(jobj(f, "target"), "galaxy") == _shown_galaxy)
            out.append(f);
    }
    return out;
}

// Works in two stages. The map reply fills the systems and a first status line; the scan reply
// then adds the revealed systems and replaces that line. The scan is requested even if the map
// failed.
QCoro::Task<> GalaxyView::_load_map() {
    QPointer<GalaxyView> self(this);
    const quint64 serial = ++_map_serial;
    const int galaxy = _shown_galaxy;
    set_title(galaxy);
    const RequestResult map = co_await Api::instance().galaxy_map(galaxy);
    // `self` has to be tested first: once the view is freed, reading `_map_serial` would touch
    // dead memory. The same order applies after each wait below.
    if (!self || serial != _map_serial) co_return;
    if (map.ok && map.data.isObject()) {
        const QJsonArray systems = jarr(map.data.toObject(), "systems");
        // The same key and fallback as in _jump(), so the map and the paging agree on the number
        // of systems.
        const int count = jcount(universe(), "systems", 200);
        const int own = own_system();
        const QJsonArray fleets = _fleets_here();
        _map->set_data(count, systems, own);
        _map->set_fleets(fleets);
        if (_bridge) {
            _bridge->set_data(count, systems, own);
            _bridge->set_fleets(fleets);
        }
        _status->setText(QString("Karte mit %1 Systemen · %2 besiedelt").arg(count).arg(systems.size()));
    } else {
        const QString error = map.ok ? QStringLiteral("Die Karte kam unlesbar an") : map.error;
        emit GameState::instance().notice(error, UI::DANGER);
    }
    const RequestResult scan = co_await Api::instance().galaxy_scan(galaxy);
    if (!self || serial != _map_serial) co_return;
    // A failed scan is silent and leaves the status line of the map stage standing.
    if (!scan.ok || !scan.data.isObject()) co_return;
    const ScanResult s = ScanResult::read(scan.data.toObject());
    _map->set_revealed(s.revealed);
    if (_bridge) _bridge->set_revealed(s.revealed);
    _status->setText(QString("%1 von %2 Systemen aufgeklärt · Sensorreichweite %3 (Spionagetechnik %4)")
                         .arg(s.revealed.size())
                         .arg(s.total)
                         .arg(s.radius)
                         .arg(s.espionage));
}

// The layout runs before follow(), so that the bridge gets a target that already has its current
// rectangle. `system` is used as given; callers pass an existing number.
void GalaxyView::_open_system(int system) {
    _shown_system = system;
    _map_layer->hide();
    _system_layer->show();
    _layout_system();
    if (_bridge) _bridge->follow(_system_target);
    _load();
}

void GalaxyView::_back_to_map() {
    _system_layer->hide();
    _map_layer->show();
    if (_bridge) {
        _bridge->follow(_full_target);
        _bridge->open_map();
    }
    // Loaded anew because _jump() may have changed the galaxy since the map was last filled.
    _load_map();
}

// Does not switch layers: it changes the address and reloads the rows in whichever mode the view
// is.
void GalaxyView::_jump(int galaxy, int system) {
    const galaxy_view_rules::Place to = galaxy_view_rules::jump(
        galaxy, system, jcount(universe(), "galaxies", 5), jcount(universe(), "systems", 200));
    _shown_galaxy = to.galaxy;
    _shown_system = to.system;
    _load();
}

// Deleting a layout item does not delete its widget, so both are handled. deleteLater() keeps a
// row alive while its button is still handling a click, and hide() is needed because the row would
// otherwise stay visible until the event loop removes it.
void GalaxyView::clear_rows() {
    QLayout* layout = _list->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

void GalaxyView::add_row(QWidget* row) {
    _list->layout()->addWidget(row);
    UiParts::_soft_wrap_labels(row);
}

QCoro::Task<> GalaxyView::_load() {
    QPointer<GalaxyView> self(this);
    const quint64 serial = ++_system_serial;
    // Copied because paging can change the members while the request is under way; the reply
    // belongs to this address.
    const int galaxy = _shown_galaxy;
    const int system = _shown_system;
    _coord->setText(QString("System %1").arg(UI::instance().coord_text(system)));
    _row_offset = 0;
    if (_bridge) _bridge->open_system(system);
    // Cleared before the wait, so that the old system's rows never stand under the new coordinate.
    clear_rows();
    const RequestResult r = co_await Api::instance().galaxy(galaxy, system);
    if (!self || serial != _system_serial) co_return;
    if (!r.ok || !r.data.isObject()) {
        add_row(UiParts::empty_hint(r.ok ? QStringLiteral("Das System kam unlesbar an") : r.error));
        co_return;
    }
    const QJsonObject body = r.data.toObject();
    // A reply without the "revealed" key counts as revealed.
    if (body.contains("revealed") && !jbool(body, "revealed", true)) {
        // The cap keeps a large number in the reply from creating rows without limit.
        const int positions = std::min(jcount(body, "positions", 15), galaxy_view_rules::MAX_POSITIONS);
        // The hint and the section title take layout places 0 and 1, so position 1 stands at index
        // 2 and position 3 at index 4. Adding another row above the positions means raising this
        // offset.
        _row_offset = 2;
        _orbit->set_data({}, {});
        if (_bridge) _bridge->set_system(system, {}, positions, false, {});
        add_row(UiParts::empty_hint(FOG_HINT));
        add_row(UiParts::section("Positionen (unerforscht)"));
        UI& ui = UI::instance();
        for (int p = 1; p <= positions; ++p) {
            KitPanel* row = ui.make_panel(UI::BG_PANEL);
            auto* line = new QHBoxLayout;
            ui.set_spacing(line, 10);
            KitLabel* label = ui.make_label(QString("Position %1 — unbekannt").arg(p), 14, UI::TEXT_DIM);
            KitButton* go = ui.make_button("Hinfliegen", UI::ACCENT);
            ui.set_font_size(go, 12);
            connect(go, &QAbstractButton::clicked, this, [this, p] { _open_dialog(p, {}, "explore"); });
            line->addWidget(label, 1);
            line->addWidget(go);
            row->column()->addLayout(line);
            add_row(row);
        }
        co_return;
    }
    QJsonArray slot_list = jarr(body, "slots");
    // With this argument, foreign slots that have a mode are shown as "pve". The change is made
    // before rows, strip and bridge read the list, so all three agree.
    if (UserArgs::has("--pve-nachbar")) {
        for (qsizetype i = 0; i < slot_list.size(); ++i) {
            if (!slot_list[i].isObject()) continue;
            QJsonObject s = slot_list[i].toObject();
            if (!jtext(s, "mode").isEmpty() && !jbool(s, "is_self")) {
                s["mode"] = "pve";
                // toObject() returned a copy; without writing it back the change would be lost.
                slot_list[i] = s;
            }
        }
    }
    int planets = 0;
    for (const QJsonValue& v : slot_list) {
        if (!v.isObject()) continue;
        add_row(_slot_row(v.toObject()));
        // Empty positions get a row too but are not counted, so a system full of empty rows still
        // ends with the hint below.
        if (jint(v.toObject(), "planet_id") > 0) ++planets;
    }
    // Only the target matters here, unlike in _fleets_here(): a fleet arriving from another galaxy
    // is included.
    QJsonArray here;
    for (const QJsonValue& v : GameState::instance().fleets) {
        const QJsonObject target = jobj(v.toObject(), "target");
        if (v.isObject() && jint(target, "galaxy") == galaxy && jint(target, "system") == system) here.append(v);
    }
    _orbit->set_data(slot_list, here);
    if (_bridge) _bridge->set_system(system, slot_list, jcount(body, "positions", int(slot_list.size())), true, here);
    // Added after the slots, so that it does not shift the row index of any position.
    if (planets == 0) add_row(UiParts::empty_hint("In diesem System ist niemand zu Hause"));
}

// Only the visible map is moved; with a bridge the hidden 2D map keeps its own zoom.
void GalaxyView::_zoom_map(double factor) {
    if (_bridge) _bridge->zoom_step(factor);
    else _map->zoom_step(factor);
}

void GalaxyView::_center_map(int system) {
    if (_bridge) _bridge->center_on(system);
    else _map->center_on(system);
}

void GalaxyView::_scroll_to_slot(int position) {
    const int row = galaxy_view_rules::row_of(position, _row_offset);
    QLayout* layout = _list->layout();
    // While a load is pending the list is empty, and a tap on the strip then finds no row.
    if (row < 0 || row >= layout->count()) return;
    QWidget* w = layout->itemAt(row)->widget();
    if (!w) return;
    // Rows that were just added may not have been laid out yet; without this their y() could be
    // stale.
    _list->adjustSize();
    _scroll->verticalScrollBar()->setValue(w->y());
}

// The counterpart of _scroll_to_slot() for the 3D galaxy: the list glides to the row instead of
// jumping, and a row that is a KitPanel is lit up.
void GalaxyView::_on_planet_tapped(int position) {
    if (position < 1) return;
    const int row = galaxy_view_rules::row_of(position, _row_offset);
    QLayout* layout = _list->layout();
    if (row >= layout->count()) return;
    QWidget* w = layout->itemAt(row)->widget();
    if (!w) return;
    // Without a start value the animation begins at the scroll bar's current position.
    auto* glide = new QPropertyAnimation(_scroll->verticalScrollBar(), "value", this);
    glide->setDuration(250);
    glide->setEasingCurve(QEasingCurve::OutCubic);
    glide->setEndValue(w->y());
    if (auto* panel = qobject_cast<KitPanel*>(w)) {
        // The row lights up at once and fades back once the list stands at it.
        if (!panel->property("row_bg").isValid()) panel->setProperty("row_bg", panel->style_box().bg);
        const QColor normal = panel->property("row_bg").value<QColor>();
        // Scales the resting colour, not the current one, so steps do not add up. At 1.7 a channel
        // of 0.4 becomes 0.68 and one of 0.7 stops at 1.0; alpha is kept. Captured by value
        // because it runs after this method has returned.
        const auto tint = [panel, normal](double factor) {
            StyleBox look = panel->style_box();
            const auto ch = [factor](float c) { return std::min(1.0f, float(c * factor)); };
            look.bg = QColor::fromRgbF(ch(normal.redF()), ch(normal.greenF()), ch(normal.blueF()), normal.alphaF());
            panel->set_style(look);
        };
        tint(ROW_FLASH);
        // Owned by the row: if a reload deletes the row during the glide, the fade and its
        // connections go with it.
        auto* fade = new QVariantAnimation(panel);
        fade->setStartValue(ROW_FLASH);
        fade->setEndValue(1.0);
        fade->setDuration(600);
        connect(fade, &QVariantAnimation::valueChanged, panel, [tint](const QVariant& v) { tint(v.toDouble()); });
        connect(glide, &QAbstractAnimation::finished, fade, [fade] { fade->start(QAbstractAnimation::DeleteWhenStopped); });
    }
    glide->start(QAbstractAnimation::DeleteWhenStopped);
}

bool GalaxyView::_want_3d() const {
    return ViewRegistry::three_d_gate(BRIDGE, WORLD);
}

void GalaxyView::_setup_3d() {
    auto* bridge = ViewRegistry::create<GalaxyBridgeView>(BRIDGE);
    // Without a bridge the view simply stays with the 2D map and strip.
    if (!bridge) return;
    _bridge = bridge;
    // The gap keeps the top bar and the legend where they stand while the 3D galaxy shows through.
    auto* gap = new QWidget;
    gap->setAttribute(Qt::WA_TransparentForMouseEvents);
    gap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // replaceWidget() returns the old item, which the caller must delete. The map widget itself
    // survives, which matters because loads keep calling it.
    delete _map_layer_layout->replaceWidget(_map, gap); // the map's old layout item
    _map->hide();
    _map->set_frame_work(false);
    _orbit->hide();
    _orbit->set_frame_work(false);
    // setParent() hides a widget, so show() has to follow. lower() puts the galaxy beneath the
    // title, the legend and the system layer, which then stay visible and clickable.
    bridge->setParent(this);
    bridge->lower();
    bridge->setGeometry(rect());
    bridge->show();
    bridge->follow(_full_target);
    bridge->set_hint_area(gap);
    connect(bridge, &GalaxyBridgeView::system_tapped, this, &GalaxyView::_open_system);
    connect(bridge, &GalaxyBridgeView::planet_tapped, this, &GalaxyView::_on_planet_tapped);
    // Repeated because the layout rules are told whether there is a bridge, and that has just
    // changed.
    _layout_system();
}

// `frame` is in canvas units while widgets use pixels, so sizes are divided by the unit on the way
// in and multiplied on the way out: at 2 pixels per unit, a width of 800 is 400 units and a margin
// of 12 becomes 24 pixels.
void GalaxyView::set_stage_frame(const QRectF& frame, bool compact) {
    _frame = frame;
    _compact = compact;
    if (!_map_column) return;
    const double u = unit();
    const QSizeF view(width() / u, height() / u);
    _map_column->setVisible(!compact);
    const QMarginsF m = galaxy_view_rules::map_margins(view, frame);
    _map_column_layout->setContentsMargins(int(m.left() * u), int(m.top() * u), int(m.right() * u),
                                           int(m.bottom() * u));
    // The system layer is made transparent rather than hidden, because its hidden flag is what
    // in_system_mode() reads; hiding it here would lose the mode.
    _system_fade->setOpacity(compact ? 0 : 1);
    _system_fade->setEnabled(compact);
    _layout_system();
}

void GalaxyView::_layout_system() {
    if (!_list_panel) return;
    const double u = unit();
    const QSizeF view(width() / u, height() / u);
    // Before the first real layout the view can be tiny, and rectangles worked out from that would
    // be useless.
    if (view.width() < 10 || view.height() < 10) return;
    const double nav_h = _nav->minimumSizeHint().height() / u;
    const galaxy_view_rules::SystemLayout l =
        galaxy_view_rules::system_layout(view, _frame, nav_h, !_bridge);
    const auto px = [u](const QRectF& r) {
        return QRect(int(r.x() * u), int(r.y() * u), int(r.width() * u), int(r.height() * u));
    };
    // Starts from a fresh look each time, so corners squared for one layout are round again in the
    // next.
    StyleBox look = list_look();
    look.set_content_margin_all(10);
    look.content_margin = l.list_margins;
    if (l.square_right) look.radius_top_right = look.radius_bottom_right = 0;
    if (l.square_bottom) look.radius_bottom_left = look.radius_bottom_right = 0;
    _list_panel->set_style(look);
    _nav->setGeometry(px(l.nav));
    _list_panel->setGeometry(px(l.list));
    if (l.strip.isEmpty()) {
        // With a bridge the strip was already hidden by _setup_3d().
        if (!_bridge) _orbit->hide();
    } else {
        _orbit->setGeometry(px(l.strip));
        _orbit->show();
    }
    // This target is a child of the view, not of the system layer. The same coordinates fit
    // because the layer fills the view from its top left corner.
    _system_target->setGeometry(px(l.area_3d));
}
