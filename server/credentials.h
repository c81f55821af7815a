#pragma once
// Secrets of the server's accounts: salted password hashes, bearer tokens (kept as digests) and
// the time-based one-time codes of two-factor sign-in (RFC 6238: SHA-1, 6 digits, 30-second steps).
#include <QByteArray>
#include <QString>

struct PasswordHash {
    QByteArray salt;
    QByteArray hash;
};

PasswordHash hash_password(const QString& password);
bool password_matches(const PasswordHash& stored, const QString& password);

// 32 random bytes, base64url without padding.
QString new_token();
// What the server keeps of a bearer token: its SHA-256, so that the stored sessions are no keys.
QByteArray token_digest(const QString& token);

// A new shared secret, base32 as authenticator apps read it.
QString new_totp_secret();
// The code of the 30-second step that holds `unix_seconds`.
QString totp_code(const QString& secret, qint64 unix_seconds);
// True for the code of the current step or of the one before or after.
bool totp_matches(const QString& secret, const QString& code, qint64 unix_seconds);
