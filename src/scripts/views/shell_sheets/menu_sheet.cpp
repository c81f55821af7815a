/*
 * Builds the menu and planet switcher from the client state, and runs the two requests that start
 * here: changing the play mode and abandoning a colony. Both sheets follow one order: free the
 * slot's old sheet, fill a new column, hand it to the slot. The requests are coroutines that own
 * copies of their arguments and check their QPointers after the wait, because the sheet may be
 * gone by then. Their results go into GameState first or through switch_planet; a mode change then
 * rebuilds the whole menu instead of patching its widgets.
 */
#include "menu_sheet.h"

#include "account_sheet.h"
#include "api.h"
#include "game_state.h"
#include "kit_button.h"
#include "kit_label.h"
#include "kit_layout.h"
#include "kit_openers.h"
#include "sheet_slot.h"
#include "ui.h"
#include "ui_parts.h"
#include "view_contract.h"
#include "wall_clock.h"

#include <QBoxLayout>

using namespace menu_rules;

namespace {

// Both widgets get stretch 1, so they share the spare width equally whatever their texts.
QHBoxLayout* pair_row(QVBoxLayout* column, QWidget* left, QWidget* right) {
    auto* row = new QHBoxLayout;
    UI::instance().set_spacing(row, 8);
    row->addWidget(left, 1);
    row->addWidget(right, 1);
    column->addLayout(row);
    return row;
}

// Parameters are taken by value because the coroutine outlives the click handler that starts it. A
// refusal re-enables the pressed button for another try; a success needs no re-enabling, since the
// menu is rebuilt with new buttons.
QCoro::Task<> send_mode(QPointer<KitButton> button, QPointer<GameHost> host, QString mode) {
    const RequestResult result = co_await Api::instance().set_mode(mode);
    if (!result.ok) {
        sheet_slot::notice(result.error, UiColors::DANGER);
        if (button) button->setEnabled(true);
        co_return;
    }
    // The new record must be stored before open_menu runs, because add_play_mode_block reads the
    // mode and the lock back from GameState.
    GameState::instance().play_mode = result.data.toObject();
    sheet_slot::notice(mode_changed_notice(mode), UiColors::OK);
    if (host) menu_sheet::open_menu(host);
}

// Takes every choice and text from play_mode_block, evaluated once for the time of building. The
// lock line is therefore a fixed text, not a running countdown, and is renewed when the menu is
// opened again.
void add_play_mode_block(QVBoxLayout* column, GameHost* host) {
    UI& ui = UI::instance();
    const PlayModeBlock b = play_mode_block(GameState::instance().play_mode, WallClock::now());
    const auto mode_button = [&](const PlayModeButton& choice, const QColor& accent) {
        KitButton* button = ui.make_button(choice.text, accent);
        ui.set_min_height(button, 44);
        button->setEnabled(choice.enabled);
        QPointer<KitButton> weak(button);
        QPointer<GameHost> weak_host(host);
        // The handler needs its own copy of the mode: `choice` refers into the local `b`, which is
        // gone by the time of a click.
        const QString mode = choice.mode;
        // The button is also the connection's context, so the handler cannot run after its
        // deletion and `weak` is set here. Disabling it before the request keeps a second click
        // from sending the same change twice.
        QObject::connect(button, &KitButton::clicked, button, [weak, weak_host, mode] {
            weak->setEnabled(false);
            send_mode(weak, weak_host, mode);
        });
        return button;
    };
    pair_row(column, mode_button(b.pvp, UiColors::DANGER), mode_button(b.pve, UiColors::OK));
    column->addWidget(
        sheet_slot::label("PVE: keine Angriffe von und auf Spieler — die Xarr bleiben angreifbar. "
                          "Wechsel hat 7 Tage Abklingzeit.",
                          12, UiColors::TEXT_DIM, true));
    column->addWidget(sheet_slot::label(b.inflow_hint, 12, UiColors::TEXT_DIM, true));
    if (b.inflow_panel) {
        const QJsonObject inflow = GameState::instance().play_mode["inflow"].toObject();
        KitPanel* panel = ui.make_panel();
        ui.set_spacing(panel->column(), 5);
        auto* row = new QHBoxLayout;
        row->addWidget(ui.make_caption("Heute empfangen", 10), 1);
        const QColor tone = b.inflow_full ? UiColors::WARN : UiColors::TEXT;
        row->addWidget(sheet_slot::label(b.received_text, 14, tone));
        panel->column()->addLayout(row);
        // play_mode_block holds the limit at 1 or more, so this division cannot hit zero. For
        // example, 250 received of 1000 gives a fill of 0.25.
        panel->column()->addWidget(
            UiParts::progress_bar(b.received / b.limit, b.inflow_full ? UiColors::WARN : UiColors::OK, 6));
        panel->column()->addWidget(sheet_slot::label("Gerechnet in Metalleinheiten: Kristall zählt 1,5-fach, "
                                                     "Deuterium 3-fach. Die Grenze gilt je Tag.",
                                                     11, UiColors::TEXT_DIM, true));
        if (inflow["hourly_yield"].isObject())
            panel->column()->addWidget(
                UiParts::res_line("Deine Förderung je Stunde", inflow["hourly_yield"].toObject(), 11));
        column->addWidget(panel);
    }
    if (!b.lock_line.isEmpty()) column->addWidget(sheet_slot::label(b.lock_line, 12, UiColors::WARN));
}

} // namespace

namespace menu_sheet {

// Does nothing without a host. Handlers built here run long after this call returns, so they hold
// the host by QPointer and own copies of the opener functions rather than references to locals.
void open_menu(GameHost* host) {
    if (!host) return;
    sheet_slot::free_sheet(host);
    UI& ui = UI::instance();
    auto* content = new QWidget;
    QVBoxLayout* column = kit_layout::bare_column(content, 10);
    column->addWidget(sheet_slot::label("Menü", 18, UiColors::ACCENT));

    QPointer<GameHost> weak(host);
    const KitOpeners& openers = kit_openers();
    // A link to a sheet of another library; while that library has not filled its opener, the
    // button is there but does nothing.
    const auto link = [&](const QString& text, const QColor& accent, bool present,
                          std::function<void()> action) {
        // `present` is decided while the menu is built: an opener that is filled later becomes
        // usable the next time the menu opens.
        if (present) return sheet_slot::link_button(host, text, accent, std::move(action));
        KitButton* idle = ui.make_button(text, accent);
        ui.set_min_height(idle, 44);
        return idle;
    };
    // Adapts an opener that takes just the host to link's argument-free action. `open` is captured
    // by copy, and an empty opener reaches link as present == false, so it is never called.
    const auto social = [&](const QString& text, const QColor& accent, const KitOpeners::HostAction& open) {
        return link(text, accent, bool(open), [weak, open] {
            if (weak) open(weak);
        });
    };
    column->addWidget(UiParts::section("Gemeinschaft"));
    pair_row(column, social("Allianz", UiColors::ACCENT, openers.open_alliance),
             social("Handelsbörse", UiColors::ACCENT_WARM, openers.open_trade));
    // These two openers take more than the host and so cannot go through `social`. They are copied
    // into locals for the lambdas to capture by value.
    const auto rankings = openers.rankings_sheet;
    const auto profile = openers.open_profile;
    pair_row(column,
             link("Bestenliste", UiColors::ACCENT, bool(rankings),
                  [weak, rankings] {
                      if (weak) rankings(weak, "points");
                  }),
             social("Erfolge", UiColors::ENERGY, openers.open_achievements));
    pair_row(column, social("Kopfgelder", UiColors::DANGER, openers.open_bounties),
             link("Mein Profil", UiColors::DEUTERIUM, bool(profile), [weak, profile] {
                 if (weak) profile(weak, 0, {});
             }));

    const QJsonObject rank = GameState::instance().rank;
    column->addWidget(UiParts::section(rank_heading(rank)));
    column->addWidget(social(skill_button_text(rank), UiColors::OK, openers.open_skill_tree));

    column->addWidget(UiParts::section("Spielmodus"));
    add_play_mode_block(column, host);

    column->addWidget(UiParts::section("Konto"));
    column->addWidget(sheet_slot::link_button(host, "Konto & Einstellungen", UiColors::TEXT_DIM, [weak] {
        if (weak) account_sheet::open(weak);
    }));
    sheet_slot::open(host, content);
}

// Lists the planets in the order GameState holds them. The current planet is highlighted and has
// no tap handler; a tap on another row closes the sheet and switches to that planet.
void open_planet_switcher(GameHost* host) {
    if (!host) return;
    sheet_slot::free_sheet(host);
    UI& ui = UI::instance();
    const GameState& state = GameState::instance();
    auto* content = new QWidget;
    QVBoxLayout* column = kit_layout::bare_column(content, 6);
    column->addWidget(sheet_slot::label("Planet wechseln", 18, UiColors::ACCENT));
    column->addWidget(sheet_slot::label(colonies_text(int(state.planets.size())), 13, UiColors::TEXT_DIM));
    const int current = state.planet_id();
    QPointer<GameHost> weak(host);
    for (const QJsonValue& value : state.planets) {
        // An entry that is not a JSON object would yield a row with id 0 and default texts, so it
        // is passed over.
        if (!value.isObject()) continue;
        const QJsonObject p = value.toObject();
        const int id = p["id"].toInt();
        const bool is_current = id == current;
        StyleBox style = is_current ? ui.panel_style(UiColors::CARD_HIGH, QColor(0x4c, 0x8b, 0x60))
                                    : ui.panel_style(UiColors::BG, UiColors::HAIRLINE_DIM);
        style.set_corner_radius_all(10);
        auto* panel = new KitPanel(style);
        // The id in the object name lets a single row be found among its siblings, for example
        // planet_row_42.
        panel->setObjectName(QString("planet_row_%1").arg(id));
        auto* row = new QHBoxLayout;
        ui.set_spacing(row, 10);
        auto* texts = new QVBoxLayout;
        ui.set_spacing(texts, 3);
        texts->addWidget(sheet_slot::label(p["name"].toString("Planet"), 15, UiColors::TEXT));
        texts->addWidget(sheet_slot::label(
            planet_line(ui.coord_text(p["system"].toInt(), p["position"].toInt()), p["is_home"].toBool()), 12,
            UiColors::TEXT_DIM));
        row->addLayout(texts, 1);
        row->addWidget(is_current ? sheet_slot::label("aktiv", 13, UiColors::OK)
                                  : sheet_slot::label("öffnen", 13, UiColors::ACCENT));
        panel->column()->addLayout(row);
        // Without this condition a tap on the active row would switch to the planet that is
        // already open.
        if (!is_current)
            UiParts::on_tap(panel, [weak, id] {
                if (weak) sheet_slot::free_sheet(weak);
                GameState::instance().switch_planet(id);
            });
        column->addWidget(panel);
    }
    sheet_slot::open(host, content);
}

} // namespace menu_sheet

// Creates the warning and the button, then lets _show_state set their visibility and text. That
// call must stay last, since it dereferences both widgets.
AbandonControl::AbandonControl(GameHost* host, int planet_id, const QString& label, QWidget* parent)
    : QWidget(parent), _host(host), _planet_id(planet_id), _row(label) {
    QVBoxLayout* column = kit_layout::bare_column(this, 2);
    _warning =
        sheet_slot::label("Die Kolonie fällt zurück ins Nichts. Ein Teil der verbauten Rohstoffe kehrt zur "
                          "Heimat zurück (10 %, mit Recyclinganlage bis 30 %) — Schiffe und Verteidigung "
                          "dort sind verloren.",
                          11, UiColors::WARN, true);
    column->addWidget(_warning);
    _button = UiParts::_flat_button(_row.button_text(), 12, UiColors::DANGER);
    column->addWidget(_button, 0, Qt::AlignLeft);
    connect(_button, &KitButton::clicked, this, &AbandonControl::_press);
    _show_state();
}

// Derives the warning, the button text and the enabled state from _row alone. It must run after
// each change of _row, or the widgets show the state before that change.
void AbandonControl::_show_state() {
    _warning->setVisible(_row.armed());
    _button->setText(_row.button_text());
    _button->setEnabled(!_row.busy());
}

// The display is refreshed before the request goes out, so a busy row has its button disabled
// while the reply is pending. A press that does not yield Press::send changes the display and
// nothing else.
void AbandonControl::_press() {
    const AbandonRow::Press press = _row.press();
    _show_state();
    if (press == AbandonRow::Press::send)
        _send(QPointer<AbandonControl>(this), _host, _planet_id, _row.label());
}

// Static, with the row's data passed as copies, so the coroutine touches no member of a control
// that may be deleted during the wait. Only the refusal path goes back to the control, and only
// through `self`.
QCoro::Task<> AbandonControl::_send(QPointer<AbandonControl> self, QPointer<GameHost> host, int planet_id,
                                    QString label) {
    const RequestResult result = co_await Api::instance().planet_abandon(planet_id);
    if (!result.ok) {
        sheet_slot::notice(result.error, UiColors::DANGER);
        if (self) {
            // The row must leave its pending state before the redraw; otherwise _show_state would
            // find it still busy and keep the button disabled.
            self->_row.refused();
            self->_show_state();
        }
        co_return;
    }
    const QJsonObject reply = result.data.toObject();
    sheet_slot::notice(abandon_notice(label, reply), UiColors::OK);
    // The sheet holds the abandoned colony's row, so it is closed rather than updated. From here
    // on just the coroutine's own locals are used. The planet switch runs even when the host is
    // gone, because it concerns the client state.
    if (host) sheet_slot::free_sheet(host);
    GameState::instance().switch_planet(abandon_home(reply));
}
