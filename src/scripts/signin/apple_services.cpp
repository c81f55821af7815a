/*
 * Drives the sign-in plug-ins by name and turns their queued events into a token or a proof. Each
 * request finds its plug-in through the current back end, makes a call and lets wait_event() poll
 * the queue for the answer. A plug-in can vanish during a wait, so it is held by QPointer and
 * tested again before further use.
 */
#include "apple_services.h"

#include "call_by_name.h"
#include "frame_timer.h"
#include "json_read.h"

#include <QJsonValue>

namespace {
// Made on first use and returned by reference, so set_plugins() can replace it in place. It never
// holds null, which lets plugin() call it without a test.
std::unique_ptr<SignInPlugins>& current() {
    static std::unique_ptr<SignInPlugins> plugins = std::make_unique<NoSignInPlugins>();
    return plugins;
}

// Accepts an event as a JSON object or as a variant map; other types, including an invalid
// variant, give an empty object.
QJsonObject event_object(const QVariant& value) {
    if (value.metaType().id() == QMetaType::QJsonObject) return value.toJsonObject();
    if (value.metaType().id() == QMetaType::QVariantMap) return QJsonObject::fromVariantMap(value.toMap());
    return {};
}

QObject* apple_plugin() {
    if (QObject* p = AppleServices::plugin("SignInWithApple")) return p;
    return AppleServices::plugin("AppleSignIn");
}
} // namespace

// Passing null restores the back end without plug-ins. The previous back end is destroyed here.
void AppleServices::set_plugins(std::unique_ptr<SignInPlugins> plugins) {
    current() = plugins ? std::move(plugins) : std::make_unique<NoSignInPlugins>();
}

QObject* AppleServices::plugin(const QString& name) { return current()->find(name); }

bool AppleServices::apple_login_available() { return apple_plugin() != nullptr; }

bool AppleServices::game_center_available() { return plugin("GameCenter") != nullptr; }

// Looks at once, then after each pause. Time is counted in poll steps, not read from a clock: 20 s
// at 0.25 s makes 80 looks. Only one event is taken, so further ones stay queued for the next
// wait.
QCoro::Task<QJsonObject> AppleServices::wait_event(QPointer<QObject> plugin, double timeout) {
    double waited = 0;
    while (waited < timeout) {
        if (!plugin) co_return QJsonObject();
        if (has_hook(plugin, "get_pending_event_count") &&
            call_hook(plugin, "get_pending_event_count").toInt() > 0)
            co_return event_object(call_hook(plugin, "pop_pending_event"));
        co_await wait_seconds(EVENT_POLL);
        waited += EVENT_POLL;
    }
    co_return QJsonObject();
}

// Plug-ins differ in the name of the call and of the token's key, so the known names are tried in
// order. The first key present decides; an event with none of them, such as the empty one after a
// time-out, gives an empty string.
QCoro::Task<QString> AppleServices::request_apple_token() {
    QPointer<QObject> p = apple_plugin();
    if (!p) co_return QString();
    if (has_hook(p, "authorize")) call_hook(p, "authorize");
    else if (has_hook(p, "sign_in")) call_hook(p, "sign_in");
    else co_return QString();
    const QJsonObject event = co_await wait_event(p);
    for (const char* key : {"identity_token", "identityToken", "token"})
        if (event.contains(key)) co_return as_text(event.value(key));
    co_return QString();
}

// Takes two rounds, and the signature is requested only after authentication reported "ok". The
// empty object of a time-out has no such result and so ends the request as well.
QCoro::Task<QJsonObject> AppleServices::request_game_center_proof() {
    QPointer<QObject> p = plugin("GameCenter");
    if (!p || !has_hook(p, "authenticate")) co_return QJsonObject();
    call_hook(p, "authenticate");
    const QJsonObject auth = co_await wait_event(p);
    if (jtext(auth, "result") != "ok" || !p || !has_hook(p, "request_identity_verification_signature"))
        co_return QJsonObject();
    call_hook(p, "request_identity_verification_signature");
    const QJsonObject sig = co_await wait_event(p);
    if (jtext(sig, "result") != "ok") co_return QJsonObject();
    co_return QJsonObject{
        {"player_id", sig.contains("player_id") ? jtext(sig, "player_id") : jtext(auth, "player_id")},
        {"public_key_url", jtext(sig, "public_key_url")},
        {"signature", jtext(sig, "signature")},
        {"salt", jtext(sig, "salt")},
        {"timestamp", jint(sig, "timestamp")},
    };
}
