#pragma once
// The protected store for the session's bearer token.
//
// One store is current for the program (set by main or a test before the services start; the
// store outlives them). Its operations are asynchronous. A store that fails counts as holding
// nothing; `write` and `remove` answer whether the store took the change. Main thread only.
#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <qcorotask.h>

class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    // The value, or nothing when absent or when the store failed.
    virtual QCoro::Task<std::optional<QString>> read(const QString& key) = 0;
    virtual QCoro::Task<bool> write(const QString& key, const QString& value) = 0;
    virtual QCoro::Task<bool> remove(const QString& key) = 0;

    static CredentialStore& current();
    static void set_current(std::unique_ptr<CredentialStore> store);
};

// The platform keychain (secret service on Linux) through QtKeychain, never with its plain-text
// fallback.
class KeychainCredentialStore : public CredentialStore {
public:
    explicit KeychainCredentialStore(QString service = "orbanel");
    QCoro::Task<std::optional<QString>> read(const QString& key) override;
    QCoro::Task<bool> write(const QString& key, const QString& value) override;
    QCoro::Task<bool> remove(const QString& key) override;

private:
    QString _service;
};

// In memory, for tests; `set_failing` makes every operation fail like a missing secret service.
class MemoryCredentialStore : public CredentialStore {
public:
    QCoro::Task<std::optional<QString>> read(const QString& key) override;
    QCoro::Task<bool> write(const QString& key, const QString& value) override;
    QCoro::Task<bool> remove(const QString& key) override;

    void set_failing(bool failing) { _failing = failing; }
    const QHash<QString, QString>& contents() const { return _values; }

private:
    QHash<QString, QString> _values;
    bool _failing = false;
};
