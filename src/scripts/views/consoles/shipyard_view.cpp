/*
 * Shows the units of the chosen mode as tiles beside the yard's queue, and sends build, melt-down
 * and cancel orders. The mode picks the catalogue list, the pictures and the owned counts, so it
 * is set before anything is built from it. A state update rebuilds the tiles, redraws the queue if
 * its signature changed and reopens the unit sheet if its stamp did. A successful build order also
 * sets a flag that forces this reopening, because the stamp alone can miss the order. Coroutines
 * check a QPointer to the view after a wait.
 */
#include "shipyard_view.h"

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
#include "kit_openers.h"
#include "kit_panel.h"
#include "picture_box.h"
#include "reflow_grid.h"
#include "ui.h"
#include "ui_parts.h"
#include "unit_definition.h"
#include "user_args.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSlider>

using namespace shipyard_rules;

namespace {
const QColor READY_BORDER(0x2e, 0x82, 0x99);

// Units have no levels: with factor 1.0 and level 1 the price does not depend on how many are
// owned.
QJsonObject unit_cost(const QJsonObject& definition) {
    return GameState::level_cost(CatalogueEntry::read(definition).base, 1.0, 1);
}

// Deletes the widgets that stand directly in the column. A nested layout would be removed without
// its widgets, so rows have to be wrapped in a widget before they go into such a column.
void clear_column(QLayout* column) {
    while (QLayoutItem* item = column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}
} // namespace

// `_set_mode` runs the first rebuild, so the segment function, both columns and the grid have to
// exist before it. The options follow because they may change the mode and open a sheet.
ShipyardView::ShipyardView(QWidget* parent) : UnitConsoleView(parent) {
    UI& ui = UI::instance();
    QVBoxLayout* outer = kit_layout::bare_column(this, 8);
    // The kit callbacks capture this guarded pointer, which turns null with the view, so that a
    // late tap or segment change is ignored.
    QPointer<ShipyardView> self(this);
    UiParts::Segment segment = UiParts::segment({"Schiffe", "Verteidigung"},
                                                [self](int index) {
                                                    if (self)
                                                        self->_set_mode(index == 1 ? "defense" : "ship");
                                                },
                                                {UI::ACCENT, UI::ACCENT_WARM});
    _select_segment = segment.select;
    outer->addWidget(segment.root);

    auto [scroll, column] = UiParts::scroll_column();
    outer->addWidget(scroll, 1);
    _split = new QWidget;
    _split->setObjectName("split_box");
    _split_layout = new QBoxLayout(QBoxLayout::TopToBottom, _split);
    _split_layout->setContentsMargins(0, 0, 0, 0);
    ui.set_spacing(_split_layout, 12);
    column->layout()->addWidget(_split);
    // Keeps the split box at the top when the page is higher than its content.
    if (auto* box = qobject_cast<QVBoxLayout*>(column->layout())) box->addStretch(1);

    _queue_column = new QWidget;
    auto* queue_col = new QVBoxLayout(_queue_column);
    queue_col->setContentsMargins(0, 0, 0, 0);
    queue_col->addWidget(UiParts::section("Werftaufträge"));
    _queue_box = new QWidget;
    _queue_cards = new QVBoxLayout(_queue_box);
    _queue_cards->setContentsMargins(0, 0, 0, 0);
    ui.set_spacing(_queue_cards, 8);
    queue_col->addWidget(_queue_box);
    queue_col->addStretch(1);

    _unit_column = new QWidget;
    auto* unit_col = new QVBoxLayout(_unit_column);
    unit_col->setContentsMargins(0, 0, 0, 0);
    _hints = new QWidget;
    _hint_column = new QVBoxLayout(_hints);
    _hint_column->setContentsMargins(0, 0, 0, 0);
    ui.set_spacing(_hint_column, 6);
    unit_col->addWidget(_hints);
    _grid = new ReflowGrid(2, grid_columns);
    unit_col->addWidget(_grid);
    unit_col->addStretch(1);

    // Stacked order to begin with, the queue on top; `_apply_split` swaps the order and the
    // direction once the box is wide enough.
    _split_layout->addWidget(_queue_column, 1);
    _split_layout->addWidget(_unit_column, 2);
    // The split follows the box's own width, not the view's, so its resize events are watched.
    _split->installEventFilter(this);

    connect(&GameState::instance(), &GameState::state_updated, this, &ShipyardView::_rebuild);
    _set_mode("ship");
    _handle_options();
}

// The sheet is deleted with the view. After `_close_sheet` the pointer is null and the delete does
// nothing.
ShipyardView::~ShipyardView() {
    delete _sheet.data();
}

bool ShipyardView::eventFilter(QObject* watched, QEvent* event) {
    // The event is observed and then passed on, so the box still handles its own resize.
    if (watched == _split && event->type() == QEvent::Resize) _apply_split();
    return UnitConsoleView::eventFilter(watched, event);
}

// Converts the width from pixels to canvas units before comparing. At 2 pixels per unit a box of
// 1640 pixels is 820 units wide and splits; 1600 pixels are 800 units and stay stacked.
void ShipyardView::_apply_split() {
    const bool beside = split_beside(_split->width() / UI::instance().unit_points());
    // Resizing sends many events; the layout is taken apart only when the threshold has been
    // crossed.
    if (beside == _beside) return;
    _beside = beside;
    // Side by side the unit column stands left and the queue right; stacked the queue is on top.
    _split_layout->removeWidget(_queue_column);
    // Removing a widget from the layout neither deletes nor reparents it. The stretch factor goes
    // with the layout item, so it is given again when the widget is added.
    _split_layout->removeWidget(_unit_column);
    _split_layout->setDirection(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (beside) {
        _split_layout->addWidget(_unit_column, 2);
        _split_layout->addWidget(_queue_column, 1);
    } else {
        _split_layout->addWidget(_queue_column, 1);
        _split_layout->addWidget(_unit_column, 2);
    }
}

void ShipyardView::_handle_options() {
    for (const QString& key : UserArgs::values("--einheit=")) {
        // The lookup waits until the timer fires. With several keys each opens its sheet in turn
        // and closes the one before.
        FrameTimer::single_shot(2.0, this, [this, key] {
            GameState& gs = GameState::instance();
            if (gs.definition("ships", key).isEmpty()) {
                // The mode has to change before the sheet opens, because `_open_sheet` takes the
                // picture, the owned count and the set of stats from `_mode`.
                _set_mode("defense");
                _open_sheet(gs.definition("defenses", key));
            } else {
                _open_sheet(gs.definition("ships", key));
            }
        });
    }
}

// Stores the mode first: the rebuild reads it for the heading, the catalogue list and the tiles.
void ShipyardView::_set_mode(const QString& mode) {
    _mode = mode;
    _select_segment(mode == "defense" ? 1 : 0);
    _rebuild();
}

// Taken from the state on each call, so a build time reflects the building levels known at that
// moment.
Yard ShipyardView::yard() {
    GameState& gs = GameState::instance();
    Yard y;
    y.universe = universe_speed(Api::instance().gamedata);
    y.shipyard = gs.building_level("shipyard");
    y.nanite = gs.building_level("nanite_factory");
    y.fast = gs.speed_factor("fast_ships");
    return y;
}

// Ships come before defences. The signature depends on this order, so changing it would redraw the
// queue cards.
QList<QJsonObject> ShipyardView::yard_items() {
    GameState& gs = GameState::instance();
    return gs.active_queue("ship") + gs.active_queue("defense");
}

int ShipyardView::_owned(const QString& key) const {
    GameState& gs = GameState::instance();
    return _mode == "defense" ? gs.defense_count(key) : gs.ship_count(key);
}

// Refills the unit column completely, but the queue only when it has changed.
void ShipyardView::_rebuild() {
    clear_column(_hint_column);
    _grid->clear();
    // Comes before the shipyard check, so orders in the queue are shown even if the building level
    // reads 0.
    _rebuild_queue();
    GameState& gs = GameState::instance();
    if (gs.building_level("shipyard") <= 0) {
        _hint_column->addWidget(UiParts::empty_hint(
            "Ohne Raumschiffwerft lässt sich nichts bauen.\nSie braucht eine Roboterfabrik auf Stufe 2."));
        return;
    }
    _hint_column->addWidget(UiParts::section(_mode == "defense" ? "Verteidigungsanlagen" : "Schiffe"));
    // Units with unmet requirements get no tile; their number goes into the note.
    int waiting = 0;
    for (const QJsonValue& v : jarr(Api::instance().gamedata, _category())) {
        const QJsonObject d = v.toObject();
        if (gs.missing_requirements(d.value("requires")).isEmpty())
            _grid->add(_tile(d));
        else
            ++waiting;
    }
    if (waiting > 0) _hint_column->addWidget(UiParts::plain_label(waiting_note(waiting), 13, UI::TEXT_DIM));
    _follow_state();
}

// Redraws the cards when an order's id, amount, start or finish has changed, or their sequence.
// Otherwise the existing cards survive the state update.
void ShipyardView::_rebuild_queue() {
    const QList<QJsonObject> items = yard_items();
    const QString sig = queue_signature(items);
    if (sig == _queue_sig) return;
    // Stored before the empty case returns, so that an empty queue is not redrawn on every update
    // either.
    _queue_sig = sig;
    clear_column(_queue_cards);
    if (items.isEmpty()) {
        _queue_cards->addWidget(UiParts::empty_hint("Die Werft ist frei"));
        return;
    }
    QPointer<ShipyardView> self(this);
    for (const QJsonObject& item : items)
        _queue_cards->addWidget(UiParts::queue_card(item, [self](int id) {
            if (self) self->_cancel(id);
        }));
    // The hint about the sequence makes sense from two orders on.
    if (items.size() >= 2)
        _queue_cards->addWidget(UiParts::plain_label(
            "„⤒“ ordnet die wartenden Aufträge. Der laufende wird erst zu Ende gebaut.", 12, UI::TEXT_DIM));
}

QWidget* ShipyardView::_picture(const QString& key, double min_height) {
    auto* picture = new PictureBox;
    picture->set_picture(UiParts::game_texture(picture_path(_mode, key)));
    UI::instance().set_min_height(picture, min_height);
    return picture;
}

// The border tells whether the stocks pay for a single unit. The tap handler keeps its own copy of
// the definition, since the caller's object ends with the loop step.
QWidget* ShipyardView::_tile(const QJsonObject& definition) {
    UI& ui = UI::instance();
    GameState& gs = GameState::instance();
    const UnitDefinition def = UnitDefinition::read(definition);
    const QJsonObject cost = unit_cost(definition);
    auto* tile = new KitPanel(ui.panel_style(UI::BG_PANEL, gs.can_afford(cost) ? READY_BORDER : UI::BORDER));
    tile->setProperty("unit_key", def.key);
    QVBoxLayout* col = tile->column();
    ui.set_spacing(col, 6);
    col->addWidget(_picture(def.key, 92));
    auto* head = new QHBoxLayout;
    head->addWidget(UiParts::plain_label(def.name.isEmpty() ? def.key : def.name, 14, UI::TEXT), 1);
    if (const int owned = _owned(def.key); owned > 0)
        head->addWidget(ui.make_label(QString("×%1").arg(owned), 13, UI::ACCENT), 0, Qt::AlignTop);
    col->addLayout(head);
    col->addWidget(UiParts::cost_row(cost));
    col->addWidget(ui.make_label(QString("%1 je Einheit").arg(UI::fmt_duration(unit_seconds(cost, yard()))),
                                 12, UI::TEXT_DIM));
    QPointer<ShipyardView> self(this);
    UiParts::on_tap(tile, [self, definition] {
        if (self) self->_open_sheet(definition);
    });
    UiParts::coach_anchor(tile, "unit:" + def.key);
    return tile;
}

// The sheet may hold the button whose press got here: it goes once the press is over.
void ShipyardView::_close_sheet() {
    if (!_sheet) return;
    _sheet->hide();
    _sheet->deleteLater();
    // Clearing the pointer now lets the next sheet take its place while the old one still waits
    // for deletion, and keeps the destructor from deleting it as well.
    _sheet = nullptr;
}

// Builds the sheet for one unit from the current state. `_follow_state` may pass `_sheet_def`
// itself; the assignment below is then harmless, but `_close_sheet` must not clear the field, as
// `definition` is still in use after it.
void ShipyardView::_open_sheet(const QJsonObject& definition) {
    UI& ui = UI::instance();
    GameState& gs = GameState::instance();
    const UnitDefinition def = UnitDefinition::read(definition);
    const CatalogueEntry entry = CatalogueEntry::read(definition);
    _sheet_def = definition;
    _sheet_stamp = yard_stamp(yard_items(), def.key);
    // The new sheet already shows the latest state. If the flag stayed set, every later state
    // update would reopen the sheet again.
    _rebuild_after_refresh = false;
    _close_sheet();

    auto* content = new QWidget;
    content->setObjectName("unit_sheet");
    QVBoxLayout* col = kit_layout::bare_column(content, 8);
    // 42 percent of the canvas width, held between 300 and 520: a width of 1000 gives 420, 600
    // would give 252 and is raised to 300, and 1500 would give 630 and is cut to 520.
    const double picture_height = std::clamp(0.42 * ui.canvas_size().width(), 300.0, 520.0);
    QWidget* stage = nullptr;
    // The model stage is optional: the opener may be unset or return null. The flat picture then
    // takes its place, with a height of at least 355.
    if (kit_openers().model_stage)
        stage = kit_openers().model_stage(def.key, _mode == "defense" ? "defense" : "ship", true, false);
    if (stage) {
        ui.set_min_height(stage, picture_height);
        col->addWidget(stage);
    } else {
        col->addWidget(_picture(def.key, std::max(355.0, picture_height)));
    }
    const int owned = _owned(def.key);
    auto* head = new QHBoxLayout;
    KitLabel* name = UiParts::plain_label(def.name.isEmpty() ? def.key : def.name, 20, UI::ACCENT);
    name->setObjectName("unit_name");
    head->addWidget(name, 1);
    KitLabel* owned_label = ui.make_label(QString("vorhanden: %1").arg(owned), 13, UI::TEXT_DIM);
    owned_label->setObjectName("owned");
    head->addWidget(owned_label, 0, Qt::AlignBottom);
    col->addLayout(head);
    col->addWidget(UiParts::plain_label(entry.desc, 13, UI::TEXT_DIM));

    const QJsonObject cost = unit_cost(definition);
    const double seconds = unit_seconds(cost, yard());
    // One caption and value pair of the table. The caption also forms the object name of the value
    // label, so rewording it renames that label.
    struct Stat {
        QString caption, value;
        QColor colour;
    };
    QList<Stat> stats = {{"Angriff", QString::number(entry.attack), UI::DANGER},
                         {"Schild", QString::number(entry.shield), UI::ACCENT},
                         {"Hülle", QString::number(hull(cost)), UI::METAL}};
    // Speed and cargo space are listed for ships; defences go straight on to the build time.
    if (_mode == "ship") {
        if (entry.has_speed) stats.append({"Tempo", UI::fmt_number(entry.speed), UI::TEXT});
        stats.append({"Frachtraum", UI::fmt_number(entry.capacity), UI::DEUTERIUM});
    }
    stats.append({"Bauzeit/Stück", UI::fmt_duration(seconds), UI::ENERGY});
    if (const qint64 points = UiParts::score_points(cost); points > 0)
        stats.append({"Wertung", QString("+%1 je Stück").arg(UI::fmt_number(double(points))), UI::ENERGY});
    auto* grid = new QGridLayout;
    ui.set_spacing(grid, 6);
    for (int i = 0; i < stats.size(); ++i) {
        auto* cell = new QHBoxLayout;
        cell->addWidget(ui.make_label(stats[i].caption, 12, UI::TEXT_DIM));
        KitLabel* value = ui.make_label(stats[i].value, 13, stats[i].colour);
        value->setObjectName("stat_" + stats[i].caption);
        cell->addWidget(value, 1);
        // Fills two columns row by row: entry 3 lands in row 1, column 1.
        grid->addLayout(cell, i / 2, i % 2);
    }
    col->addLayout(grid);

    // With unmet requirements the sheet lists what is missing and offers neither price nor
    // controls.
    const QStringList missing = gs.missing_requirements(entry.requirements);
    if (!missing.isEmpty()) {
        col->addWidget(UiParts::plain_label("Benötigt: " + missing.join(", "), 13, UI::WARN));
    } else {
        col->addWidget(UiParts::cost_row(cost));
        const int affordable = affordable_amount(cost, gs.live_metal, gs.live_crystal, gs.live_deuterium);
        // The range is worked out from the stocks at this moment and stays fixed for the life of
        // this sheet.
        const AmountRange range = amount_range(affordable, int(entry.max_count), owned);
        if (range.limited) {
            KitLabel* limit = ui.make_label(limit_line(int(entry.max_count), owned), 13,
                                            range.at_limit ? UI::WARN : UI::TEXT_DIM);
            limit->setObjectName("limit");
            col->addWidget(limit);
        }
        if (!range.at_limit) {
            _add_amount_controls(col, definition, range.slider_max, affordable, gs.can_afford(cost));
            if (owned > 0) _add_melt_down(col, def.key, owned);
        }
    }
    // `_sheet` is set last, when the content is complete.
    _sheet = UiParts::open_sheet(this, content);
}

// Adds the row of buttons, the slider and the total. The chosen amount lives in `_amounts` per
// unit key and not in the widgets, so it survives a reopened sheet.
void ShipyardView::_add_amount_controls(QVBoxLayout* col, const QJsonObject& definition, int slider_max,
                                        int affordable, bool can_build) {
    UI& ui = UI::instance();
    const QString key = UnitDefinition::read(definition).key;
    // Worked out once for the sheet; the total line multiplies it by the amount.
    const double seconds = unit_seconds(unit_cost(definition), yard());
    auto* row = new QHBoxLayout;
    ui.set_spacing(row, 6);
    KitButton* minus = ui.make_button("−");
    ui.set_fixed_size(minus, 52, 44);
    KitLabel* shown = ui.make_label({}, 16, UI::TEXT);
    shown->setObjectName("amount");
    shown->setAlignment(Qt::AlignCenter);
    ui.set_min_width(shown, 40);
    KitButton* plus = ui.make_button("+");
    ui.set_fixed_size(plus, 52, 44);
    KitButton* max = ui.make_button(QString("Max %1").arg(affordable));
    max->setObjectName("max_button");
    ui.set_fixed_size(max, 96, 44);
    KitButton* build = ui.make_button("Bauen", UI::ACCENT, "ui_confirm");
    build->setObjectName("build_button");
    ui.set_min_height(build, 44);
    build->setEnabled(can_build);
    UiParts::coach_anchor(build, "buildunit:" + key);
    row->addWidget(minus);
    row->addWidget(shown);
    row->addWidget(plus);
    row->addWidget(max);
    row->addWidget(build, 1);
    col->addLayout(row);

    auto* slider = new QSlider(Qt::Horizontal);
    slider->setObjectName("amount_slider");
    slider->setRange(1, slider_max);
    slider->setSingleStep(1);
    ui.set_min_height(slider, 44);
    UiParts::tame_slider(slider);
    col->addWidget(slider);
    KitLabel* total = ui.make_label({}, 12, UI::TEXT_DIM);
    total->setObjectName("total");
    col->addWidget(total);

    QPointer<ShipyardView> self(this);
    // The single place that changes the amount: slider, minus, plus and max all come through here,
    // so the stored value, the label, the slider and the total stay in step. The clamp lets the
    // buttons pass a value one beyond either end.
    auto set_amount = [self, key, slider_max, seconds, shown, slider, total](int value) {
        if (!self) return;
        const int amount = clamp_amount(value, slider_max);
        self->_amounts[key] = amount;
        shown->setText(QString::number(amount));
        // Without the blocker, setting the slider would emit `valueChanged` and enter this
        // function again.
        const QSignalBlocker quiet(slider);
        slider->setValue(amount);
        total->setText(
            QString("Gesamt: %1 Bauzeit für %2 Stück").arg(UI::fmt_duration(seconds * amount)).arg(amount));
    };
    // Starts from the amount last chosen for this unit, or 1, fitted to the new range: a
    // remembered 8 becomes 3 when the slider now ends at 3.
    set_amount(_amounts.value(key, 1));
    // The label is the receiver, so these connections end with the sheet whose widgets the lambda
    // points to.
    connect(slider, &QSlider::valueChanged, shown, set_amount);
    connect(minus, &QAbstractButton::clicked, shown, [self, key, set_amount] {
        if (self) set_amount(self->amount(key) - 1);
    });
    connect(plus, &QAbstractButton::clicked, shown, [self, key, set_amount] {
        if (self) set_amount(self->amount(key) + 1);
    });
    connect(max, &QAbstractButton::clicked, shown, [set_amount, slider_max] { set_amount(slider_max); });
    QPointer<KitButton> guarded(build);
    connect(build, &QAbstractButton::clicked, this, [self, key, guarded] {
        // The amount is read at the press, not when the sheet is built.
        if (self) self->_build(key, self->amount(key), guarded);
    });
}

// Adds the slider and button for melting down. The caller makes sure that `owned` is at least 1,
// which the slider's range needs.
void ShipyardView::_add_melt_down(QVBoxLayout* col, const QString& key, int owned) {
    UI& ui = UI::instance();
    col->addWidget(UiParts::section("Einschmelzen"));
    auto* row = new QHBoxLayout;
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setObjectName("melt_slider");
    slider->setRange(1, owned);
    slider->setValue(1);
    ui.set_min_height(slider, 44);
    UiParts::tame_slider(slider);
    KitLabel* count = ui.make_label("1", 14, UI::TEXT);
    count->setObjectName("melt_count");
    ui.set_min_width(count, 36);
    connect(slider, &QSlider::valueChanged, count, [count](int v) { count->setText(QString::number(v)); });
    QPointer<ShipyardView> self(this);
    QPointer<QSlider> guarded(slider);
    // The mode is copied now, so a later change of the segment does not alter which kind of unit
    // this button melts down.
    KitButton* melt = UiParts::confirm_button("Einschmelzen", UI::WARN, [self, kind = _mode, key, guarded] {
        if (self && guarded) self->_melt_down(kind, key, guarded->value());
    });
    melt->setObjectName("melt_button");
    row->addWidget(slider, 1);
    row->addWidget(count);
    row->addWidget(melt);
    col->addLayout(row);
}

// The parameters are values because the coroutine outlasts the click: the sheet and the lambda
// holding the key may be deleted before the reply arrives.
QCoro::Task<> ShipyardView::_build(QString key, int amount, QPointer<KitButton> button) {
    QPointer<ShipyardView> self(this);
    // Blocks a second press while the order is under way.
    if (button) button->setEnabled(false);
    GameState& gs = GameState::instance();
    const RequestResult r = co_await Api::instance().shipyard(gs.planet_id(), _mode, key, amount);
    if (!self) co_return;
    // The stamp may read the same after this order, so the button must not wait for a rebuild.
    if (button) button->setEnabled(true);
    if (!r.ok) {
        emit gs.notice(r.error, UI::DANGER);
        co_return;
    }
    emit gs.notice(QString("%1 × %2 in Auftrag").arg(amount).arg(gs.display_name(key)), UI::OK);
    if (!UI::instance().keep_sheet("shipyard")) _close_sheet();
    // Set before the refresh, so that a rebuild during it already reopens the sheet. If one job of
    // this unit ends as the new one is added, the count stays at 1 and the stamp would not show
    // the order.
    _rebuild_after_refresh = true;
    co_await gs.refresh();
    if (!self) co_return;
    // Does nothing if the sheet was closed, or if a rebuild has already reopened it and cleared
    // the flag.
    _follow_state();
}

// Unlike a build order, a success closes the sheet in any case: its owned count and the slider's
// upper end date from before the melt-down.
QCoro::Task<> ShipyardView::_melt_down(QString kind, QString key, int amount) {
    QPointer<ShipyardView> self(this);
    GameState& gs = GameState::instance();
    const RequestResult r = co_await Api::instance().recycle_units(kind, key, amount);
    if (!self) co_return;
    if (!r.ok) {
        emit gs.notice(r.error, UI::DANGER);
        co_return;
    }
    const QJsonObject refund = as_obj(r.data);
    emit gs.notice(QString("Eingeschmolzen — zurück: %1 Me, %2 Kr, %3 De")
                       .arg(UI::fmt_number(jnum(refund, "metal")), UI::fmt_number(jnum(refund, "crystal")),
                            UI::fmt_number(jnum(refund, "deuterium"))),
                   UI::OK);
    // Started without waiting, as nothing below needs its result.
    gs.refresh();
    _close_sheet();
}

QCoro::Task<> ShipyardView::_cancel(int item_id) {
    QPointer<ShipyardView> self(this);
    const bool cancelled = co_await cancel_order(this, item_id);
    // The view may be gone after the wait, so `self` is tested before the member call.
    if (cancelled && self) _follow_state();
}

// Reopens the sheet when the number of this unit's jobs has changed or a build order has asked for
// it. Without an open sheet it returns early, and the flag stays set until `_open_sheet` clears
// it.
void ShipyardView::_follow_state() {
    if (!_sheet || _sheet_def.isEmpty()) return;
    const QString key = UnitDefinition::read(_sheet_def).key;
    if (_rebuild_after_refresh || yard_stamp(yard_items(), key) != _sheet_stamp) _open_sheet(_sheet_def);
}
