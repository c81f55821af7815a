/*
 * Builds the login form over a cropped launch picture and carries a sign-in from the button press
 * to `logged_in`. Each of the three flows first takes over the typed address, counts itself as
 * busy and awaits its request; then all hand their result to `_enter_game`, which checks the
 * session, loads the game data and emits the signal. The server host lives in the `Api` singleton,
 * and the chips and the address field are views of it. Separately, a frame handler slides
 * `_content` above the virtual keyboard, while resizes and unit changes lay it out again through
 * `_fit`.
 */
#include "login_screen.h"

#include "api.h"
#include "apple_services.h"
#include "device_facts.h"
#include "flow_layout.h"
#include "frame_loop.h"
#include "json_read.h"
#include "kit_button.h"
#include "kit_label.h"
#include "kit_layout.h"
#include "kit_panel.h"
#include "login_rules.h"
#include "resources.h"
#include "root_rules.h"
#include "ui.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace {
const QColor SHADE = QColor::fromRgbF(0.02f, 0.03f, 0.07f, 0.35f);
const QColor FORM_BG = QColor::fromRgbF(0.027f, 0.047f, 0.09f, 0.8f);
const QColor FIELD_BG = QColor::fromRgbF(0.02f, 0.035f, 0.07f, 0.75f);
const QColor FIELD_FOCUS_BG = QColor::fromRgbF(0.03f, 0.07f, 0.11f, 0.9f);
const QColor CLAIM = QColor::fromRgbF(0.78f, 0.84f, 0.95f);
constexpr double DIMMED = 0.45;

// Reuses the widget's effect if it has one, so repeated restyling adds no further objects. At full
// opacity the effect is switched off and the widget is painted directly, without the detour
// through an offscreen picture.
void set_opacity(QWidget* w, double opacity) {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(w);
        w->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
    effect->setEnabled(opacity < 1.0);
}
} // namespace

LoginScreen::LoginScreen(QWidget* parent) : Screen(parent) {
    UI& ui = UI::instance();
    _content = new QWidget(this);
    _content_layout = new QVBoxLayout(_content);
    ui.set_spacing(_content_layout, 6);
    // This stretch and the one after the form share the spare height, which keeps the block
    // centred vertically.
    _content_layout->addStretch(1);

    const auto centred = [this](KitLabel* label) {
        label->setAlignment(Qt::AlignCenter);
        _content_layout->addWidget(label);
    };
    centred(ui.outline(ui.make_title("O R B A N E L", 32, UI::ACCENT), 6));
    centred(ui.outline(ui.make_label("T A V I R E L", 13, UI::TEXT)));
    centred(ui.outline(ui.make_label("Build · Explore · Expanse", 14, CLAIM)));
    _content_layout->addSpacing(ui.to_points(14));
    _content_layout->addWidget(_build_form());
    _content_layout->addStretch(1);

    // Both calls dereference controls that `_build_form` creates, so they have to come after it.
    _style_fields();
    _restyle();
    // The style sheets and margins hold values already converted with the old unit, so they are
    // computed again. With `this` as the context object, the connection ends with the screen.
    connect(&ui, &UI::units_changed, this, [this] {
        _style_fields();
        _scaled = {};
        _fit();
    });
    // Runs on each frame; `_keyboard_frame` returns early while there is neither a keyboard nor a
    // slide left to undo.
    connect(&FrameLoop::instance(), &FrameLoop::frame, this, &LoginScreen::_keyboard_frame);
}

// The field is created without a parent; it gets one when it is placed in a widget's layout.
QLineEdit* LoginScreen::_make_field(const QString& placeholder) {
    auto* field = new QLineEdit;
    field->setPlaceholderText(placeholder);
    UI::instance().set_font_size(field, 16);
    UI::instance().set_min_height(field, 48);
    return field;
}

QWidget* LoginScreen::_field_box(const QString& caption, QLineEdit* field) {
    UI& ui = UI::instance();
    auto* box = new QWidget;
    QVBoxLayout* column = kit_layout::bare_column(box, 4);
    column->addWidget(ui.make_label(caption, 13, UI::TEXT_DIM));
    column->addWidget(field);
    return box;
}

// Creates the controls that the rest of the class uses through its members. `_apple` and
// `_game_center` stay null where the platform service is unavailable, so users of their accessors
// must check for null.
QWidget* LoginScreen::_build_form() {
    UI& ui = UI::instance();
    StyleBox style = ui.glass_style(24, FORM_BG);
    style.set_content_margin_all(18);
    KitPanel* form = ui.make_panel();
    form->set_style(style);
    QVBoxLayout* column = form->column();
    ui.set_spacing(column, 12);

    _user = _make_field("Benutzername");
    _password = _make_field("Passwort");
    _password->setEchoMode(QLineEdit::Password);
    column->addWidget(_field_box("Benutzername", _user));
    column->addWidget(_field_box("Passwort", _password));
    // Return in the name field only moves on to the password; from the password or the code it
    // starts the sign-in.
    connect(_user, &QLineEdit::returnPressed, _password, [this] { _password->setFocus(); });
    connect(_password, &QLineEdit::returnPressed, this, [this] { _sign_in_flow(false); });
    _code = _make_field("6-stelliger Code");
    _code->setMaxLength(CODE_LENGTH);
    _code->setInputMethodHints(Qt::ImhDigitsOnly);
    _code_box = _field_box("Zwei-Faktor-Code", _code);
    // This hidden state is also the flag that `_sign_in_flow` reads: a code is sent only once the
    // box has been shown.
    _code_box->hide();
    column->addWidget(_code_box);
    connect(_code, &QLineEdit::returnPressed, this, [this] { _sign_in_flow(false); });

    _error = ui.make_label("", 14, UI::DANGER);
    _error->setWordWrap(true);
    _error->setAlignment(Qt::AlignCenter);
    column->addWidget(_error);

    _sign_in = ui.make_button("Anmelden", UI::ACCENT);
    _register = ui.make_button("Neues Konto anlegen", UI::DEUTERIUM);
    connect(_sign_in, &KitButton::clicked, this, [this] { _sign_in_flow(false); });
    connect(_register, &KitButton::clicked, this, [this] { _sign_in_flow(true); });
    column->addWidget(_sign_in);
    column->addWidget(_register);
    if (AppleServices::apple_login_available()) {
        _apple = ui.make_button("Mit Apple anmelden", UI::TEXT);
        connect(_apple, &KitButton::clicked, this, [this] { _apple_flow(); });
        column->addWidget(_apple);
    }
    if (AppleServices::game_center_available()) {
        _game_center = ui.make_button("Mit Game Center anmelden", UI::TEXT);
        connect(_game_center, &KitButton::clicked, this, [this] { _game_center_flow(); });
        column->addWidget(_game_center);
    }

    column->addSpacing(ui.to_points(16));
    column->addWidget(ui.make_label("Server", 13, UI::TEXT_DIM));
    _chip_row = new QWidget;
    // The chips wrap into further rows on a narrow screen.
    auto* chips = new FlowLayout(_chip_row, 6, 6);
    // A chip's position in `_chips` equals its server's index in `Api::SERVERS`; `_restyle` relies
    // on this to light the matching chip. The index is captured by value because the loop variable
    // is gone by the time of the click.
    for (int i = 0; i < Api::SERVERS.size(); ++i) {
        KitButton* chip = ui.make_button(Api::SERVERS[i].name, UI::ACCENT);
        ui.set_font_size(chip, 13);
        ui.set_min_height(chip, 38);
        connect(chip, &KitButton::clicked, this, [this, i] { _pick_server(i); });
        chips->addWidget(chip);
        _chips.append(chip);
    }
    _own_chip = ui.make_button("Eigene Adresse", UI::TEXT_DIM);
    ui.set_font_size(_own_chip, 13);
    ui.set_min_height(_own_chip, 38);
    connect(_own_chip, &KitButton::clicked, this, &LoginScreen::_pick_own_address);
    chips->addWidget(_own_chip);
    column->addWidget(_chip_row);

    _address = _make_field("https://spiel.example.org:8443");
    // The field starts with the current host, so a flow started without touching it keeps that
    // server.
    _address->setText(Api::instance().host);
    _address_box = _field_box("Eigene Adresse", _address);
    column->addWidget(_address_box);

    _hint = ui.make_label("", 11, UI::TEXT_DIM);
    _hint->setWordWrap(true);
    column->addWidget(_hint);
    return form;
}

// Needs `_user`, `_password` and `_address` to exist. The sizes go into the sheet already
// converted to points, so it must be rebuilt whenever the unit changes.
void LoginScreen::_style_fields() {
    UI& ui = UI::instance();
    const double unit = ui.unit_points();
    StyleBox normal = ui.panel_style(FIELD_BG, UI::HAIRLINE);
    StyleBox focused = ui.panel_style(FIELD_FOCUS_BG, UI::ACCENT);
    const QString sheet = QString("QLineEdit { %1 color: %2; } QLineEdit:focus { %3 }")
                              .arg(normal.to_qss(unit), qss_color(UI::TEXT), focused.to_qss(unit));
    for (QLineEdit* field : {_user, _password, _address}) {
        field->setStyleSheet(sheet);
        // The sheet sets only the colour of typed text; the placeholder takes its colour from the
        // palette.
        QPalette palette = field->palette();
        palette.setColor(QPalette::PlaceholderText, UI::TEXT_DIM);
        field->setPalette(palette);
    }
}

// Derives the server row from the current host: a known host lights its chip, shows its hint and
// hides the address box, while an unknown one (match -1) lights the own-address chip and shows the
// box. In the browser build the choice of server is hidden and the hint names the host in use.
void LoginScreen::_restyle() {
#ifdef Q_OS_WASM
    _chip_row->hide();
    _address_box->hide();
    _hint->setText(QString("Verbunden mit %1").arg(Api::instance().host));
    return;
#endif
    QStringList hosts;
    for (const Api::Server& server : Api::SERVERS) hosts.append(server.host);
    const int match = login_rules::matching_server(hosts, Api::instance().host);
    for (int i = 0; i < _chips.size(); ++i) set_opacity(_chips[i], i == match ? 1.0 : DIMMED);
    set_opacity(_own_chip, match >= 0 ? DIMMED : 1.0);
    _address_box->setVisible(match < 0);
    _hint->setText(match >= 0 ? Api::SERVERS[match].hint : QString());
}

// The host takes effect at once. The address field has to follow it, since each flow starts by
// writing that field back to the host.
void LoginScreen::_pick_server(int index) {
    const QString host = Api::SERVERS[index].host;
    Api::instance().host = host;
    _address->setText(host);
    _restyle();
}

// Changes only the display; the host stays as it was until a flow calls `_apply_address`.
// `_restyle` is not used here because the old host may still match a known server, which would
// hide the box again.
void LoginScreen::_pick_own_address() {
    _address_box->show();
    _address->setFocus();
    set_opacity(_own_chip, 1.0);
    for (KitButton* chip : _chips) set_opacity(chip, DIMMED);
}

// Must run before a flow's request so that it goes to the typed server. The repaired form is
// written back for the player to see; a blank field changes neither the host nor the text.
void LoginScreen::_apply_address() {
    if (auto host = login_rules::typed_host(_address->text())) {
        Api::instance().host = *host;
        _address->setText(*host);
    }
}

void LoginScreen::show_error(const QString& message) { _error->setText(message); }

QString LoginScreen::error_text() const { return _error->text(); }

// A counter instead of a flag, because a platform sign-in can overlap another flow: with two under
// way it goes 2, 1, 0 and the buttons return only at 0. Each call with true therefore needs
// exactly one with false on every path where the screen still exists.
void LoginScreen::_set_busy(bool busy) {
    _busy += busy ? 1 : -1;
    _sign_in->setEnabled(_busy == 0);
    _register->setEnabled(_busy == 0);
}

// Checks the input before touching the host or the busy count, so a rejected press needs no
// cleanup. The code is passed only when signing in, not when creating an account.
QCoro::Task<> LoginScreen::_sign_in_flow(bool create) {
    const QString problem = login_rules::validate(_user->text(), _password->text());
    if (!problem.isEmpty()) {
        show_error(problem);
        co_return;
    }
    // The screen can be deleted while a request is pending. After each await this pointer must be
    // tested before any member is used.
    QPointer<LoginScreen> self(this);
    _apply_address();
    _set_busy(true);
    show_error({});
    const QString user = _user->text().trimmed();
    const QString password = _password->text();
    // The code goes only with the press after the server asked for it.
    const QString code = _code_box->isHidden() ? QString() : _code->text().trimmed();
    Api& api = Api::instance();
    // Two awaits in one conditional expression are miscompiled by GCC 12 (the result is destroyed
    // twice), so each branch awaits on its own.
    RequestResult result;
    if (create)
        result = co_await api.register_account(user, password);
    else
        result = co_await api.login(user, password, code);
    if (!self) co_return;
    _set_busy(false);
    // A 401 that asks for the second factor opens the code box. The result is still a failure, so
    // `_enter_game` then shows the server's message, and the next press sends the code too.
    if (!create && !result.ok && result.status == 401 && result.data["totp_required"].toBool()) {
        _code_box->show();
        _code->setFocus();
    }
    co_await _enter_game(self, result);
}

// Has two awaits, the platform dialog and the server request, with a check of `self` after each.
// The form's rules are not applied, so the user name sent along may be empty.
QCoro::Task<> LoginScreen::_apple_flow() {
    QPointer<LoginScreen> self(this);
    _apply_address();
    _set_busy(true);
    show_error({});
    const QString token = co_await AppleServices::request_apple_token();
    if (!self) co_return;
    // An empty token ends the flow here, so the busy count is released before returning.
    if (token.isEmpty()) {
        _set_busy(false);
        show_error("Apple-Anmeldung abgebrochen");
        co_return;
    }
    const RequestResult result = co_await Api::instance().login_apple(token, _user->text().trimmed());
    if (!self) co_return;
    _set_busy(false);
    co_await _enter_game(self, result);
}

// Follows the same steps as `_apple_flow`, with a proof object in place of the token; an empty
// object counts as cancelled.
QCoro::Task<> LoginScreen::_game_center_flow() {
    QPointer<LoginScreen> self(this);
    _apply_address();
    _set_busy(true);
    show_error({});
    const QJsonObject proof = co_await AppleServices::request_game_center_proof();
    if (!self) co_return;
    if (proof.isEmpty()) {
        _set_busy(false);
        show_error("Game-Center-Anmeldung abgebrochen");
        co_return;
    }
    const RequestResult result = co_await Api::instance().login_gamecenter(proof, _user->text().trimmed());
    if (!self) co_return;
    _set_busy(false);
    co_await _enter_game(self, result);
}

// `result` refers to a local of the calling flow. It stays valid across the await because that
// flow is suspended on this task until it ends.
QCoro::Task<> LoginScreen::_enter_game(QPointer<LoginScreen> self, const RequestResult& result) {
    if (!result.ok) {
        show_error(result.error);
        co_return;
    }
    // A reply that carries no token leaves no session: playing on would fail at the first request.
    if (jtext(as_obj(result.data), "token").isEmpty() || !Api::instance().has_session()) {
        show_error(NO_SESSION);
        co_return;
    }
    co_await Api::instance().load_gamedata();
    // `self` must be tested first, as `_entered` is a member. The buttons are already enabled
    // again while the data loads, so a second flow can get this far; the flag keeps the signal to
    // a single emission.
    if (!self || _entered) co_return;
    _entered = true;
    emit logged_in();
}

// The margins are worked out in canvas units and multiplied back into points. The current slide is
// included in the geometry, so a resize with the keyboard open does not make the form jump.
void LoginScreen::_fit() {
    const UI& ui = UI::instance();
    const double unit = ui.unit_points();
    const layout_units::Insets in = ui.safe_insets();
    const QMarginsF m = login_rules::form_margins(QSizeF(width(), height()) / unit,
                                                  QMarginsF(in.left, in.top, in.right, in.bottom)) *
                        unit;
    _content_layout->setContentsMargins(m.toMargins());
    _content->setGeometry(0, int(std::lround(_offset * unit)), width(), height());
}

void LoginScreen::_keyboard_frame() {
    const DeviceFacts& facts = DeviceFacts::current();
    if (facts.keyboard_height <= 0 && _offset == 0) return;
    const double unit = UI::instance().unit_points();
    double target = 0;
    auto* focused = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    // Only a line edit inside this screen raises the form; otherwise the target stays 0 and the
    // form slides back.
    if (facts.keyboard_height > 0 && focused && isAncestorOf(focused)) {
        const double field_bottom = focused->mapTo(this, QPoint(0, focused->height())).y() / unit;
        target = login_rules::keyboard_target(height() / unit, facts.keyboard_height, unit, field_bottom, _offset);
    }
    _offset = login_rules::keyboard_step(_offset, target);
    // The step never quite arrives, so the last 0.05 is skipped. Reaching exactly 0 is also what
    // lets the early return above take effect again.
    if (std::abs(_offset - target) < 0.05) _offset = target;
    _content->move(0, int(std::lround(_offset * unit)));
}

void LoginScreen::resizeEvent(QResizeEvent*) {
    _scaled = {};
    _fit();
}

// Focus goes to the user name only if none of these fields has it, so showing the screen again
// does not pull the cursor away. The picture is chosen here because the choice depends on the
// window's size.
void LoginScreen::showEvent(QShowEvent*) {
    if (!_user->hasFocus() && !_password->hasFocus() && !_address->hasFocus()) _user->setFocus();
    if (_picture.isEmpty()) {
        const QString path = root_rules::launch_picture(QSizeF(window()->size()), Resources::exists);
        _picture_size = path.isEmpty() ? QSize() : Resources::image_size(path);
        // The path is kept only with a valid size, because `paintEvent` computes the covering size
        // from it.
        if (_picture_size.isValid()) _picture = path;
    }
}

void LoginScreen::paintEvent(QPaintEvent*) {
    if (_picture.isEmpty()) return;
    QPainter p(this);
    // Read again only when the cached crop no longer has the widget's size, not on every repaint.
    if (_scaled.size() != size()) {
        // The picture fills the window and the excess is cut off evenly: 1600 x 800 in a 900 x 900
        // window becomes 1800 x 900, and the crop starts at x = 450.
        const QSize cover = _picture_size.scaled(size(), Qt::KeepAspectRatioByExpanding);
        const QImage big = Resources::read_image(_picture, cover);
        if (big.isNull()) {
            _picture.clear(); // unreadable: not tried again
            return;
        }
        _scaled = big.copy((cover.width() - width()) / 2, (cover.height() - height()) / 2, width(), height());
    }
    p.drawImage(0, 0, _scaled);
    p.fillRect(rect(), SHADE);
}
