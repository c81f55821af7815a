/*
 * Holds the current credential store and implements the in-memory one, whose coroutines finish
 * without ever suspending.
 */
#include "credential_store.h"

namespace {
std::unique_ptr<CredentialStore>& current_store() {
    static std::unique_ptr<CredentialStore> store = std::make_unique<MemoryCredentialStore>();
    return store;
}
} // namespace

CredentialStore& CredentialStore::current() { return *current_store(); }

// Replacing destroys the previous store, so no reference from current() and no unfinished
// operation may still use it.
void CredentialStore::set_current(std::unique_ptr<CredentialStore> store) { current_store() = std::move(store); }

QCoro::Task<std::optional<QString>> MemoryCredentialStore::read(const QString& key) {
    if (_failing || !_values.contains(key)) co_return std::nullopt;
    co_return _values.value(key);
}

QCoro::Task<bool> MemoryCredentialStore::write(const QString& key, const QString& value) {
    if (_failing) co_return false;
    _values.insert(key, value);
    co_return true;
}

QCoro::Task<bool> MemoryCredentialStore::remove(const QString& key) {
    if (_failing) co_return false;
    _values.remove(key);
    co_return true;
}
