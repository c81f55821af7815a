// Platform sign-in through named plug-ins: availability, the token and proof flows, the time-out.
#include "apple_services_test.h"
#include "frame_loop.h"
#include "test_support.h"

#include <optional>

namespace {
// `out` is written when the task ends, so it must outlive the coroutine.
template <typename T> QCoro::Task<> store(QCoro::Task<T> task, std::optional<T>* out) {
    *out = co_await std::move(task);
}

// An empty optional means the task did not finish within `max_frames`; a task that finished
// without a token gives an optional holding an empty string. `frames` receives the number of
// frames that passed after the task was started.
template <typename T> std::optional<T> run_until_done(QCoro::Task<T> task, int max_frames, int* frames = nullptr) {
    std::optional<T> out;
    store(std::move(task), &out);
    const qint64 start = FrameLoop::instance().frame_number();
    FrameLoop::instance().step_until([&out] { return out.has_value(); }, max_frames);
    if (frames) *frames = int(FrameLoop::instance().frame_number() - start);
    return out;
}
} // namespace

class TestAppleServices : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { AppleServices::set_plugins(nullptr); }

    void desktop_has_no_plugins() {
        QVERIFY(!AppleServices::apple_login_available());
        QVERIFY(!AppleServices::game_center_available());
        // The fallback "x" tells the two empty cases apart: a request that never finished would
        // give "x" and fail, while one that ends without a token gives the expected empty string.
        QCOMPARE(run_until_done(AppleServices::request_apple_token(), 5).value_or("x"), QString());
        QVERIFY(run_until_done(AppleServices::request_game_center_proof(), 5)->isEmpty());
    }

    void apple_token_from_the_first_known_field() {
        auto backend = std::make_unique<TestSignInPlugins>();
        FakeSignInPlugin legacy, preferred;
        legacy.reply("authorize", QVariantMap{{"token", "legacy"}});
        preferred.reply("authorize", QVariantMap{{"identityToken", "abc"}, {"token", "zweit"}});
        backend->add("AppleSignIn", &legacy);
        // Taken before the move below hands over ownership, so that a second plug-in can be added
        // to the backend while it is in use.
        auto* plugins = backend.get();
        AppleServices::set_plugins(std::move(backend));
        QVERIFY(AppleServices::apple_login_available());
        QVERIFY(!AppleServices::game_center_available());
        QCOMPARE(*run_until_done(AppleServices::request_apple_token(), 5), QString("legacy"));

        plugins->add("SignInWithApple", &preferred); // preferred over the other name
        // The plug-in added later is found without setting the backend again. Its reply carries
        // both fields, and `identityToken` wins over `token`: "abc", not "zweit".
        QCOMPARE(*run_until_done(AppleServices::request_apple_token(), 5), QString("abc"));
        QCOMPARE(preferred.calls(), QStringList{"authorize"});
    }

    void silent_plugin_times_out_after_twenty_seconds() {
        auto backend = std::make_unique<TestSignInPlugins>();
        FakeSignInPlugin silent;
        backend->add("SignInWithApple", &silent);
        AppleServices::set_plugins(std::move(backend));
        int frames = 0;
        // The limit of 2000 frames lies well above the expected 1200, so the request's own
        // time-out ends the run.
        const auto token = run_until_done(AppleServices::request_apple_token(), 2000, &frames);
        QVERIFY(token.has_value());
        QCOMPARE(*token, QString());
        // Twenty seconds at 60 frames a second are 1200 frames; the range leaves room for a frame
        // or two at either end.
        QVERIFY2(frames >= 1199 && frames <= 1202, qPrintable(QString::number(frames)));
    }

    // The proof is put together from two calls in a fixed order: the player's id comes from the
    // authentication, the key address, signature, salt and timestamp from the signature request.
    void game_center_proof() {
        auto backend = std::make_unique<TestSignInPlugins>();
        FakeSignInPlugin gc;
        gc.reply("authenticate", QVariantMap{{"result", "ok"}, {"player_id", "G:auth"}});
        gc.reply("request_identity_verification_signature",
                 QVariantMap{{"result", "ok"}, {"public_key_url", "https://k"}, {"signature", "c2ln"},
                             {"salt", "c2FsdA"}, {"timestamp", 1700000000123LL}});
        backend->add("GameCenter", &gc);
        AppleServices::set_plugins(std::move(backend));
        QVERIFY(AppleServices::game_center_available());
        const QJsonObject proof = *run_until_done(AppleServices::request_game_center_proof(), 10);
        QCOMPARE(proof.value("player_id").toString(), QString("G:auth")); // from the authentication event
        QCOMPARE(proof.value("public_key_url").toString(), QString("https://k"));
        QCOMPARE(proof.value("signature").toString(), QString("c2ln"));
        QCOMPARE(proof.value("salt").toString(), QString("c2FsdA"));
        // The timestamp does not fit into 32 bits, so it is read as a 64-bit integer and must
        // arrive with every digit.
        QCOMPARE(proof.value("timestamp").toInteger(), 1700000000123LL);
        QCOMPARE(gc.calls(), (QStringList{"authenticate", "request_identity_verification_signature"}));

        gc.reply("authenticate", QVariantMap{{"result", "cancelled"}});
        QVERIFY(run_until_done(AppleServices::request_game_center_proof(), 10)->isEmpty());
        // Authentication has to succeed again, or the cancelled sign-in would still be what
        // empties the proof and the malformed signature reply would go untested.
        gc.reply("authenticate", QVariantMap{{"result", "ok"}});
        gc.reply("request_identity_verification_signature", QString("kein Objekt"));
        QVERIFY(run_until_done(AppleServices::request_game_center_proof(), 10)->isEmpty());
    }

    void plugin_freed_while_waiting() {
        auto backend = std::make_unique<TestSignInPlugins>();
        // On the heap, unlike the fakes in the other tests, because it is deleted while the
        // request waits for it.
        auto* silent = new FakeSignInPlugin;
        backend->add("SignInWithApple", silent);
        AppleServices::set_plugins(std::move(backend));
        std::optional<QString> token;
        store(AppleServices::request_apple_token(), &token);
        FrameLoop::instance().step(10);
        delete silent;
        // The request has waited at most about 40 frames when this ends, far from the 1200 of the
        // time-out, so it is the plug-in's destruction that must finish it.
        FrameLoop::instance().step_until([&token] { return token.has_value(); }, 30);
        QVERIFY(token.has_value());
        QVERIFY(token->isEmpty());
    }
};

ORBANEL_TEST_MAIN(TestAppleServices)
#include "test_apple_services.moc"
