// The account sheets end to end against the local game server, as a player goes through them.
// Two-factor sign-in: register, open the menu and the account sheet, set up two-factor sign-in
// (the link arrives on the clipboard), confirm it with a code computed from the secret, log out; a
// login without the code brings up the code field, a login with the code enters the game. Power:
// a mine throttled on the production sheet yields what the server says, and the sheet shows it.
// Pictures of the sheets in both orientations.
#include "account_sheet.h"
#include "api.h"
#include "bottom_sheet.h"
#include "credentials.h"
#include "frame_loop.h"
#include "game_screen.h"
#include "game_state.h"
#include "kit_button.h"
#include "kit_label.h"
#include "kit_openers.h"
#include "login_screen.h"
#include "pace.h"
#include "production_sheet.h"
#include "root_screen.h"
#include "shell_test_support.h"
#include "test_support.h"
#include "ui.h"

#include <QClipboard>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QUrlQuery>

namespace {
KitButton* button_with(QWidget* root, const QString& text) {
    if (!root) return nullptr;
    for (KitButton* b : root->findChildren<KitButton*>())
        if (b->text() == text) return b;
    return nullptr;
}
QWidget* sheet_of(GameScreen* game) {
    auto* sheet = qobject_cast<BottomSheet*>(game->account_sheet());
    return sheet ? sheet->content() : nullptr;
}
QString current_code(const QString& secret) {
    return totp_code(secret, QDateTime::currentSecsSinceEpoch());
}
} // namespace

class TestAccountSheetsEndToEnd : public QObject {
    Q_OBJECT
    std::unique_ptr<ServerProcess> server;
    QString host;

private slots:
    void initTestCase() {
        server = std::make_unique<ServerProcess>(ORBANEL_SERVER, QStringList{"--time-scale=60"});
        host = server->host();
        QVERIFY(!host.isEmpty());

        start_live_services();
        Pace::create();
    }
    void cleanupTestCase() {
        server.reset();
    }

    void set_up_log_out_and_sign_in_with_a_code() {
        Api::instance().host = host;
        QWidget* window = make_window({390, 844});
        RootScreen* root = start_root(window);
        QStringList notices;
        connect(&GameState::instance(), &GameState::notice, this,
                [&notices](QString text) { notices.append(text); });

        QVERIFY(
            QTest::qWaitFor([root] { return qobject_cast<LoginScreen*>(root->current_screen()); }, 15000));
        auto* login = qobject_cast<LoginScreen*>(root->current_screen());
        const QString user = "zwei" + QString::number(QCoreApplication::applicationPid());
        login->user_field()->setText(user);
        login->password_field()->setText("geheim123");
        login->address_field()->setText(host);
        login->register_button()->click();
        QVERIFY(QTest::qWaitFor([root] { return qobject_cast<GameScreen*>(root->current_screen()); }, 15000));
        auto* game = qobject_cast<GameScreen*>(root->current_screen());
        QVERIFY(QTest::qWaitFor([game] { return game->started(); }, 15000));

        // Menu, then the account sheet (it opens once the vacation state is in).
        kit_openers().menu_sheet(game);
        KitButton* account = button_with(sheet_of(game), "Konto & Einstellungen");
        QVERIFY(account);
        account->click();
        QVERIFY(QTest::qWaitFor([game] { return qobject_cast<AccountSheet*>(sheet_of(game)); }, 5000));
        auto* sheet = qobject_cast<AccountSheet*>(sheet_of(game));
        button_with(sheet, "2FA einrichten")->click();
        QVERIFY(QTest::qWaitFor([] { return QGuiApplication::clipboard()->text().startsWith("otpauth://"); },
                                5000));
        const QString secret = QUrlQuery(QUrl(QGuiApplication::clipboard()->text())).queryItemValue("secret");
        QVERIFY(!secret.isEmpty());
        sheet->code_field()->setText(current_code(secret));
        button_with(sheet, "Aktivieren")->click();
        QVERIFY(QTest::qWaitFor(
            [&notices] {
                return notices.contains("2FA aktiv — beim Anmelden wird künftig der Code verlangt");
            },
            5000));
        button_with(sheet, "Abmelden")->click();
        QVERIFY(QTest::qWaitFor([root] { return qobject_cast<LoginScreen*>(root->current_screen()); }, 5000));

        // Without the code: the field appears and the screen stays.
        login = qobject_cast<LoginScreen*>(root->current_screen());
        QVERIFY(login->code_box()->isHidden());
        login->user_field()->setText(user);
        login->password_field()->setText("geheim123");
        login->address_field()->setText(host);
        login->sign_in_button()->click();
        QVERIFY(QTest::qWaitFor([login] { return !login->code_box()->isHidden(); }, 5000));
        QCOMPARE(login->error_text(), QString("Zwei-Faktor-Code erforderlich"));
        QCOMPARE(save_shot(window, "login_two_factor_390x844.png"), pixel_size(window));
        QVERIFY(!Api::instance().has_session());

        // A wrong code shows the server's refusal; the computed one enters the game.
        QString wrong = current_code(secret);
        wrong[0] = QChar('0' + (wrong[0].digitValue() + 5) % 10);
        login->code_field()->setText(wrong);
        login->sign_in_button()->click();
        QVERIFY(QTest::qWaitFor([login] { return login->error_text() == "Zwei-Faktor-Code falsch"; }, 5000));
        login->code_field()->setText(current_code(secret));
        login->sign_in_button()->click();
        QVERIFY(QTest::qWaitFor([root] { return qobject_cast<GameScreen*>(root->current_screen()); }, 15000));
        QVERIFY(Api::instance().has_session());
        QCOMPARE(Api::instance().username, user);
        delete window;
    }

    // The three sheets as a new player sees them, in portrait and landscape, saved as pictures.
    void sheets_in_both_orientations() {
        Api::instance().logout();
        QWidget* window = make_window({390, 844});
        GameScreen* game = register_and_enter(start_root(window), host,
                                              "bild" + QString::number(QCoreApplication::applicationPid()));
        QVERIFY(game);
        QVERIFY(GameState::instance().planets.size() == 2);

        const QList<QPair<QString, std::function<void()>>> sheets{
            {"production", [game] { kit_openers().production_sheet(game); }},
            {"menu", [game] { kit_openers().menu_sheet(game); }},
            {"planets", [game] { kit_openers().planet_switcher(game); }},
            {"account", [game] { kit_openers().account_settings(game); }},
            {"sound", [game] { kit_openers().sound_details(game); }},
        };
        // Throttling the metal mine: the sheet shows the server's new yield.
        // On the colony, whose mines are built.
        const int colony = GameState::instance().planets.at(1)["id"].toInt();
        GameState::instance().switch_planet(colony);
        QVERIFY(QTest::qWaitFor(
            [colony] {
                const QJsonObject& p = GameState::instance().planet;
                return p.value("id").toInt() == colony && p.contains("power_factors");
            },
            5000));
        kit_openers().production_sheet(game);
        auto* production = qobject_cast<ProductionSheet*>(sheet_of(game));
        QVERIFY(production);
        const double full = GameState::instance().planet.value("production")["metal_per_hour"].toDouble();
        QVERIFY(production->slider("metal_mine"));
        production->slider("metal_mine")->setValue(50);
        QVERIFY(QTest::qWaitFor(
            [] { return GameState::instance().planet.value("power_factors")["metal_mine"].toInt() == 50; },
            5000));
        const double throttled =
            GameState::instance().planet.value("production")["metal_per_hour"].toDouble();
        QVERIFY(throttled < full);
        QVERIFY(production->detail("metal")->text().startsWith("+" + UI::fmt_number(throttled) + "/Stunde"));
        QCOMPARE(production->setting("metal_mine")->text(), QString("50 %"));
        delete game->account_sheet();

        for (const QSize size : {QSize(390, 844), QSize(1280, 800)}) {
            window->resize(size);
            QTest::qWait(200);
            for (const auto& [name, open] : sheets) {
                open();
                QVERIFY(QTest::qWaitFor([game] { return sheet_of(game) != nullptr; }, 5000));
                QTest::qWait(700); // the sheet's rise
                QCOMPARE(save_shot(window, QString("sheet_%1_%2x%3.png").arg(name).arg(size.width()).arg(size.height())),
                         pixel_size(window));
                delete game->account_sheet();
                QTest::qWait(50);
            }
        }
        delete window;
    }
};

ORBANEL_VIEWS_TEST_MAIN(TestAccountSheetsEndToEnd)
#include "test_account_sheets_e2e.moc"
