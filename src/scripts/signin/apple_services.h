#pragma once
// Platform sign-in through the optional plug-ins "SignInWithApple" / "AppleSignIn" and
// "GameCenter", looked up by name at run time and driven only by calls by name: a call such as
// `authorize` is answered later by one event object in the plug-in's queue
// (`get_pending_event_count`, `pop_pending_event`).
//
// `AppleServices` is a class of static operations, never instanced. The plug-ins come from the
// current back end: none on desktop (apple_services_none.cpp), scripted fakes in tests
// (apple_services_test.h). Back ends are owned here and live until replaced. Main thread only;
// the requests are coroutines that wait on the frame clock.
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <qcorotask.h>

class SignInPlugins {
public:
    virtual ~SignInPlugins() = default;
    // The plug-in of that name, or nullptr when the platform offers none.
    virtual QObject* find(const QString& name) = 0;
};

// Desktop and every platform without sign-in plug-ins.
class NoSignInPlugins : public SignInPlugins {
public:
    QObject* find(const QString& name) override;
};

class AppleServices {
public:
    static constexpr double EVENT_TIMEOUT = 20.0;
    static constexpr double EVENT_POLL = 0.25;

    AppleServices() = delete;

    static void set_plugins(std::unique_ptr<SignInPlugins> plugins);
    static QObject* plugin(const QString& name);

    static bool apple_login_available();
    static bool game_center_available();
    // The identity token, or empty when unavailable, cancelled or timed out.
    static QCoro::Task<QString> request_apple_token();
    // The Game Center proof (`player_id`, `public_key_url`, `signature`, `salt`, `timestamp`), or
    // an empty object on any failure.
    static QCoro::Task<QJsonObject> request_game_center_proof();
    // One event of the plug-in's queue, looking every 0.25 s up to the time-out; an empty object
    // when none came, when the event is not an object, or when the plug-in went away.
    static QCoro::Task<QJsonObject> wait_event(QPointer<QObject> plugin, double timeout = EVENT_TIMEOUT);
};
