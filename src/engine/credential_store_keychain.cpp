/*
 * Runs each operation as one keychain job: create, prepare, start, then suspend the coroutine
 * until the job reports that it finished. Errors become an empty result or false.
 */
#include "credential_store.h"

#include <qcorosignal.h>
#include <qt6keychain/keychain.h>

KeychainCredentialStore::KeychainCredentialStore(QString service) : _service(std::move(service)) {}

namespace {
template <typename Job> void prepare(Job* job, const QString& key) {
    // An auto-deleting job goes away through the event loop after finishing, so its error and text
    // must be read directly after the await, with no further suspension between.
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
}
} // namespace

QCoro::Task<std::optional<QString>> KeychainCredentialStore::read(const QString& key) {
    auto* job = new QKeychain::ReadPasswordJob(_service);
    prepare(job, key);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    // A missing entry and a failing keychain look the same to the caller.
    if (job->error() != QKeychain::NoError) co_return std::nullopt;
    co_return job->textData();
}

QCoro::Task<bool> KeychainCredentialStore::write(const QString& key, const QString& value) {
    auto* job = new QKeychain::WritePasswordJob(_service);
    prepare(job, key);
    job->setTextData(value);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    co_return job->error() == QKeychain::NoError;
}

QCoro::Task<bool> KeychainCredentialStore::remove(const QString& key) {
    auto* job = new QKeychain::DeletePasswordJob(_service);
    prepare(job, key);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    co_return job->error() == QKeychain::NoError;
}
