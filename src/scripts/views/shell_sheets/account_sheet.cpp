/*
 * Builds the account sheet as one column of sections and connects each control to the server, the
 * client state or the local settings. The values shown are read once during construction; the
 * decisions and many of the texts come from `account_rules`. A handler that waits for a reply
 * starts a coroutine, which runs up to its first wait inside the click and resumes later, when the
 * sheet or host may be gone. Such coroutines therefore hold QPointers and check them after
 * waiting, while their notices need no sheet. A successful vacation start reopens the whole sheet,
 * and logout or deletion frees it before the session ends.
 */
#include "account_sheet.h"

#include "api.h"
#include "apple_services.h"
#include "flow_layout.h"
#include "game_state.h"
#include "kit_button.h"
#include "kit_label.h"
#include "menu_sheet.h"
#include "pace.h"
#include "secret_clipboard.h"
#include "sheet_slot.h"
#include "sound_details_sheet.h"
#include "ui.h"
#include "ui_parts.h"
#include "view_contract.h"
#include "wall_clock.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QSlider>

using namespace account_rules;

namespace {

using sheet_slot::label;
using sheet_slot::notice;

// A double on purpose: `step / SLIDER_STEPS` must be a floating-point division, as an integer one
// would give 0 for each step below 20.
constexpr double SLIDER_STEPS = 20; // 0..1 in steps of 0.05

KitButton* button(const QString& text, const QColor& accent) {
    KitButton* b = UI::instance().make_button(text, accent);
    UI::instance().set_min_height(b, 44);
    return b;
}

QLineEdit* line_field(const QString& placeholder, int max_length) {
    auto* field = new QLineEdit;
    field->setPlaceholderText(placeholder);
    // A limit of 0 keeps QLineEdit's own default length, which is what the password fields ask
    // for.
    if (max_length > 0) field->setMaxLength(max_length);
    UI::instance().set_font_size(field, 16);
    UI::instance().set_min_height(field, 44);
    return field;
}

// Runs a command whose button disables itself while it waits; the notice names success.
template <typename Start>
QCoro::Task<> command(QPointer<KitButton> b, Start start, QString success, bool disable) {
    // With `disable` false the button is left alone, so the two-factor calls can pass an empty
    // pointer.
    if (disable && b) b->setEnabled(false);
    // `start` is a by-value parameter and lives in the coroutine's frame, so what it captured
    // stays valid after the click handler has returned.
    const RequestResult result = co_await start();
    if (disable && b) b->setEnabled(true);
    if (!result.ok)
        notice(result.error, UiColors::DANGER);
    else if (!success.isEmpty())
        notice(success, UiColors::OK);
}

QCoro::Task<> change_password(QPointer<KitButton> b, QPointer<QLineEdit> old_field,
                              QPointer<QLineEdit> new_field) {
    // No null check is needed before the wait, because the click handler calls this while button
    // and fields exist. After the wait each pointer is tested, since the sheet may have been
    // closed.
    b->setEnabled(false);
    const RequestResult result =
        co_await Api::instance().change_password(old_field->text(), new_field->text());
    if (b) b->setEnabled(true);
    if (!result.ok) {
        notice(result.error, UiColors::DANGER);
        co_return;
    }
    notice("Passwort geändert", UiColors::OK);
    // Cleared only on success; after a refusal the typed text stays for another try.
    if (old_field) old_field->clear();
    if (new_field) new_field->clear();
}

QCoro::Task<> rename(QPointer<KitButton> b, int planet_id, QString name) {
    b->setEnabled(false);
    const RequestResult result = co_await Api::instance().rename_planet(planet_id, name);
    if (b) b->setEnabled(true);
    if (!result.ok) {
        notice(result.error, UiColors::DANGER);
        co_return;
    }
    notice(QString("Planet heißt jetzt %1").arg(name), UiColors::OK);
    // The rename field's prefill and the comparison in `rename_target` both read the name from the
    // client state, so that state has to catch up with the server.
    GameState::instance().refresh();
}

QCoro::Task<> totp_setup(QPointer<KitButton> b) {
    b->setEnabled(false);
    const RequestResult result = co_await Api::instance().totp_setup();
    if (b) b->setEnabled(true);
    if (!result.ok) {
        notice(result.error, UiColors::DANGER);
        co_return;
    }
    const QString uri = result.data["uri"].toString();
    // The full setup link is preferred; when the reply has no "uri" string, the bare secret is
    // copied instead.
    secret_clipboard::put(uri.isEmpty() ? result.data["secret"].toString() : uri);
    notice("Einrichtungs-Link in der Zwischenablage — in der Authenticator-App einfügen, dann Code unten "
           "bestätigen",
           UiColors::OK);
}

// Links a platform account: waits for the plug-in's answer (`ask`) and sends it (`send`) unless it
// came back empty (cancelled, unavailable or timed out: nothing is shown); the button is disabled
// meanwhile.
template <typename Ask, typename Send>
QCoro::Task<> link_account(QPointer<KitButton> b, Ask ask, Send send, QString success) {
    b->setEnabled(false);
    const auto answer = co_await ask();
    // The template asks no more of an answer than `isEmpty` and being accepted by `send`, so a
    // token and a JSON proof can take the same path.
    if (answer.isEmpty()) {
        if (b) b->setEnabled(true);
        co_return;
    }
    // `answer` is a local of this coroutine and outlives the wait, so `send` may take it by
    // reference.
    const RequestResult result = co_await send(answer);
    if (b) b->setEnabled(true);
    if (!result.ok)
        notice(result.error, UiColors::DANGER);
    else
        notice(success, UiColors::OK);
}

// A button that links a platform account through `link_account`.
template <typename Ask, typename Send>
KitButton* link_button(const QString& text, const QString& success, Ask ask, Send send) {
    KitButton* link = button(text, UiColors::TEXT);
    // The button is both sender and context, so the connection ends with it. `link_account`
    // receives its own copies of `ask` and `send` and can finish after the button is gone.
    QObject::connect(link, &KitButton::clicked, link,
                     [link, ask, send, success] { link_account(QPointer<KitButton>(link), ask, send, success); });
    return link;
}

void style_chips(const QList<KitButton*>& chips, int choice) {
    for (int n = 0; n < chips.size(); ++n) {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(chips[n]->graphicsEffect());
        // The effect is created on the first styling and reused afterwards; the widget takes
        // ownership of it.
        if (!effect) {
            effect = new QGraphicsOpacityEffect(chips[n]);
            chips[n]->setGraphicsEffect(effect);
        }
        // With four chips and choice 2 the opacities are 0.45, 0.45, 1.0, 0.45. A choice outside
        // the list dims them all.
        effect->setOpacity(n == choice ? 1.0 : 0.45);
    }
}

} // namespace

void AccountSheet::open(GameHost* host) {
    if (!host) return;
    // The old sheet goes before the request starts, so the slot does not show outdated content
    // during the wait.
    sheet_slot::free_sheet(host);
    _fetch_and_open(QPointer<GameHost>(host));
}

QCoro::Task<> AccountSheet::_fetch_and_open(QPointer<GameHost> host) {
    const RequestResult result = co_await Api::instance().vacation();
    // The host may have been destroyed while the request was running.
    if (!host) co_return;
    // A failed request still opens the sheet: the empty object reads as "no vacation, no wait",
    // and the other sections do not depend on this reply.
    open_with(host, result.ok ? result.data.toObject() : QJsonObject{});
}

AccountSheet* AccountSheet::open_with(GameHost* host, const QJsonObject& vacation) {
    if (!host) return nullptr;
    // Needed again although `open` has already freed the slot: another sheet may have been opened
    // during the wait, and this function can also be called directly.
    sheet_slot::free_sheet(host);
    auto* sheet = new AccountSheet(host, vacation);
    sheet_slot::open(host, sheet);
    return sheet;
}

QLineEdit* AccountSheet::account_field(const QString& placeholder) {
    QLineEdit* field = line_field(placeholder, 0);
    field->setEchoMode(QLineEdit::Password);
    return field;
}

AccountSheet::AccountSheet(GameHost* host, const QJsonObject& vacation, QWidget* parent)
    : QWidget(parent), _host(host), _vacation_reply(vacation) {
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 0, 0, 0);
    UI::instance().set_spacing(_column, 10);
    // Each call appends to `_column`, so this order is the order on screen, and the column has to
    // exist first. `_host` and `_vacation_reply` are already set by the initializer list, which
    // the sections rely on.
    _add_head();
    _add_vacation();
    _add_pace();
    _add_coach();
    _add_password();
    _add_links();
    _add_planet();
    _add_two_factor();
    _add_sound();
    _add_colonies();
    _add_music();
    _add_keep_sheets();
    _add_app();
    _add_danger_zone();
    // The handler captures the host weakly and not `this`, so it does not depend on the sheet,
    // which the menu may replace.
    QPointer<GameHost> weak = _host;
    _column->addWidget(sheet_slot::link_button(host, "Zurück zum Menü", UiColors::ACCENT, [weak] {
        if (weak) menu_sheet::open_menu(weak);
    }));
}

void AccountSheet::_add_head() {
    // One reading of the clock serves the shield and the extensions, so their remaining times
    // refer to the same moment.
    const double now = WallClock::now();
    const QJsonObject account = GameState::instance().account;
    _column->addWidget(label("Konto & Einstellungen", 18, UiColors::ACCENT));
    _column->addWidget(
        label(QString("Angemeldet als %1").arg(Api::instance().username), 13, UiColors::TEXT_DIM));
    if (const QString shield = shield_line(account, now); !shield.isEmpty())
        _column->addWidget(label(shield, 13, UiColors::OK, true));
    for (const QString& line : extension_lines(account, now))
        _column->addWidget(label(line, 13, UiColors::ENERGY, true));
}

void AccountSheet::_add_vacation() {
    _column->addWidget(UiParts::section("Urlaubsmodus"));
    const VacationBlock b = vacation_block(_vacation_reply, WallClock::now());
    if (b.running) {
        _column->addWidget(label(b.status, 13, UiColors::OK, true));
        _column->addWidget(label(b.note, 12, UiColors::TEXT_DIM, true));
        // Returns before the button is made, so `_vacation` stays null during a running vacation
        // and `vacation_button()` returns null.
        return;
    }
    _column->addWidget(label(b.note, 12, UiColors::TEXT_DIM, true));
    if (!b.wait_line.isEmpty()) _column->addWidget(label(b.wait_line, 12, UiColors::WARN, true));
    _vacation = button(_vacation_tap.text(), UiColors::DEUTERIUM);
    _vacation->setEnabled(b.button_enabled);
    connect(_vacation, &KitButton::clicked, this, &AccountSheet::_on_vacation_press);
    _column->addWidget(_vacation);
}

void AccountSheet::_on_vacation_press() {
    // The first press merely arms and swaps the label; the second falls through to the request.
    if (_vacation_tap.press() != TwoTap::Press::send) {
        _vacation->setText(_vacation_tap.text());
        return;
    }
    _vacation->setEnabled(false);
    // The lambda captures nothing on purpose. Captures would live in the temporary closure, which
    // is destroyed at the end of this statement, while parameters are copied into the coroutine's
    // frame and survive the wait.
    [](QPointer<AccountSheet> self, QPointer<GameHost> host) -> QCoro::Task<> {
        const RequestResult result = co_await Api::instance().vacation_set();
        if (!result.ok) {
            notice(result.error, UiColors::DANGER);
            if (self) {
                // This button stays armed after a refusal, so the label keeps the confirming words
                // and a single further press sends again.
                self->_vacation_tap.refused();
                self->_vacation->setEnabled(true);
                self->_vacation->setText(self->_vacation_tap.text());
            }
            co_return;
        }
        notice("Urlaubsmodus aktiv — gute Erholung!", UiColors::OK);
        // Fetches the state anew, so the running block takes the button's place. This depends on
        // the host alone and also happens when the sheet was closed in the meantime.
        if (host) AccountSheet::open(host);
    }(QPointer<AccountSheet>(this), _host);
}

void AccountSheet::_add_pace() {
    // Without a `Pace` instance there is nothing to read or set, so the whole section is left out.
    if (!Pace::exists()) return;
    _column->addWidget(UiParts::section("Darstellung der 3D-Welt"));
    KitLabel* note = label(pace_note(Pace::instance().mode()), 12, UiColors::TEXT_DIM, true);
    QPointer<KitLabel> weak_note(note);
    UiParts::Segment segment =
        UiParts::segment(Pace::TITLES,
                         [weak_note](int index) {
                             // The segment's index is used directly as an index into `MODES`, so
                             // `TITLES` and `MODES` must keep the same order. The note then reads
                             // the mode back from `Pace` instead of assuming the change took
                             // effect.
                             Pace::instance().set_mode(Pace::MODES.value(index));
                             if (weak_note) weak_note->setText(pace_note(Pace::instance().mode()));
                         },
                         {UiColors::OK, UiColors::ACCENT, UiColors::ENERGY});
    // `indexOf` gives -1 for a mode that is not listed; the first segment is selected then.
    segment.select(std::max(0, int(Pace::MODES.indexOf(Pace::instance().mode()))));
    _column->addWidget(segment.root);
    _column->addWidget(note);
}

void AccountSheet::_add_coach() {
    _column->addWidget(UiParts::section("Einweisung"));
    KitButton* restart = button("Einweisung neu starten", UiColors::ACCENT);
    connect(restart, &KitButton::clicked, this, [this] {
        IntroCoachView* coach = _host ? _host->coach() : nullptr;
        // A missing host, a missing coach and a refused restart all end in the same notice, and
        // the sheet stays open.
        if (!coach || !coach->restart()) {
            notice("Du hast alle Schritte der Einweisung schon hinter dir.", UiColors::TEXT_DIM);
            return;
        }
        // Kept as the last step, because it frees the sheet this handler belongs to.
        sheet_slot::free_sheet(_host);
    });
    _column->addWidget(restart);
}

void AccountSheet::_add_password() {
    _column->addWidget(UiParts::section("Passwort ändern"));
    QLineEdit* old_field = account_field("aktuelles Passwort");
    QLineEdit* new_field = account_field("neues Passwort (mind. 6 Zeichen)");
    _column->addWidget(old_field);
    _column->addWidget(new_field);
    KitButton* change = button("Passwort ändern", UiColors::ACCENT);
    // Raw pointers are enough inside the handler, since button and fields belong to the same
    // sheet. They become QPointers for the wait that follows.
    connect(change, &KitButton::clicked, this, [change, old_field, new_field] {
        change_password(QPointer<KitButton>(change), QPointer<QLineEdit>(old_field),
                        QPointer<QLineEdit>(new_field));
    });
    _column->addWidget(change);
}

void AccountSheet::_add_links() {
    const bool apple = AppleServices::apple_login_available();
    const bool game_center = AppleServices::game_center_available();
    // Checked before the heading is added, so no empty section appears where neither service is
    // available.
    if (!apple && !game_center) return;
    _column->addWidget(UiParts::section("Verknüpfen"));
    if (apple)
        _column->addWidget(link_button(
            "Apple-Konto verknüpfen", "Apple-Konto verknüpft", [] { return AppleServices::request_apple_token(); },
            [](const QString& token) { return Api::instance().link_apple(token); }));
    if (game_center)
        _column->addWidget(link_button(
            "Game Center verknüpfen", "Game Center verknüpft",
            [] { return AppleServices::request_game_center_proof(); },
            [](const QJsonObject& proof) { return Api::instance().link_gamecenter(proof); }));
}

void AccountSheet::_add_planet() {
    _column->addWidget(UiParts::section("Planet"));
    _rename = line_field({}, PLANET_NAME_MAX);
    // Prefilled with the current name, so pressing the button without an edit sends nothing.
    _rename->setText(GameState::instance().planet["name"].toString());
    _column->addWidget(_rename);
    KitButton* go = button("Umbenennen", UiColors::ACCENT);
    connect(go, &KitButton::clicked, this, [this, go] {
        // Name and planet id are read at the press, not when the sheet was built, so the request
        // goes to the planet that is current at that moment.
        const auto wanted = rename_target(_rename->text(), GameState::instance().planet["name"].toString());
        if (wanted) rename(QPointer<KitButton>(go), GameState::instance().planet_id(), *wanted);
    });
    _column->addWidget(go);
}

void AccountSheet::_add_two_factor() {
    _column->addWidget(UiParts::section("Zwei-Faktor-Anmeldung"));
    KitButton* setup = button("2FA einrichten", UiColors::ENERGY);
    connect(setup, &KitButton::clicked, this, [setup] { totp_setup(QPointer<KitButton>(setup)); });
    _column->addWidget(setup);
    // Both buttons below read this one field: the same input serves for switching on and off.
    _code = line_field("6-stelliger Code aus der App", CODE_LENGTH);
    _column->addWidget(_code);
    KitButton* enable = button("Aktivieren", UiColors::OK);
    KitButton* disable = button("Abschalten", UiColors::WARN);
    connect(enable, &KitButton::clicked, this, [this] {
        // Copied at the press, so the request does not depend on the field any more.
        const QString code = _code->text().trimmed();
        command(
            {}, [code] { return Api::instance().totp_enable(code); },
            "2FA aktiv — beim Anmelden wird künftig der Code verlangt", false);
    });
    connect(disable, &KitButton::clicked, this, [this] {
        const QString code = _code->text().trimmed();
        command(
            {}, [code] { return Api::instance().totp_disable(code); }, "2FA abgeschaltet", false);
    });
    auto* row = new QHBoxLayout;
    UI::instance().set_spacing(row, 8);
    row->addWidget(enable, 1);
    row->addWidget(disable, 1);
    _column->addLayout(row);
}

void AccountSheet::_add_sound() {
    UI& ui = UI::instance();
    _column->addWidget(UiParts::section("Ton"));
    struct Volume {
        QString caption;
        double value;
        // The setter as a member pointer lets one loop build all three rows.
        void (UI::*set)(double);
    };
    const QList<Volume> volumes{{"Effekte", ui.sound_volume, &UI::set_sound_volume},
                                {"Atmosphäre", ui.ambient_volume, &UI::set_ambient_volume},
                                {"Musik", ui.music_volume, &UI::set_music_volume}};
    for (const Volume& v : volumes) {
        auto* row = new QHBoxLayout;
        ui.set_spacing(row, 8);
        row->addWidget(label(v.caption, 14, UiColors::TEXT), 1);
        KitLabel* value = label(percent_text(v.value), 14, UiColors::ACCENT);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ui.set_fixed_width(value, 56);
        row->addWidget(value);
        _column->addLayout(row);
        auto* slider = new QSlider(Qt::Horizontal);
        slider->setRange(0, int(SLIDER_STEPS));
        // Rounds to the nearest step: a stored 0.68 gives 13.6 and so step 14. The value is set
        // before the signal is connected, so merely opening the sheet does not overwrite 0.68 with
        // 0.70.
        slider->setValue(int(std::lround(v.value * SLIDER_STEPS)));
        ui.set_fixed_height(slider, 34);
        UiParts::tame_slider(slider);
        // Copied out because `v` refers into a local list that is gone when the slider moves.
        const auto set = v.set;
        connect(slider, &QSlider::valueChanged, value, [value, set](int step) {
            // Step 7 gives 0.35, which is stored and shown as "35 %".
            const double share = step / SLIDER_STEPS;
            (UI::instance().*set)(share);
            value->setText(percent_text(share));
        });
        _column->addWidget(slider);
    }
    // These chips are kept for `ambient_chips()`; the list stays empty when there are fewer than
    // two ambient tracks.
    _ambient_chips = _add_chips("Planetenkulisse", "Kulisse", ui.ambient_count(), ui.ambient_choice,
                                [](int n) { UI::instance().set_ambient_choice(n); });
    QPointer<GameHost> weak = _host;
    _column->addWidget(
        sheet_slot::link_button(_host, "Einzelne Klänge feineinstellen", UiColors::ACCENT, [weak] {
            if (weak) sound_details::open(weak);
        }));
    _column->addWidget(
        _switch("Ton an", ui.sound_enabled, [](bool on) { UI::instance().set_sound_enabled(on); }));
}

QList<KitButton*> AccountSheet::_add_chips(const QString& title, const QString& prefix, int count, int choice,
                                           std::function<void(int)> choose) {
    const QStringList texts = track_chips(count, prefix);
    // Returns before the title is added, so with nothing to choose from no trace of the block
    // appears.
    if (texts.isEmpty()) return {};
    UI& ui = UI::instance();
    _column->addWidget(label(title, 14, UiColors::TEXT));
    auto* holder = new QWidget;
    auto* flow = new FlowLayout(holder, 6, 6);
    QList<KitButton*> chips;
    for (const QString& text : texts) {
        KitButton* chip = ui.make_button(text, UiColors::ACCENT);
        ui.set_font_size(chip, 12);
        ui.set_fixed_height(chip, 36);
        flow->addWidget(chip);
        chips.append(chip);
    }
    // Connected in a second loop because each handler captures a copy of the list. Inside the
    // first loop the early copies would lack the later chips, and those would not be dimmed.
    for (int n = 0; n < chips.size(); ++n)
        connect(chips[n], &KitButton::clicked, holder, [chips, n, choose] {
            // The index doubles as the stored choice: 0 alternates, n stands for track n.
            choose(n);
            style_chips(chips, n);
        });
    style_chips(chips, choice);
    _column->addWidget(holder);
    return chips;
}

QWidget* AccountSheet::_switch(const QString& text, bool on, std::function<void(bool)> toggled) {
    auto* box = new QCheckBox(text);
    UI::instance().set_font_size(box, 14);
    UI::instance().set_min_height(box, 36);
    // Set before the signal is connected, so the initial state does not trigger `toggled`.
    box->setChecked(on);
    connect(box, &QCheckBox::toggled, box, [toggled = std::move(toggled)](bool value) { toggled(value); });
    return box;
}

void AccountSheet::_add_colonies() {
    const GameState& state = GameState::instance();
    QList<QJsonObject> colonies;
    // An entry without "is_home" counts as a colony, because `toBool` falls back to false; entries
    // that are not objects are skipped.
    for (const QJsonValue& value : state.planets)
        if (value.isObject() && !value["is_home"].toBool()) colonies.append(value.toObject());
    if (colonies.isEmpty()) return;
    _column->addWidget(UiParts::section("Kolonien aufgeben"));
    _column->addWidget(
        label("Der Heimatplanet bleibt. Laufende Bauaufträge oder Flotten verhindern das Aufgeben — "
              "der Server sagt dann, was im Weg ist.",
              12, UiColors::TEXT_DIM, true));
    for (const QJsonObject& p : colonies) {
        // The fallback name applies when "name" is missing or not a string; an empty string is
        // kept.
        const QString name = p["name"].toString("Kolonie");
        const QString coords = UI::instance().coord_text(p["system"].toInt(), p["position"].toInt());
        _column->addWidget(new AbandonControl(_host, p["id"].toInt(), QString("%1 [%2]").arg(name, coords)));
    }
}

void AccountSheet::_add_music() {
    UI& ui = UI::instance();
    // Adds nothing at all when there are fewer than two pieces of music, as `_add_chips` then
    // returns early.
    _add_chips("Musik", "Stück", ui.music_count(), ui.music_choice,
               [](int n) { UI::instance().set_music_choice(n); });
}

void AccountSheet::_add_keep_sheets() {
    UI& ui = UI::instance();
    _column->addWidget(UiParts::section("Detailkarten nach einem Auftrag"));
    _column->addWidget(
        label("Offen lassen heißt: Die Karte zeigt den frischen Auftrag und räumt ihn weg, sobald er "
              "fertig ist — gut, wenn man mehrere Stufen hintereinander baut.",
              12, UiColors::TEXT_DIM, true));
    // Each entry holds the caption, the key handed to `set_keep_sheet` and the state at the time
    // of building.
    const QList<std::tuple<QString, QString, bool>> switches{
        {"Gebäude offen lassen", "building", ui.keep_sheet_building},
        {"Forschung offen lassen", "research", ui.keep_sheet_research},
        {"Werft offen lassen", "shipyard", ui.keep_sheet_shipyard}};
    for (const auto& [text, area, on] : switches) {
        // A plain copy for the handler: `area` is a structured binding into a local list, and
        // lambdas cannot capture those before C++20.
        const QString key = area;
        _column->addWidget(
            _switch(text, on, [key](bool value) { UI::instance().set_keep_sheet(key, value); }));
    }
    _column->addWidget(
        label("Multiminen bleiben immer offen — sonst müsste man sich für jede weitere Stufe über die "
              "Reiter zum Strang zurücktippen.",
              11, UiColors::TEXT_DIM, true));
}

void AccountSheet::_add_app() {
    _column->addWidget(UiParts::section("App"));
    auto* row = new QHBoxLayout;
    row->addWidget(label("Sprache", 14, UiColors::TEXT), 1);
    row->addWidget(label("Deutsch", 14, UiColors::TEXT_DIM));
    _column->addLayout(row);
    KitButton* logout = button("Abmelden", UiColors::DANGER);
    connect(logout, &KitButton::clicked, this, [this] {
        // The sheet is freed first; the logout after it uses only the `Api` singleton and touches
        // no member.
        sheet_slot::free_sheet(_host);
        Api::instance().logout();
    });
    _column->addWidget(logout);
}

void AccountSheet::_add_danger_zone() {
    _column->addWidget(UiParts::section("Gefahrenzone"));
    _delete_password = account_field("Passwort zur Bestätigung");
    _column->addWidget(_delete_password);
    _delete = button(_delete_tap.text(), UiColors::DANGER);
    connect(_delete, &KitButton::clicked, this, &AccountSheet::_on_delete_press);
    _column->addWidget(_delete);
}

void AccountSheet::_on_delete_press() {
    // Works like the vacation button up to the request; the difference lies in what a refusal
    // does.
    if (_delete_tap.press() != TwoTap::Press::send) {
        _delete->setText(_delete_tap.text());
        return;
    }
    _delete->setEnabled(false);
    // The password is read at the sending press and passed by value, so later edits or a closed
    // sheet do not affect the running request.
    [](QPointer<AccountSheet> self, QPointer<GameHost> host, QString password) -> QCoro::Task<> {
        const RequestResult result = co_await Api::instance().account_delete(password);
        if (!result.ok) {
            notice(result.error, UiColors::DANGER);
            if (self) {
                // This button does not stay armed, so after a refusal such as a wrong password the
                // idle text returns and two new presses are needed.
                self->_delete_tap.refused();
                self->_delete->setEnabled(true);
                self->_delete->setText(self->_delete_tap.text());
            }
            co_return;
        }
        notice("Konto gelöscht — mach's gut, Kommandant.", UiColors::OK);
        // The sheet is freed through the host, whichever sheet is in the slot by now. The logout
        // follows even when the host is gone, because the account no longer exists.
        if (host) sheet_slot::free_sheet(host);
        Api::instance().logout();
    }(QPointer<AccountSheet>(this), _host, _delete_password->text());
}
