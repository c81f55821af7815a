// The login screen against a canned server: validation, the typed address, refusals, replies
// without a session, concurrent flows, replies after the screen is gone, platform sign-in, server
// chips and the keyboard slide.
#include "api.h"
#include "apple_services_test.h"
#include "device_facts.h"
#include "frame_loop.h"
#include "kit_button.h"
#include "kit_label.h"
#include "login_screen.h"
#include "shell_test_support.h"
#include "test_support.h"
#include "ui.h"

#include <QGraphicsOpacityEffect>
#include <QJsonObject>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace {
// A reply that counts as a session: it carries a token, "tok-nova" for "nova", and the user's
// name. Without the token the screen refuses to enter.
RequestResult session_reply(const QString& user) {
    return RequestResult::success(QJsonObject{{"token", "tok-" + user}, {"user", QJsonObject{{"username", user}}}});
}

// A widget without an effect, or with a disabled one, counts as fully opaque, so a test need not
// know how the screen removes the dimming.
double opacity(QWidget* w) {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect());
    return effect && effect->isEnabled() ? effect->opacity() : 1.0;
}
} // namespace

// Each test puts its own CannedServer on the stack and drives the screen through its fields and
// buttons. Host, token and sign-in plugins are global, so init() and cleanup() reset them around
// each test.
class TestLoginScreen : public QObject {
    Q_OBJECT
    QWidget* window = nullptr;
    // A plain pointer, so whoever deletes the screen must either set this to null or assign a new
    // one; cleanup() deletes it again.
    LoginScreen* screen = nullptr;

    void step_until(const std::function<bool()>& done, int frames = 600) {
        QVERIFY(FrameLoop::instance().step_until(done, frames));
    }
    // Tests call this again after changing the host or the plugins, because the chips and platform
    // buttons are chosen while the screen is built.
    void make_screen() {
        delete screen;
        screen = new LoginScreen(window);
        window->layout()->addWidget(screen);
        screen->show();
        FrameLoop::instance().step(2);
    }
    // Sets all three fields, so leaving out the address empties that field and the sign-in keeps
    // the current host.
    void fill(const QString& user, const QString& password, const QString& address = {}) {
        screen->user_field()->setText(user);
        screen->password_field()->setText(password);
        screen->address_field()->setText(address);
    }

private slots:
    void initTestCase() {
        UI::create();
        Api::create();
        window = make_window({390, 844});
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    void init() {
        Api::instance().token.clear();
        Api::instance().host = "http://127.0.0.1:1";
        make_screen();
    }
    // The plugins hold pointers to fakes that lived on the stack of the finished test, so they are
    // dropped before any more frames run. The screen that could use them goes first.
    void cleanup() {
        delete screen;
        screen = nullptr;
        AppleServices::set_plugins(nullptr);
        FrameLoop::instance().step(2);
    }
    void cleanupTestCase() { delete window; }

    // Each input is one character short: "ab" has 2 of 3 and "12345" has 5 of 6. Sign-in and
    // registration each meet one of the rules, and the server must not have seen a call after five
    // more frames.
    void validation_stops_before_sending() {
        CannedServer server;
        QSignalSpy entered(screen, &LoginScreen::logged_in);
        fill("ab", "geheim123");
        screen->sign_in_button()->click();
        QCOMPARE(screen->error_text(), QString("Der Benutzername braucht mindestens 3 Zeichen"));
        fill("nova", "12345");
        screen->register_button()->click();
        QCOMPARE(screen->error_text(), QString("Das Passwort braucht mindestens 6 Zeichen"));
        FrameLoop::instance().step(5);
        QVERIFY(server.calls.isEmpty());
        QCOMPARE(entered.count(), 0);
    }

    // Name and address are trimmed, while the password keeps its outer spaces because they may
    // belong to it. The address also gains its scheme and loses the final slash, and the field
    // shows the result.
    void sign_in_sends_trimmed_name_to_the_typed_address() {
        CannedServer server;
        server.on("POST /api/login", session_reply("nova"));
        server.on("GET /api/gamedata", RequestResult::success(QJsonObject{{"buildings", QJsonArray{}}}));
        // A reply that takes a few frames leaves time to see the button disabled.
        server.delay = 0.1;
        QSignalSpy entered(screen, &LoginScreen::logged_in);
        fill("  nova ", " pass word ", " spiel.local:9000/ ");
        screen->sign_in_button()->click();
        QVERIFY(!screen->sign_in_button()->isEnabled()); // busy
        step_until([&] { return entered.count() > 0; });
        QCOMPARE(server.calls.first().path, QString("/api/login"));
        QCOMPARE(server.calls.first().host, QString("http://spiel.local:9000"));
        QCOMPARE(server.calls.first().body.toObject().value("username").toString(), QString("nova"));
        QCOMPARE(server.calls.first().body.toObject().value("password").toString(), QString(" pass word "));
        QCOMPARE(screen->address_field()->text(), QString("http://spiel.local:9000"));
        QCOMPARE(server.count("GET /api/gamedata"), 1); // the catalogue is loaded before entering
        QVERIFY(screen->sign_in_button()->isEnabled());
        // Ten further frames would bring a second logged_in to light.
        FrameLoop::instance().step(10);
        QCOMPARE(entered.count(), 1);
    }

    // Three spaces count as no address, so the request goes to the host set beforehand. No
    // catalogue reply is set up, and the screen must enter all the same.
    void empty_address_keeps_the_host_and_a_failed_catalogue_still_enters() {
        CannedServer server;
        server.on("POST /api/register", session_reply("nova"));
        QSignalSpy entered(screen, &LoginScreen::logged_in);
        Api::instance().host = "http://127.0.0.1:7001";
        fill("nova", "geheim123", "   ");
        screen->register_button()->click();
        step_until([&] { return entered.count() > 0; });
        QCOMPARE(server.calls.first().path, QString("/api/register"));
        QCOMPARE(server.calls.first().host, QString("http://127.0.0.1:7001"));
    }

    // The server's own message is shown unchanged and both buttons work again, so the user can
    // retry at once.
    void refusal_and_reply_without_session_show_in_the_label() {
        CannedServer server;
        server.on("POST /api/login", RequestResult::failure("Falsches Passwort", 401));
        server.delay = 0.1;
        QSignalSpy entered(screen, &LoginScreen::logged_in);
        fill("nova", "geheim123");
        screen->sign_in_button()->click();
        step_until([&] { return !screen->error_text().isEmpty(); });
        QCOMPARE(screen->error_text(), QString("Falsches Passwort"));
        QVERIFY(screen->sign_in_button()->isEnabled());
        QVERIFY(screen->register_button()->isEnabled());

        // The server says yes but hands out no token: no session, so no way into the game.
        server.on("POST /api/login", RequestResult::success(QJsonObject{{"user", QJsonObject{{"username", "nova"}}}}));
        screen->sign_in_button()->click();
        // The old message has to go with the click. Otherwise the wait below would end immediately
        // on the first refusal's text.
        QCOMPARE(screen->error_text(), QString()); // cleared at the start
        step_until([&] { return !screen->error_text().isEmpty(); });
        QCOMPARE(screen->error_text(), LoginScreen::NO_SESSION);
        FrameLoop::instance().step(10);
        QCOMPARE(entered.count(), 0);
        // Without a session the flow stops before it asks for the catalogue.
        QCOMPARE(server.count("GET /api/gamedata"), 0);
    }

    // Starts a password sign-in and, while it waits for its reply, an Apple sign-in. Both run to
    // the end and load the catalogue, which makes two requests, but logged_in may be emitted only
    // once.
    void concurrent_flows_enter_once() {
        CannedServer server;
        server.on("POST /api/login", session_reply("nova"));
        server.on("POST /api/login/apple", session_reply("apfel"));
        server.delay = 0.5;
        auto plugins = std::make_unique<TestSignInPlugins>();
        FakeSignInPlugin apple;
        apple.reply("authorize", QVariantMap{{"identity_token", "idt"}});
        plugins->add("SignInWithApple", &apple);
        AppleServices::set_plugins(std::move(plugins));
        make_screen();
        QSignalSpy entered(screen, &LoginScreen::logged_in);
        fill("nova", "geheim123");
        screen->sign_in_button()->click();
        QVERIFY(screen->apple_button()->isEnabled()); // platform buttons stay usable while busy
        screen->apple_button()->click();
        step_until([&] { return server.count("POST /api/login/apple") == 1; });
        QCOMPARE(server.calls.last().body.toObject().value("identity_token").toString(), QString("idt"));
        // The name typed in the form travels with the platform sign-in.
        QCOMPARE(server.calls.last().body.toObject().value("username").toString(), QString("nova"));
        // The first flow to finish enters; the second finds the door already used.
        step_until([&] { return server.count("GET /api/gamedata") == 2; });
        // One second is twice the reply delay, so both catalogue replies have arrived before the
        // count is read.
        FrameLoop::instance().step(60);
        QCOMPARE(entered.count(), 1);
        QVERIFY(screen->sign_in_button()->isEnabled()); // busy ends when the last flow ends
    }

    // The screen is deleted after 5 frames, while the reply is due after about 30; the 60 frames
    // that follow carry the test past it. The flow must end there, without a signal and without
    // asking for the catalogue.
    void reply_after_the_screen_is_gone_touches_nothing() {
        CannedServer server;
        server.on("POST /api/login", session_reply("nova"));
        server.delay = 0.5;
        fill("nova", "geheim123");
        QSignalSpy entered(screen, &LoginScreen::logged_in);
        screen->sign_in_button()->click();
        FrameLoop::instance().step(5);
        delete screen;
        screen = nullptr;
        FrameLoop::instance().step(60); // the reply arrives; ASan reports any use of the freed screen
        QCOMPARE(entered.count(), 0);
        QCOMPARE(server.count("GET /api/gamedata"), 0);
    }

    // The buttons exist only if a matching plugin is registered when the screen is built. The
    // Apple plugin is called "AppleSignIn" here and "SignInWithApple" in the test of concurrent
    // flows, and both names must produce the button.
    void platform_buttons_follow_the_plugins_and_time_out() {
        QVERIFY(!screen->apple_button());
        QVERIFY(!screen->game_center_button());

        auto plugins = std::make_unique<TestSignInPlugins>();
        // No reply is set up for silent, so its sign-in can end only by the time limit.
        FakeSignInPlugin silent, gc;
        plugins->add("AppleSignIn", &silent);
        plugins->add("GameCenter", &gc);
        gc.reply("authenticate", QVariantMap{{"result", "cancelled"}});
        AppleServices::set_plugins(std::move(plugins));
        make_screen();
        QVERIFY(screen->apple_button());
        QVERIFY(screen->game_center_button());
        screen->game_center_button()->click();
        step_until([&] { return !screen->error_text().isEmpty(); });
        QCOMPARE(screen->error_text(), QString("Game-Center-Anmeldung abgebrochen"));

        screen->apple_button()->click();
        QVERIFY(!screen->sign_in_button()->isEnabled());
        // 19 seconds pass without a message, and the wait that follows allows 120 frames, or 2
        // seconds more. The limit therefore has to lie between 19 and 21 seconds, and running into
        // it reads like a cancelled sign-in.
        FrameLoop::instance().step(60 * 19);
        QCOMPARE(screen->error_text(), QString()); // still waiting
        step_until([&] { return !screen->error_text().isEmpty(); }, 120);
        QCOMPARE(screen->error_text(), QString("Apple-Anmeldung abgebrochen"));
        QVERIFY(screen->sign_in_button()->isEnabled());
    }

    // The current host decides the first look. A listed server lights its chip and hides the
    // address box, while an unlisted one opens the box and leaves the hint empty. Unselected chips
    // are dimmed to 0.45.
    void server_chips_and_own_address() {
        Api::instance().host = Api::SERVERS.first().host;
        make_screen();
        QCOMPARE(screen->server_chips().size(), Api::SERVERS.size());
        QVERIFY(screen->address_box()->isHidden());
        QCOMPARE(screen->hint_label()->text(), QString("Öffentlicher Spielserver"));
        QCOMPARE(opacity(screen->server_chips().first()), 1.0);
        QCOMPARE(opacity(screen->own_address_chip()), 0.45);
        screen->own_address_chip()->click();
        QVERIFY(!screen->address_box()->isHidden());
        QCOMPARE(opacity(screen->server_chips().first()), 0.45);
        QCOMPARE(opacity(screen->own_address_chip()), 1.0);

        Api::instance().host = "http://127.0.0.1:7001";
        make_screen();
        QVERIFY(!screen->address_box()->isHidden());
        QCOMPARE(screen->hint_label()->text(), QString());
        // Choosing a chip changes the global host, the address field and the box within the click,
        // without waiting for a frame.
        screen->server_chips().first()->click();
        QCOMPARE(Api::instance().host, Api::SERVERS.first().host);
        QCOMPARE(screen->address_field()->text(), Api::SERVERS.first().host);
        QVERIFY(screen->address_box()->isHidden());
    }

    void slides_above_the_keyboard() {
        DeviceFacts facts = DeviceFacts::current();
        facts.keyboard_height = 500;
        DeviceFacts::inject(facts);
        screen->password_field()->setFocus();
        FrameLoop::instance().step(90);
        const double unit = UI::instance().unit_points();
        // Mapped into the screen's coordinates, so the slide is part of the measured position.
        const int field_bottom = screen->password_field()->mapTo(screen, QPoint(0, screen->password_field()->height())).y();
        const double keyboard_top = screen->height() - 500;
        // The field's lower edge should rest 12 units above the keyboard. On a screen 844 high the
        // keyboard begins at 344, so with a unit of 1 the edge belongs at 332, give or take 2 for
        // rounding.
        QVERIFY2(std::abs(keyboard_top - field_bottom - 12 * unit) < 2,
                 qPrintable(QString("%1 %2").arg(field_bottom).arg(keyboard_top)));
        // Putting the height back to 0 checks the way down and also keeps the injected keyboard
        // out of later tests.
        facts.keyboard_height = 0;
        DeviceFacts::inject(facts);
        FrameLoop::instance().step(90);
        QCOMPARE(screen->keyboard_offset(), 0.0);
    }
};

ORBANEL_VIEWS_TEST_MAIN(TestLoginScreen)
#include "test_login_screen.moc"
