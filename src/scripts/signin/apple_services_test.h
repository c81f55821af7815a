#pragma once
// A sign-in back end for tests: named fake plug-ins that answer each call with a scripted event.
//
// The test owns the fakes (parent them or keep them on the stack); the back end holds them by
// QPointer, so a freed fake simply disappears. Main thread only.
#include "apple_services.h"

#include <QHash>
#include <QList>
#include <QVariantMap>

class FakeSignInPlugin : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // After `call` is made, `event` waits in the queue; calls without a scripted event are never
    // answered.
    void reply(const QString& call, const QVariant& event) { _replies.insert(call, event); }
    const QStringList& calls() const { return _calls; }

    Q_INVOKABLE void authorize() { answer("authorize"); }
    Q_INVOKABLE void sign_in() { answer("sign_in"); }
    Q_INVOKABLE void authenticate() { answer("authenticate"); }
    Q_INVOKABLE void request_identity_verification_signature() { answer("request_identity_verification_signature"); }
    Q_INVOKABLE int get_pending_event_count() const { return int(_queue.size()); }
    Q_INVOKABLE QVariant pop_pending_event() { return _queue.isEmpty() ? QVariant() : _queue.takeFirst(); }

private:
    void answer(const QString& call);

    QHash<QString, QVariant> _replies;
    QStringList _calls;
    QList<QVariant> _queue;
};

class TestSignInPlugins : public SignInPlugins {
public:
    void add(const QString& name, QObject* plugin) { _plugins.insert(name, plugin); }
    QObject* find(const QString& name) override { return _plugins.value(name).data(); }

private:
    QHash<QString, QPointer<QObject>> _plugins;
};
