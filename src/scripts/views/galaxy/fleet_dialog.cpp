/*
 * Builds the form for sending a fleet and keeps a single order, _form, in step with it. Chips,
 * steppers, slider and checkbox write into _form and end in _refresh_preview(), which either stops
 * locally with a reason or asks the server for a preview. The answer fills the preview rows,
 * stores fuel and hold, and decides through _set_send_state() whether the send button works.
 * set_preset() has to come first, since it creates the widgets that the other methods use. The
 * coroutines watch the dialog through a QPointer because it can be closed while a request is out.
 */
#include "fleet_dialog.h"

#include "api.h"
#include "fleet_dialog_holder.h"
#include "frame_timer.h"
#include "galaxy_grid.h"
#include "game_state.h"
#include "kit_button.h"
#include "kit_label.h"
#include "kit_layout.h"
#include "kit_panel.h"
#include "planet_record.h"
#include "resource_triple.h"
#include "ui.h"
#include "view_registry.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

namespace rules = fleet_dialog_rules;

namespace {
constexpr int CHIP_COLUMNS = 3;
// Height of the scroll area until the content has been measured, and afterwards the lower bound of
// its final height.
constexpr double SCROLL_START = 240;

// Changes only the WindowText role in a copy of the label's palette, so its other colours stay. It
// is called again whenever a value turns from its normal colour to a warning colour or back.
void paint_text(QLabel* label, const QColor& colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

// Chips flow in rows of a few columns.
QGridLayout* chip_grid(QVBoxLayout* column) {
    auto* holder = new QWidget;
    auto* grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 0, 0, 0);
    UI::instance().set_spacing(grid, 6);
    column->addWidget(holder);
    return grid;
}

// The count before adding is the index of the new chip: the fourth chip has n = 3 and lands in row
// 1, column 0. This holds as long as chips are only added here and never taken out of the grid.
void add_chip(QGridLayout* grid, QWidget* chip) {
    const int n = grid->count();
    grid->addWidget(chip, n / CHIP_COLUMNS, n % CHIP_COLUMNS);
}

// A missing, null or wrongly typed value becomes an empty object, so later lookups give their
// defaults and callers need no check of their own.
QJsonObject object_or_empty(const QJsonValue& v) {
    return v.isObject() ? v.toObject() : QJsonObject{};
}
} // namespace

FleetDialog::FleetDialog() {
    setObjectName("fleet_dialog");
}

// Call it once per dialog: _build() installs the layout and appends to the chip and cargo lists
// without clearing them. Another origin therefore gets a new dialog. The fallback to "attack" must
// come before _build(), which ends by selecting this mission.
void FleetDialog::set_preset(const FleetDialogPreset& preset) {
    _preset = preset;
    if (_preset.preset_mission.isEmpty()) _preset.preset_mission = "attack";
    _build();
}

// ---- Building ----

KitLabel* FleetDialog::_caption(const QString& text) {
    return UI::instance().make_caption(text, 11, UI::TEXT_DIM);
}

// The chip comes without boxes or text colours. The caller has to run _style_chip() on it,
// directly or through _set_mission() and _update_speed_chips().
KitButton* FleetDialog::_make_chip(const QString& text) {
    UI& ui = UI::instance();
    auto* chip = new KitButton(text);
    ui.set_font(chip, ui.default_font(), 13);
    ui.set_min_height(chip, 40);
    chip->set_sound("ui_click");
    UiParts::tame_button(chip);
    return chip;
}

// Sets box and text colour for all four states, so it can be called repeatedly to mark and unmark
// the same chip. The pressed state shows the colour even on an unmarked chip, which gives feedback
// before the choice takes effect.
void FleetDialog::_style_chip(KitButton* chip, const QColor& colour, bool marked) {
    UI& ui = UI::instance();
    const StyleBox plain = ui.button_style(UI::BG_PANEL, UI::BORDER);
    StyleBox lit = ui.button_style(UI::BG_PANEL_HIGH, colour);
    lit.set_border_width_all(2);
    StyleBox pressed = ui.button_style(UI::BG_PANEL_HIGH, colour);
    chip->set_box(KitButton::Normal, marked ? lit : plain);
    chip->set_box(KitButton::Hover, marked ? lit : ui.button_style(UI::BG_PANEL_HIGH, UI::BORDER));
    chip->set_box(KitButton::Pressed, pressed);
    chip->set_box(KitButton::Disabled, plain);
    for (auto s : {KitButton::Normal, KitButton::Hover, KitButton::Disabled})
        chip->set_text_color(s, marked ? colour : UI::TEXT_DIM);
    chip->set_text_color(KitButton::Pressed, colour);
    chip->update();
}

// The width also picks the font size: the 56 wide end button with a word such as "Alle" gets 13, a
// button of 44 or less gets 16 for its single sign.
KitButton* FleetDialog::_step_button(const QString& text, double width) {
    UI& ui = UI::instance();
    KitButton* b = ui.make_button(text, UI::TEXT_DIM);
    ui.set_font(b, ui.default_font(), width > 44 ? 13 : 16);
    ui.set_min_size(b, width, 44);
    UiParts::tame_button(b);
    return b;
}

// Returns the row with its value label so that later answers can rewrite the text; until then it
// shows a dash. The object name contains the caption, as in "value_Ziel", so a changed caption
// changes the name by which the label is found.
FleetDialog::PreviewRow FleetDialog::_preview_row(QVBoxLayout* box, const QString& caption,
                                                  const QColor& colour) {
    UI& ui = UI::instance();
    PreviewRow r;
    r.row = new QWidget;
    auto* line = new QHBoxLayout(r.row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(ui.make_label(caption, 14, UI::TEXT_DIM));
    line->addStretch(1);
    r.value = ui.make_label("—", 14, colour);
    r.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    r.value->setObjectName("value_" + caption);
    line->addWidget(r.value, 2);
    r.colour = colour;
    box->addWidget(r.row);
    return r;
}

// Needs _form.target to be set, because the steppers start from it. A system number is split into
// a column and a row of the map, whose row count follows from the number of systems and columns.
// Without game data it assumes 10000 systems and 15 positions.
QWidget* FleetDialog::_coordinate_row() {
    UI& ui = UI::instance();
    const QJsonObject universe = object_or_empty(Api::instance().gamedata["universe"]);
    const int cols = ui.map_cols();
    const int rows = galaxy_grid::map_rows(universe["systems"].toDouble(10000), cols);
    const int positions = universe["positions"].toInt(15);
    auto* row = new QWidget;
    QHBoxLayout* line = kit_layout::bare_row(row, 6);
    const auto column = [&](const QString& caption, UiParts::Stepper stepper) {
        auto* box = new QWidget;
        auto* col = new QVBoxLayout(box);
        col->setContentsMargins(0, 0, 0, 0);
        KitLabel* c = ui.make_label(caption, 11, UI::TEXT_DIM);
        c->setAlignment(Qt::AlignCenter);
        col->addWidget(c);
        col->addWidget(stepper.row);
        line->addWidget(box, 1);
    };
    // The new value is ignored because a target needs all three numbers; _coords_changed() reads
    // every stepper again.
    const auto changed = [this](int) { _coords_changed(); };
    _x = UiParts::stepper(1, cols, ui.sys_x(_form.target.system), changed);
    // At least one row, so that the range from 1 upwards is never empty.
    _y = UiParts::stepper(1, std::max(rows, 1), ui.sys_y(_form.target.system), changed);
    _position = UiParts::stepper(1, positions, _form.target.position, changed);
    column("X", _x);
    column("Y", _y);
    column("Planet", _position);
    return row;
}

// Only lays out the row shared by cargo and ships. The callers connect the three buttons, name the
// row and its end button, and keep the amount label so that they can update it.
FleetDialog::StepperRow FleetDialog::_stepper_row(const QString& name, const QColor& colour, const QString& note,
                                                  bool wrap, double amount_width, const QString& end_text) {
    UI& ui = UI::instance();
    StepperRow r;
    r.row = new QWidget;
    QHBoxLayout* line = kit_layout::bare_row(r.row, 4);
    auto* names = new QVBoxLayout;
    KitLabel* title = ui.make_label(name, 15, colour);
    title->setWordWrap(wrap);
    names->addWidget(title);
    names->addWidget(ui.make_label(note, 12, UI::TEXT_DIM));
    line->addLayout(names, 1);
    r.minus = _step_button("−");
    r.amount = ui.make_label("0", 15, UI::TEXT);
    r.amount->setAlignment(Qt::AlignCenter);
    ui.set_min_width(r.amount, amount_width);
    r.plus = _step_button("+");
    r.end = _step_button(end_text, 56);
    line->addWidget(r.minus);
    line->addWidget(r.amount);
    line->addWidget(r.plus);
    line->addWidget(r.end);
    r.minus->setObjectName("minus");
    r.amount->setObjectName("amount");
    r.plus->setObjectName("plus");
    return r;
}

// The buttons ask for an amount without checking it; _set_cargo() limits it. Any key other than
// "metal" and "crystal" is treated as deuterium, here and in _set_cargo().
QWidget* FleetDialog::_cargo_row(const QString& key, const QString& name, const QColor& colour,
                                 double stock) {
    const StepperRow r =
        _stepper_row(name, colour, QString("Lager %1").arg(UI::fmt_number(stock)), false, 64, "Max");
    r.row->setObjectName("cargo_" + key);
    r.end->setObjectName("max");
    _cargo_rows.append({key, r.amount});
    // Reads the form at the moment of the click, so the step starts from the amount as it was last
    // limited, not from the one at build time.
    const auto current = [this, key] {
        return key == "metal" ? _form.metal : key == "crystal" ? _form.crystal : _form.deuterium;
    };
    connect(r.minus, &QAbstractButton::clicked, this,
            [this, key, current] { _set_cargo(key, current() - rules::CARGO_STEP); });
    connect(r.plus, &QAbstractButton::clicked, this,
            [this, key, current] { _set_cargo(key, current() + rules::CARGO_STEP); });
    // Asks for the live stock at the click, which may differ from the stock passed in when the row
    // was built. What fits in the hold is settled in _set_cargo().
    connect(r.end, &QAbstractButton::clicked, this, [this, key] {
        const GameState& s = GameState::instance();
        _set_cargo(key, key == "metal" ? s.live_metal : key == "crystal" ? s.live_crystal : s.live_deuterium);
    });
    return r.row;
}

// The step is fixed when the row is built, as it depends only on the number available. An unchosen
// ship has no entry in the form and counts as 0, so minus asks for a negative number that
// _set_ships() raises to 0.
QWidget* FleetDialog::_ship_row(const QString& key, const QString& name, int available) {
    const StepperRow r = _stepper_row(name, UI::TEXT, QString("verfügbar %1").arg(available), true, 48, "Alle");
    r.row->setObjectName("ship_" + key);
    r.end->setObjectName("all");
    _ship_rows.insert(key, {available, r.amount});
    const int step = rules::ship_step(available);
    connect(r.minus, &QAbstractButton::clicked, this,
            [this, key, step] { _set_ships(key, _form.ships.value(key) - step); });
    connect(r.plus, &QAbstractButton::clicked, this,
            [this, key, step] { _set_ships(key, _form.ships.value(key) + step); });
    connect(r.end, &QAbstractButton::clicked, this, [this, key, available] { _set_ships(key, available); });
    return r.row;
}

QWidget* FleetDialog::_save_section() {
    UI& ui = UI::instance();
    auto* box = new QWidget;
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    auto* head = new QHBoxLayout;
    head->addWidget(_caption("Dauer im Orbit"));
    head->addStretch(1);
    _save_text = ui.make_label("1h 0m", 12, UI::TEXT_DIM);
    _save_text->setObjectName("save_text");
    head->addWidget(_save_text);
    col->addLayout(head);
    _save_slider = new QSlider(Qt::Horizontal);
    _save_slider->setRange(rules::SAVE_MINUTES_MIN, rules::SAVE_MINUTES_MAX);
    _save_slider->setSingleStep(rules::SAVE_MINUTES_STEP);
    _save_slider->setPageStep(rules::SAVE_MINUTES_STEP);
    // Set before the signal is connected. Otherwise this first value could start a preview while
    // the wormhole box and the preview rows do not exist yet.
    _save_slider->setValue(rules::SAVE_MINUTES_START);
    ui.set_min_height(_save_slider, 36);
    UiParts::tame_slider(_save_slider);
    connect(_save_slider, &QSlider::valueChanged, this, [this](int minutes) {
        // Dragging can stop between two steps, so the integer division drops the remainder.
        // Setting the slider to the stepped value emits the signal again, and that inner call
        // writes the form; this one returns so that the uneven value never gets there.
        const int stepped = minutes / rules::SAVE_MINUTES_STEP * rules::SAVE_MINUTES_STEP;
        if (stepped != minutes) {
            _save_slider->setValue(std::max(stepped, rules::SAVE_MINUTES_MIN));
            return;
        }
        _form.save_seconds = minutes * 60;
        _save_text->setText(UI::fmt_duration(_form.save_seconds));
        _refresh_preview();
    });
    col->addWidget(_save_slider);
    return box;
}

// The order matters: target and planet id are set first because the rows read them, and the
// mission is chosen last because that touches nearly all the widgets created here.
void FleetDialog::_build() {
    UI& ui = UI::instance();
    GameState& state = GameState::instance();
    // Kept apart from the form, whose target the user can change. _blocked() compares the two, so
    // the attack block applies only to the target the dialog was opened with.
    _block_target = _preset.target;
    _form.target = rules::Target::read(_preset.target, 1);
    _form.planet_id = state.planet_id();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new KitPanel(ui.dialog_style(UI::ACCENT));
    outer->addWidget(panel);
    QWidget* content = nullptr;
    std::tie(_scroll, content) = UiParts::scroll_column();
    _column = qobject_cast<QVBoxLayout*>(content->layout());
    ui.set_fixed_height(_scroll, SCROLL_START);
    panel->column()->addWidget(_scroll);

    // 1. Head.
    auto* head = new QHBoxLayout;
    head->addWidget(ui.make_label("Flotte entsenden", 17, UI::ACCENT));
    head->addStretch(1);
    KitButton* close = UiParts::_flat_button("✕", 16, UI::TEXT_DIM);
    ui.set_min_size(close, 44, 36);
    // Deleted later and not at once, because the click still comes from a button inside this
    // dialog.
    connect(close, &QAbstractButton::clicked, this, [this] { deleteLater(); });
    head->addWidget(close);
    _column->addLayout(head);

    // 2. Owner.
    if (!_preset.target_owner.isEmpty()) {
        QString owner = "Besitzer: " + _preset.target_owner;
        if (!_preset.attack_block.isEmpty()) owner += "  ·  nicht angreifbar";
        KitLabel* line = ui.make_label(owner, 13, UI::TEXT_DIM);
        line->setObjectName("owner");
        // Plain text, so that a name containing characters such as < is shown as written and not
        // read as markup.
        line->setTextFormat(Qt::PlainText);
        line->setWordWrap(true);
        _column->addWidget(line);
    }

    // 3. Missions.
    _column->addWidget(_caption("Auftrag"));
    QGridLayout* missions = chip_grid(_column);
    for (const rules::Mission& m : rules::missions()) {
        KitButton* chip = _make_chip(m.label);
        chip->setObjectName("mission_" + m.id);
        _mission_chips.insert(m.id, chip);
        // The id is copied into the handler, since the loop's reference does not outlive the loop.
        connect(chip, &QAbstractButton::clicked, this, [this, id = m.id] { _set_mission(id); });
        add_chip(missions, chip);
    }

    // 4. and 5. Origin and own planets as targets.
    QList<QJsonObject> planets;
    for (const QJsonValue& v : state.planets)
        if (v.isObject()) planets.append(v.toObject());
    const int current = _form.planet_id;
    // With a single planet there is no origin to choose, so the whole section is left out.
    if (state.planets.size() > 1) {
        _column->addWidget(_caption("Von"));
        QGridLayout* from = chip_grid(_column);
        for (const QJsonObject& p : planets) {
            const int id = p["id"].toInt();
            KitButton* chip = _make_chip(QString("%1 · %2").arg(
                p["name"].toString("Planet"), ui.coord_text(p["system"].toInt(), p["position"].toInt())));
            chip->setObjectName(QString("from_%1").arg(id));
            _style_chip(chip, UI::ACCENT, id == current);
            // The current origin is marked but not connected, as switching to it would only
            // rebuild the same dialog.
            if (id != current)
                connect(chip, &QAbstractButton::clicked, this, [this, id] { _switch_origin(id); });
            add_chip(from, chip);
        }
    }
    _column->addWidget(_caption("Nach"));
    QGridLayout* to = chip_grid(_column);
    for (const QJsonObject& p : planets) {
        const bool here = p["id"].toInt() == current;
        const QString name = p["name"].toString("Planet");
        KitButton* chip = _make_chip(here ? QString("Hier: %1").arg(name) : name);
        _style_chip(chip, UI::OK, false);
        chip->set_box(KitButton::Pressed, ui.button_style(UI::BG_PANEL_HIGH, UI::OK));
        const rules::Target t{p["galaxy"].toInt(), p["system"].toInt(), p["position"].toInt()};
        connect(chip, &QAbstractButton::clicked, this, [this, t] { _set_target(t); });
        add_chip(to, chip);
        chip->setObjectName(QString("to_%1").arg(p["id"].toInt()));
        // Remembered because _set_mission() shows this chip for "terraform" alone. It stays null
        // if no planet in the list is the current one, hence the check there.
        if (here) _here_chip = chip;
    }

    // 6. Coordinates; 7. hint.
    _column->addWidget(_coordinate_row());
    _hint = ui.make_label({}, 12, UI::WARN);
    _hint->setTextFormat(Qt::PlainText);
    _hint->setWordWrap(true);
    _hint->setObjectName("hint");
    _hint->hide();
    _column->addWidget(_hint);

    // 8. Ships.
    _column->addWidget(_caption("Schiffe"));
    auto* ships = new QWidget;
    _ships_box = new QVBoxLayout(ships);
    _ships_box->setContentsMargins(0, 0, 0, 0);
    ui.set_spacing(_ships_box, 6);
    _column->addWidget(ships);

    // 9. Cargo.
    _cargo_section = new QWidget;
    QVBoxLayout* cargo = kit_layout::bare_column(_cargo_section, 6);
    auto* cargo_head = new QHBoxLayout;
    cargo_head->addWidget(_caption("Ladung"));
    cargo_head->addStretch(1);
    _load = ui.make_label("0 / 0", 12, UI::TEXT_DIM);
    _load->setObjectName("load");
    cargo_head->addWidget(_load);
    cargo->addLayout(cargo_head);
    cargo->addWidget(_cargo_row("metal", "Metall", UI::METAL, state.live_metal));
    cargo->addWidget(_cargo_row("crystal", "Kristall", UI::CRYSTAL, state.live_crystal));
    cargo->addWidget(_cargo_row("deuterium", "Deuterium", UI::DEUTERIUM, state.live_deuterium));
    _cargo_section->setObjectName("cargo");
    _cargo_section->hide();
    _column->addWidget(_cargo_section);

    // 10. Save duration; 11. wormhole.
    _save_box = _save_section();
    _save_box->setObjectName("save");
    _save_box->hide();
    _column->addWidget(_save_box);
    _wormhole = new QCheckBox("Wurmloch: 10 min je Weg, +100k Deuterium");
    ui.set_font(_wormhole, ui.default_font(), 13);
    QPalette switch_palette = _wormhole->palette();
    switch_palette.setColor(QPalette::WindowText, UI::TEXT);
    _wormhole->setPalette(switch_palette);
    _wormhole->setObjectName("wormhole");
    _wormhole->hide();
    connect(_wormhole, &QCheckBox::toggled, this, [this](bool on) {
        _form.wormhole = on;
        _refresh_preview();
    });
    _column->addWidget(_wormhole);

    // 12. Speed.
    _column->addWidget(_caption("Tempo"));
    auto* speeds = new QHBoxLayout;
    ui.set_spacing(speeds, 6);
    for (int percent : rules::speed_steps()) {
        KitButton* chip = _make_chip(QString::asprintf("%d %%", percent));
        chip->setObjectName(QString("speed_%1").arg(percent));
        _speed_chips.append({percent, chip});
        connect(chip, &QAbstractButton::clicked, this, [this, percent] {
            _form.speed_percent = percent;
            _update_speed_chips();
            _refresh_preview();
        });
        speeds->addWidget(chip, 1);
    }
    _column->addLayout(speeds);

    // 13. Preview.
    KitPanel* preview = ui.make_panel(UI::BG_PANEL);
    QVBoxLayout* box = preview->column();
    ui.set_spacing(box, 4);
    _target_row = _preview_row(box, "Ziel", UI::TEXT);
    _duration_row = _preview_row(box, "Flugzeit (einfach)", UI::ENERGY);
    _fuel_row = _preview_row(box, "Treibstoff", UI::DEUTERIUM);
    _hold_row = _preview_row(box, "Laderaum", UI::METAL);
    _power_row = _preview_row(box, "Kampfkraft", UI::ACCENT_WARM);
    _terraform_row = _preview_row(box, "Terraformen", UI::OK);
    _terraform_row.value->setWordWrap(true);
    _terraform_row.row->hide();
    _advice = ui.make_label({}, 12, UI::TEXT_DIM);
    _advice->setTextFormat(Qt::PlainText);
    _advice->setWordWrap(true);
    _advice->setObjectName("advice");
    _advice->hide();
    box->addWidget(_advice);
    _bounty = new QWidget;
    auto* bounty = new QVBoxLayout(_bounty);
    bounty->setContentsMargins(0, 0, 0, 0);
    _bounty->setObjectName("bounty");
    _bounty->hide();
    box->addWidget(_bounty);
    _target_row.value->setText(_target_text());
    _column->addWidget(preview);

    // 14. Send.
    _send = ui.make_button("Schiffe wählen", UI::ACCENT, "ui_confirm");
    // Disabled until an answer has been judged; _set_send_state() enables it.
    _send->setEnabled(false);
    connect(_send, &QAbstractButton::clicked, this, [this] { _send_order(); });
    _column->addWidget(_send);

    const double screen_height = ui.window_points().height() / ui.unit_points();
    // Measured a moment later, when the ships and hints added by _set_mission() below count
    // towards the size. In a window 800 units high the cap is 528: content of 400 gives 404,
    // content of 1000 gives 528. At 300 units the cap would be 198, so it is raised to 240 to keep
    // the clamp's upper bound from falling below its lower one.
    FrameTimer::single_shot(0.05, this, [this, screen_height] {
        const double u = UI::instance().unit_points();
        const double content_height = _scroll->widget()->sizeHint().height() / u + 4;
        UI::instance().set_fixed_height(
            _scroll, std::clamp(content_height, SCROLL_START, std::max(SCROLL_START, screen_height * 0.66)));
    });

    _update_speed_chips();
    _set_mission(_preset.preset_mission);
}

// ---- Form changes ----

void FleetDialog::_set_mission(const QString& id) {
    // The form gets the mission first, because _rebuild_ships() and _refresh_preview() read it
    // from there. A change of mission always drops the chosen ships, but drops the cargo only if
    // the new mission carries none.
    _form.mission = id;
    if (_here_chip) _here_chip->setVisible(id == "terraform");
    for (const rules::Mission& m : rules::missions())
        _style_chip(_mission_chips.value(m.id), m.colour, m.id == id);
    const bool cargo = rules::has_cargo(id);
    _cargo_section->setVisible(cargo);
    if (!cargo) _empty_cargo();
    _save_box->setVisible(id == "save");
    const QString hint = rules::mission_hint(id);
    _hint->setText(hint);
    _hint->setVisible(!hint.isEmpty());
    _update_speed_chips();
    _rebuild_ships();
    _refresh_preview();
}

void FleetDialog::_rebuild_ships() {
    // takeAt() only detaches the item, so the widget and the item are both deleted by hand.
    // Deleting the rows at once is possible because their own buttons do not lead here; only a
    // change of mission does.
    while (QLayoutItem* item = _ships_box->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // These entries point to labels that were just deleted, so they have to go too. The chosen
    // ships are cleared along with them, otherwise the order could contain ships that have no row.
    _ship_rows.clear();
    _form.ships.clear();
    const QStringList only = rules::only_ships(_form.mission);
    const QJsonObject have = object_or_empty(GameState::instance().planet["ships"]);
    for (const QJsonValue& v : Api::instance().gamedata["ships"].toArray()) {
        if (!v.isObject()) continue;
        const QJsonObject ship = v.toObject();
        const QString key = ship["key"].toString();
        // An empty list means that the mission takes every kind of ship. The rows follow the order
        // of the game data, not that of the planet's ships.
        if (!only.isEmpty() && !only.contains(key)) continue;
        const int available = have[key].toInt();
        if (available <= 0) continue;
        _ships_box->addWidget(_ship_row(key, ship["name"].toString(key), available));
    }
    if (_ship_rows.isEmpty()) {
        const QString text = only.isEmpty() ? QString("Auf diesem Planeten stehen keine Schiffe")
                                            : QString("Kein %1 auf diesem Planeten")
                                                  .arg(GameState::instance().display_name(only.first()));
        // The hint sits in the same box as the rows, so the next rebuild removes it in the same
        // way.
        _ships_box->addWidget(UiParts::empty_hint(text));
    }
}

// With 12 available, a request for 15 becomes 12 and one for -5 becomes 0. At 0 the key is removed
// rather than stored, so that an empty map means "no ships chosen", as _refresh_preview() expects.
// A key without a row is ignored.
void FleetDialog::_set_ships(const QString& key, int value) {
    const auto row = _ship_rows.constFind(key);
    if (row == _ship_rows.constEnd()) return;
    value = std::clamp(value, 0, row->available);
    if (value > 0)
        _form.ships[key] = value;
    else
        _form.ships.remove(key);
    row->count->setText(QString::number(value));
    _refresh_preview();
}

void FleetDialog::_set_cargo(const QString& key, double asked) {
    const GameState& s = GameState::instance();
    double& amount = key == "metal" ? _form.metal : key == "crystal" ? _form.crystal : _form.deuterium;
    const double stock = key == "metal" ? s.live_metal : key == "crystal" ? s.live_crystal : s.live_deuterium;
    // Must be computed before the assignment, because amount refers into the form and is part of
    // load(). With 300 metal and 400 crystal loaded, setting the metal gives 700 - 300 = 400 for
    // the others. The limit uses _hold from the latest preview answer.
    const double others = _form.load() - amount;
    amount = rules::cargo_amount(asked, others, _hold, stock);
    for (const CargoRow& r : _cargo_rows)
        if (r.key == key) r.amount->setText(UI::fmt_number(amount));
    _update_cargo_head();
    _refresh_preview();
}

// Updates the form and its labels but asks for no preview; _set_mission() does that once at its
// end.
void FleetDialog::_empty_cargo() {
    _form.metal = _form.crystal = _form.deuterium = 0;
    for (const CargoRow& r : _cargo_rows)
        r.amount->setText("0");
    _update_cargo_head();
}

void FleetDialog::_update_cargo_head() {
    const double load = _form.load();
    _load->setText(QString("%1 / %2").arg(UI::fmt_number(load), UI::fmt_number(_hold)));
    paint_text(_load, load > _hold ? UI::DANGER : UI::TEXT_DIM);
}

void FleetDialog::_update_speed_chips() {
    for (const auto& [percent, chip] : _speed_chips)
        _style_chip(chip, UI::ACCENT, percent == _form.speed_percent);
}

void FleetDialog::_coords_changed() {
    // The steppers offer no galaxy, so a typed target lies in the galaxy of the current planet, or
    // in galaxy 1 if the planet's data gives none.
    const int galaxy = int(PlanetRecord::read(GameState::instance().planet).coords.galaxy);
    _form.target = rules::typed_target(galaxy > 0 ? galaxy : 1, _x.get(), _y.get(), _position.get(),
                                       UI::instance().map_cols());
    _target_row.value->setText(_target_text());
    _refresh_preview();
}

// Takes the target whole, including its galaxy, and then moves the steppers to match, with the
// system split into X and Y.
void FleetDialog::_set_target(const rules::Target& target) {
    UI& ui = UI::instance();
    _form.target = target;
    _x.set(ui.sys_x(target.system));
    _y.set(ui.sys_y(target.system));
    _position.set(target.position);
    _target_row.value->setText(_target_text());
    _refresh_preview();
}

QString FleetDialog::_target_text() const {
    return QString("[%1]").arg(UI::instance().coord_text(_form.target.system, _form.target.position));
}

// Typing other coordinates lifts the block, and returning to the original target brings it back.
// Without a block text nothing is blocked.
bool FleetDialog::_blocked() const {
    return !_preset.attack_block.isEmpty() && rules::same_target(_form.target.json(), _block_target);
}

// ---- Preview ----

void FleetDialog::_refresh_preview() {
    const bool allowed = rules::wormhole_allowed(_form);
    _wormhole->setVisible(allowed);
    if (!allowed && _form.wormhole) {
        // Without the blocker, unchecking would emit toggled and call this method again from
        // within itself. As the handler does not run, the form's flag is cleared by hand on the
        // next line but one.
        const QSignalBlocker quiet(_wormhole);
        _wormhole->setChecked(false);
        _form.wormhole = false;
    }
    _target_row.value->setText(_target_text());
    // For an attack with a block text the hint depends on the target, so it is decided here on
    // each change. In other cases the hint chosen by _set_mission() stays.
    if (_form.mission == "attack" && !_preset.attack_block.isEmpty()) {
        const bool blocked = _blocked();
        _hint->setVisible(blocked);
        if (blocked) _hint->setText(_preset.attack_block);
    }
    const bool blocked = _form.mission == "attack" && _blocked();
    // An order that cannot be sent anyway costs no request; the reason becomes the button's text.
    // Duration, fuel and hold are blanked if the target is blocked or no ship is chosen, otherwise
    // the last numbers stay.
    if (const auto stop = rules::local_stop(_form, blocked, GameState::instance().colonisation)) {
        if (blocked || _form.ships.isEmpty())
            for (PreviewRow* r : {&_duration_row, &_fuel_row, &_hold_row})
                r->value->setText("—");
        _set_send_state(*stop);
        return;
    }
    // One preview at a time; its answer asks again when the form has changed meanwhile.
    _send->setEnabled(false);
    if (_pending) return;
    _preview();
}

QCoro::Task<> FleetDialog::_preview() {
    QPointer<FleetDialog> self(this);
    // Kept until the answer arrives, to tell whether that answer still belongs to the form.
    // Changing a value and changing it back leaves both bodies equal, so the answer is still used.
    const QJsonObject body = rules::request_body(_form);
    _pending = true;
    const RequestResult result = co_await Api::instance().fleet_preview(body);
    if (!self) co_return;
    // Cleared before the comparison, because the _refresh_preview() below would otherwise return
    // without asking again.
    _pending = false;
    if (body != rules::request_body(_form)) {
        // The form changed while the request was out: judge only the order as it stands now.
        _refresh_preview();
        co_return;
    }
    if (!result.ok) {
        _duration_row.value->setText("—");
        _set_send_state({false, result.error});
        co_return;
    }
    _apply_preview(object_or_empty(result.data));
}

void FleetDialog::_apply_preview(const QJsonObject& answer) {
    const GameState& s = GameState::instance();
    // Fuel and hold outlive this call: the hold limits the next cargo entry and fills the cargo
    // heading. A missing number counts as 0.
    _fuel = answer["fuel"].toDouble();
    _hold = answer["cargo_capacity"].toDouble();
    _duration_row.value->setText(UI::fmt_duration(answer["duration_seconds"].toDouble()));
    _fuel_row.value->setText(QString("%1 De").arg(UI::fmt_number(_fuel)));
    _hold_row.value->setText(QString("%1 / %2").arg(UI::fmt_number(_form.load()), UI::fmt_number(_hold)));
    _update_cargo_head();

    if (answer["outlook"].isObject()) {
        const QJsonObject outlook = answer["outlook"].toObject();
        const double power = outlook["power"].toDouble();
        const double needed = outlook["needed"].toDouble();
        // Only a positive requirement gives something to compare with: power 500 and needed 800
        // are shown side by side, coloured by the ratio in the answer. With needed at 0 the power
        // stands alone, without advice or bounty. The bounty is for attacks, so other missions
        // pass an empty object, which hides it.
        if (needed > 0) {
            _power_row.value->setText(
                QString("%1 / empfohlen %2").arg(UI::fmt_number(power), UI::fmt_number(needed)));
            paint_text(_power_row.value, rules::outlook_colour(outlook["ratio"].toDouble()));
            const QString advice = outlook["advice"].toString();
            _advice->setText(advice);
            _advice->setVisible(!advice.isEmpty());
            _show_bounty(_form.mission == "attack" ? outlook : QJsonObject{});
        } else {
            _power_row.value->setText(UI::fmt_number(power));
            paint_text(_power_row.value, UI::ACCENT_WARM);
            _advice->hide();
            _show_bounty({});
        }
    } else {
        _power_row.value->setText("—");
        _advice->hide();
        _show_bounty({});
    }

    // Stays at its defaults for other missions, so that the fuel check and the final judgement can
    // take it in every case. For "terraform" an error from the answer replaces the before and
    // after text.
    rules::Terraform terraform;
    const bool terraforming = _form.mission == "terraform";
    _terraform_row.row->setVisible(terraforming);
    if (terraforming) {
        const QJsonObject t = object_or_empty(answer["terraform"]);
        const ResourceTriple cost = ResourceTriple::read(object_or_empty(t["cost"]));
        terraform = {cost.metal, cost.crystal, cost.deuterium, t["error"].toString()};
        if (!terraform.error.isEmpty()) {
            _terraform_row.value->setText(terraform.error);
            paint_text(_terraform_row.value, UI::DANGER);
        } else {
            if (!t.isEmpty())
                _terraform_row.value->setText(
                    rules::terraform_text(t["before"].toInt(), t["after"].toInt(), terraform));
            paint_text(_terraform_row.value, UI::OK);
        }
    }

    // Stocks as they are when the answer arrives, not when it was requested. The row colours and
    // the button are worked out from the same values.
    const rules::Stocks live{s.live_metal, s.live_crystal, s.live_deuterium};
    const bool fuel_ok = rules::enough_fuel(_form, _fuel, terraform, live);
    paint_text(_fuel_row.value, fuel_ok ? UI::DEUTERIUM : UI::DANGER);
    paint_text(_hold_row.value, _form.load() <= _hold ? UI::METAL : UI::DANGER);
    _set_send_state(rules::judged(_form, _fuel, _hold, terraform, live));
}

// The old lines are removed before the check, so an empty object both clears and hides the
// section. It is shown only if the three amounts add up to more than 0; a missing daily number
// counts as 1.
void FleetDialog::_show_bounty(const QJsonObject& outlook) {
    QLayout* box = _bounty->layout();
    while (QLayoutItem* item = box->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QJsonObject bounty = object_or_empty(outlook["bounty"]);
    const ResourceTriple b = ResourceTriple::read(bounty);
    const bool shown = b.metal + b.crystal + b.deuterium > 0;
    _bounty->setVisible(shown);
    if (!shown) return;
    box->addWidget(UiParts::res_line("Räumprämie", bounty, 13));
    KitLabel* note =
        UI::instance().make_label(rules::bounty_note(outlook["bounty_daily"].toInt(1)), 11, UI::TEXT_DIM);
    note->setWordWrap(true);
    box->addWidget(note);
}

void FleetDialog::_set_send_state(const rules::SendState& state) {
    // A preview answer can arrive while the order is being sent. The extra condition keeps it from
    // enabling the button again and so from allowing the same order twice.
    _send->setEnabled(state.enabled && !_sending);
    _send->setText(state.text);
}

// ---- Sending and the origin switch ----

QCoro::Task<> FleetDialog::_send_order() {
    QPointer<FleetDialog> self(this);
    _sending = true;
    _send->setEnabled(false);
    const RequestResult result = co_await Api::instance().fleet_send(rules::request_body(_form));
    if (!self) co_return;
    _sending = false;
    GameState& state = GameState::instance();
    // On failure the dialog stays open with its form unchanged, so the user can try again or
    // correct the order.
    if (!result.ok) {
        emit state.notice(result.error, UI::DANGER);
        _send->setEnabled(true);
        co_return;
    }
    _sending = true; // stays disabled until it closes
    emit state.notice("Flotte gestartet", UI::OK);
    emit sent();
    co_await state.refresh();
    // Each wait hands control back to the event loop, where the dialog may be closed, so the check
    // is repeated after the second one.
    if (!self) co_return;
    deleteLater();
}

QCoro::Task<> FleetDialog::_switch_origin(int planet_id) {
    QPointer<FleetDialog> self(this);
    // The switch has to finish first, because the new dialog reads planet id, ships and stocks
    // from GameState while it is built.
    co_await GameState::instance().switch_planet(planet_id);
    if (!self) co_return;
    QWidget* holder = parentWidget();
    auto* next = ViewRegistry::create<FleetDialogView>(FleetDialogHolder::DIALOG_CLASS);
    if (!holder || !next) co_return;
    // Target, owner and mission carry over; ships and cargo do not, as they belong to the old
    // planet. The new dialog ties a block to the target it is given, so the block text is passed
    // on only if the present target is the blocked one.
    next->set_preset({_form.target.json(), _preset.target_owner, _form.mission,
                      _blocked() ? _preset.attack_block : QString()});
    // Giving a widget a new parent hides it, hence the show() below. It must also come before
    // fill_holder(), which takes its size from the parent.
    next->setParent(holder);
    if (auto* dialog = qobject_cast<FleetDialog*>(next)) dialog->fill_holder();
    next->show();
    deleteLater();
}

void FleetDialog::fill_holder() {
    QWidget* holder = parentWidget();
    if (!holder) return;
    // The filter is installed on the first call only, since each resize of the holder leads back
    // here.
    if (!_fills_holder) holder->installEventFilter(this);
    _fills_holder = true;
    const double u = UI::instance().unit_points();
    // Margins are scaled and rounded to whole pixels. With a unit of 1.5 they are 12 at the sides
    // and 24 at top and bottom, so a holder of 600 by 900 leaves 576 by 852.
    const int side = int(std::lround(8 * u)), edge = int(std::lround(16 * u));
    setGeometry(QRect(QPoint(0, 0), holder->size()).adjusted(side, edge, -side, -edge));
}

// Follows the holder's size once fill_holder() has run. The event is passed on to the base class
// and not consumed, so the holder still handles its own resize.
bool FleetDialog::eventFilter(QObject* watched, QEvent* event) {
    if (_fills_holder && watched == parentWidget() && event->type() == QEvent::Resize) fill_holder();
    return FleetDialogView::eventFilter(watched, event);
}
