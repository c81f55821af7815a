// The stored session: restoring it, storing it after a sign-in, logging out, and the catalogue.
#include "api.h"
#include "credential_store.h"
#include "page_origin.h"
#include "service_test_support.h"
#include "settings_file.h"
#include "test_support.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTest>
#include <QWebSocket>

namespace {
// The reference form of dynamic_cast throws std::bad_cast when the current store has another type,
// so the slots cannot run against a different store unnoticed.
MemoryCredentialStore& store() {
    return dynamic_cast<MemoryCredentialStore&>(CredentialStore::current());
}

// Writes section by section the file that the next restore() reads. QVERIFY returns from this
// helper alone: a failed save marks the slot as failed but does not stop it.
void write_session(const QMap<QString, QMap<QString, QVariant>>& contents) {
    SettingsFile file(Api::SETTINGS_PATH);
    for (auto s = contents.begin(); s != contents.end(); ++s)
        for (auto k = s->begin(); k != s->end(); ++k)
            file.set_value(s.key(), k.key(), k.value());
    QVERIFY(file.save_whole());
}

// Reads the file from disk afresh instead of asking Api. A file that cannot be opened gives an
// empty map, so callers cannot tell it from an empty file.
QMap<QString, QMap<QString, QVariant>> read_session() {
    QFile file(SettingsFile(Api::SETTINGS_PATH).path());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return SettingsFile::parse(QString::fromUtf8(file.readAll()));
}

// Must match the printed warning character for character, because its occurrences are counted in
// the captured stderr.
const QString STORE_WARNING = "Schlüsselbund nicht verfügbar: die Anmeldung gilt nur bis zum Programmende";

// Turns the event loop until restore_session() has finished, for at most 5 s, so callers can check
// its results right away.
void restore() {
    auto done = start_void_task(Api::instance().restore_session());
    QVERIFY(QTest::qWaitFor([&] { return *done; }, 5000));
}

// Answers the sign-in paths with `reply` (ok) and anything else with a failure.
void answer_sign_in_with(QJsonValue reply, int status = 200) {
    // The substitute outlives this call, so reply and status are captured by value. It ignores
    // method, path and body, which lets the catalogue slot use it too, and stays until it is
    // replaced or cleared.
    Api::instance().set_substitute(
        [reply, status](QString, QString, QJsonValue) -> QCoro::Task<RequestResult> {
            // A failure still carries reply as its data, so a refusal can hold a token, as the 401
            // case below does.
            if (status >= 400)
                co_return RequestResult::failure("Benutzername oder Passwort falsch", status, reply);
            co_return RequestResult::success(reply, status);
        });
}
} // namespace

// The slots compare three places that have to agree: Api's fields in memory, the session file and
// the credential store. Host and username belong in the file and the token in the store; a token
// found in the file is a leftover to be moved. State gets there either through restore(), after
// file and store were prepared, or through a sign-in answered by a substitute.
class TestApiSession : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Api::create(); }

    // Brings file, store, page origin and Api back to a known start. The store must stop failing
    // before the token is removed, and the removal is awaited so that no token is left when the
    // slot begins. The catalogue is not reset here.
    void init() {
        QFile::remove(SettingsFile(Api::SETTINGS_PATH).path());
        store().set_failing(false);
        QCoro::waitFor(store().remove(Api::TOKEN_KEY));
        PageOrigin::inject(std::nullopt);
        Api& api = Api::instance();
        api.set_substitute({});
        api.host = Api::DEFAULT_HOST;
        api.token.clear();
        api.username.clear();
    }

    // Qt Test calls this after a failed slot as well. Whatever logout() writes to the session file
    // is removed by the next init().
    void cleanup() {
        Api::instance().logout(); // closes any stream a sign-in opened
    }

    // With no file, restore() does not leave the host as it was: the address set here goes back to
    // the default.
    void nothing_stored_means_no_session() {
        Api::instance().host = "http://elsewhere:1";
        restore();
        QVERIFY(!Api::instance().has_session());
        QCOMPARE(Api::instance().host, Api::DEFAULT_HOST);
        QCOMPARE(Api::instance().username, QString());
    }

    void stored_hosts() {
        const struct {
            std::optional<QString> stored;
            QString expected;
        } cases[] = {
            {std::nullopt, Api::DEFAULT_HOST},
            {QString(""), Api::DEFAULT_HOST},
            {QString("http://127.0.0.1:8080"), Api::DEFAULT_HOST},
            {QString("http://localhost:8080"), Api::DEFAULT_HOST},
            {QString("http://127.0.0.1:8081"), "http://127.0.0.1:8081"},
            {QString("http://localhost:9000"), "http://localhost:9000"},
            {QString("https://play.example.org:8443"), "https://play.example.org:8443"},
        };
        for (const auto& c : cases) {
            QMap<QString, QMap<QString, QVariant>> contents{{"session", {{"username", "nova"}}}};
            // Without a value the whole server section is left out, which is a different case from
            // an empty host stored in it.
            if (c.stored) contents["server"]["host"] = *c.stored;
            write_session(contents);
            restore();
            QCOMPARE(Api::instance().host, c.expected);
            QCOMPARE(Api::instance().username, QString("nova"));
        }
    }

    // Three restores differ in where the token lies: in the store, in the file, and in both with
    // different values.
    void token_comes_from_the_store_and_an_old_file_token_moves_there() {
        write_session({{"server", {{"host", "http://127.0.0.1:9001"}}}, {"session", {{"username", "nova"}}}});
        QCoro::waitFor(store().write(Api::TOKEN_KEY, "kept"));
        restore();
        QCOMPARE(Api::instance().token, QString("kept"));

        // An earlier version left its token in the file and the store is empty.
        QCoro::waitFor(store().remove(Api::TOKEN_KEY));
        write_session({{"server", {{"host", "http://127.0.0.1:9001"}}},
                       {"session", {{"username", "nova"}, {"token", "from-file"}}}});
        restore();
        QCOMPARE(Api::instance().token, QString("from-file"));
        QCOMPARE(store().contents().value(Api::TOKEN_KEY), QString("from-file"));
        const auto file = read_session();
        // keys() gives the complete sorted list, so these checks catch a token left behind as well
        // as a host or username lost in the move.
        QCOMPARE(file.keys(), (QList<QString>{"server", "session"}));
        QCOMPARE(file["server"].keys(), QList<QString>{"host"});
        QCOMPARE(file["session"].keys(), QList<QString>{"username"});
        QCOMPARE(file["server"]["host"].toString(), QString("http://127.0.0.1:9001"));

        // The store wins over a token still in the file.
        QCoro::waitFor(store().write(Api::TOKEN_KEY, "newer"));
        write_session({{"session", {{"username", "nova"}, {"token", "from-file"}}}});
        restore();
        QCOMPARE(Api::instance().token, QString("newer"));
    }

    // The store holds "kept" but fails, so restore() must end without a session, first with no
    // file and then with a username on file. A username alone makes no session.
    void a_failing_store_holds_no_token() {
        QCoro::waitFor(store().write(Api::TOKEN_KEY, "kept"));
        store().set_failing(true);
        restore();
        QVERIFY(!Api::instance().has_session());
        write_session({{"session", {{"username", "nova"}}}});
        restore();
        QVERIFY(!Api::instance().has_session());
    }

    // While the store fails, the file has the one lasting copy of the token, so it may leave the
    // file only after the store has taken it. One StderrCapture spans all steps, so the warning is
    // counted over two restores, a sign-in and the final move.
    void a_store_that_cannot_write_leaves_the_old_file_token_in_place() {
        // The first failure of this run: the warning below is its only one.
        StderrCapture errors;
        const QMap<QString, QMap<QString, QVariant>> old_file{
            {"server", {{"host", "http://127.0.0.1:9001"}}},
            {"session", {{"username", "nova"}, {"token", "from-file"}}}};
        write_session(old_file);
        store().set_failing(true);
        restore();
        QCOMPARE(Api::instance().token, QString("from-file")); // the session lasts this run
        QCOMPARE(read_session(), old_file);                    // and the next start still has it
        restore();
        QCOMPARE(Api::instance().token, QString("from-file"));
        QCOMPARE(read_session(), old_file);

        // A sign-in whose token the store cannot keep: signed in for this run, said only once.
        answer_sign_in_with(QJsonObject{{"token", "t-1"}, {"user", QJsonObject{{"username", "Nova"}}}});
        QVERIFY(await_result(Api::instance().login("nova", "geheim123")).ok);
        QCOMPARE(Api::instance().token, QString("t-1"));
        // The sign-in rewrites the file without a token although the store could not keep the new
        // one: t-1 lives in memory only and the old file token is gone.
        QVERIFY(!read_session()["session"].contains("token"));
        QCOMPARE(errors.text().count(STORE_WARNING), 1);

        // Once the store works, the token moves and only then leaves the file.
        Api::instance().set_substitute({});
        // The sign-in above took the token out of the file, so the old contents are put back to
        // have something to move.
        write_session(old_file);
        store().set_failing(false);
        restore();
        QCOMPARE(store().contents().value(Api::TOKEN_KEY), QString("from-file"));
        QCOMPARE(read_session()["session"].keys(), QList<QString>{"username"});
        QCOMPARE(errors.text().count(STORE_WARNING), 1);
    }

    void a_web_build_talks_to_its_page_origin_with_the_stored_token() {
        PageOrigin::inject("https://web.example.org:8443");
        write_session({{"server", {{"host", "http://127.0.0.1:9001"}}}, {"session", {{"username", "nova"}}}});
        QCoro::waitFor(store().write(Api::TOKEN_KEY, "kept"));
        restore();
        QCOMPARE(Api::instance().host, QString("https://web.example.org:8443"));
        QCOMPARE(Api::instance().token, QString("kept"));
        QCOMPARE(Api::instance().username, QString("nova"));
    }

    // Four sign-ins run on one Api, each starting from what the one before left. That is why t-2
    // is still expected after the third and the fourth.
    void a_sign_in_stores_the_session_and_opens_the_stream() {
        Api& api = Api::instance();
        api.host = "http://127.0.0.1:9002";
        answer_sign_in_with(QJsonObject{{"token", "t-1"}, {"user", QJsonObject{{"username", "Nova"}}}});
        const RequestResult r = await_result(api.login("nova", "geheim123"));
        QVERIFY(r.ok);
        QCOMPARE(api.token, QString("t-1"));
        // The name is taken from the reply, not from the argument: "nova" was passed in and "Nova"
        // is kept.
        QCOMPARE(api.username, QString("Nova"));
        QCOMPARE(store().contents().value(Api::TOKEN_KEY), QString("t-1"));
        auto file = read_session();
        QCOMPARE(file["server"]["host"].toString(), QString("http://127.0.0.1:9002"));
        QCOMPARE(file["session"].keys(), QList<QString>{"username"});
        QCOMPARE(file["session"]["username"].toString(), QString("Nova"));
        // Checks that a socket object exists, not that it has connected.
        QVERIFY(api.socket());

        // A reply without `user` keeps the name.
        answer_sign_in_with(QJsonObject{{"token", "t-2"}});
        QVERIFY(await_result(api.register_account("other", "geheim123")).ok);
        QCOMPARE(api.token, QString("t-2"));
        // The account was registered as "other", but without a user in the reply the earlier name
        // stays and the argument is not used instead.
        QCOMPARE(api.username, QString("Nova"));

        // A reply that is no object stores nothing, yet counts as a success.
        answer_sign_in_with(QJsonArray{"t-3"});
        QVERIFY(await_result(api.login_apple("identity")).ok);
        QCOMPARE(api.token, QString("t-2"));

        // A refused sign-in stores nothing.
        answer_sign_in_with(QJsonObject{{"token", "t-4"}}, 401);
        // The refusal's data does contain t-4, so this shows that a token is taken from successful
        // replies only.
        const RequestResult refused = await_result(api.login("nova", "falsch"));
        QVERIFY(!refused.ok);
        QCOMPARE(api.token, QString("t-2"));
    }

    // login() reports the outcome of the request, so it is ok even though no token came. A caller
    // that needs a session has to ask has_session() as well.
    void a_reply_without_token_leaves_no_session() {
        Api& api = Api::instance();
        answer_sign_in_with(QJsonObject{{"user", QJsonObject{{"username", "Nova"}}}});
        QVERIFY(await_result(api.login("nova", "geheim123")).ok);
        QVERIFY(!api.has_session());
        QVERIFY(!api.socket());
        QVERIFY(!store().contents().contains(Api::TOKEN_KEY));
    }

    // Logging out empties token and username but keeps the host in the file, so the server address
    // survives for the next start.
    void logout_ends_the_session() {
        Api& api = Api::instance();
        api.host = "http://127.0.0.1:9003";
        answer_sign_in_with(QJsonObject{{"token", "t-1"}, {"user", QJsonObject{{"username", "Nova"}}}});
        QVERIFY(await_result(api.login("nova", "geheim123")).ok);
        // Created after the sign-in so that it counts the signals of this one logout(); the call
        // in cleanup() comes after the check.
        QSignalSpy logged_out(&api, &Api::logged_out);
        api.logout();
        QCOMPARE(logged_out.count(), 1);
        QVERIFY(!api.has_session());
        QCOMPARE(api.username, QString());
        QVERIFY(!api.socket());
        // The store's removal may finish after logout() has returned, so this one is polled.
        // Token, username and socket must be gone at once.
        QTRY_VERIFY(!store().contents().contains(Api::TOKEN_KEY));
        const auto file = read_session();
        QCOMPARE(file["server"]["host"].toString(), QString("http://127.0.0.1:9003"));
        // A missing key also reads as an empty string, so both an empty username and none at all
        // pass.
        QCOMPARE(file["session"]["username"].toString(), QString());
        QVERIFY(!file["session"].contains("token"));
    }

    // An array with status 200 is a successful request but no catalogue: load_gamedata() gives
    // false and the old one stays. An object gives true and replaces it whole.
    void the_catalogue_is_replaced_only_by_an_object() {
        Api& api = Api::instance();
        api.gamedata = QJsonObject{{"buildings", QJsonArray{}}};
        answer_sign_in_with(QJsonArray{1, 2});
        auto listed = start_task(api.load_gamedata());
        QTRY_VERIFY(listed->has_value());
        // The first star reaches the optional, the second the bool inside it. has_value() only
        // says that the task has ended, not what it returned.
        QCOMPARE(**listed, false);
        QCOMPARE(api.gamedata, (QJsonObject{{"buildings", QJsonArray{}}}));

        const QJsonObject catalogue{{"buildings", QJsonArray{QJsonObject{{"key", "metal_mine"}}}}};
        answer_sign_in_with(catalogue);
        auto loaded = start_task(api.load_gamedata());
        QTRY_VERIFY(loaded->has_value());
        QCOMPARE(**loaded, true);
        QCOMPARE(api.gamedata, catalogue);
    }
};

ORBANEL_TEST_MAIN(TestApiSession)
#include "test_api_session.moc"
