/*
 * Derives and checks the secrets for signing in. Passwords go through PBKDF2 with a fresh salt,
 * and a check repeats the derivation with the stored salt and compares the results. One-time codes
 * are computed from the shared secret and the time, so nothing is kept between calls. Both checks
 * end in the same comparison, whose running time does not tell where two values differ.
 */
#include "credentials.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <cstring>

namespace {
// The count is not stored beside the hash, so changing it makes every password hashed before fail
// to match.
constexpr int HASH_ROUNDS = 20000;
const char BASE32[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";

QByteArray random_bytes(int n) {
    QByteArray bytes(n, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return bytes;
}

QByteArray derive(const QByteArray& salt, const QString& password) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              HASH_ROUNDS, 32);
}

// Compares without stopping at the first difference.
bool same_bytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

QByteArray base32_decode(const QString& text) {
    QByteArray out;
    quint32 buffer = 0;
    int bits = 0;
    for (const QChar c : text.toUpper()) {
        const char* at = std::strchr(BASE32, c.toLatin1());
        // strchr also finds the closing zero, which is what a character outside Latin-1 turns
        // into; the second test skips that. Spaces, dashes and padding are skipped too.
        if (!at || !*at) continue;
        buffer = (buffer << 5) | quint32(at - BASE32);
        bits += 5;
        if (bits >= 8) {
            // Emits the oldest eight bits: two letters give 10 bits, so one byte goes out and 2
            // bits wait. Leftover bits at the end are dropped.
            out.append(char((buffer >> (bits - 8)) & 0xff));
            bits -= 8;
        }
    }
    return out;
}
} // namespace

PasswordHash hash_password(const QString& password) {
    const QByteArray salt = random_bytes(16);
    return {salt, derive(salt, password)};
}

bool password_matches(const PasswordHash& stored, const QString& password) {
    return same_bytes(stored.hash, derive(stored.salt, password));
}

QString new_token() {
    return QString::fromLatin1(
        random_bytes(32).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QByteArray token_digest(const QString& token) {
    return QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256);
}

QString new_totp_secret() {
    QString secret;
    for (const char byte : random_bytes(20))
        secret += BASE32[static_cast<unsigned char>(byte) % 32];
    // 256 is a multiple of 32, so the remainder favours no letter.
    return secret;
}

QString totp_code(const QString& secret, qint64 unix_seconds) {
    const quint64 step = quint64(unix_seconds / 30);
    QByteArray counter(8, 0);
    // The counter goes in with its highest byte first.
    for (int i = 0; i < 8; ++i)
        counter[7 - i] = char((step >> (8 * i)) & 0xff);
    const QByteArray mac =
        QMessageAuthenticationCode::hash(counter, base32_decode(secret), QCryptographicHash::Sha1);
    // At most 15, so the four bytes read end at index 18 of the 20.
    const int offset = mac[mac.size() - 1] & 0x0f;
    const quint32 value = (quint32(mac[offset] & 0x7f) << 24) | (quint32(quint8(mac[offset + 1])) << 16) |
                          (quint32(quint8(mac[offset + 2])) << 8) | quint32(quint8(mac[offset + 3]));
    // Leading zeros are kept: 42 becomes "000042".
    return QString("%1").arg(value % 1000000, 6, 10, QChar('0'));
}

bool totp_matches(const QString& secret, const QString& code, qint64 unix_seconds) {
    for (const qint64 shift : {-30, 0, 30})
        if (same_bytes(totp_code(secret, unix_seconds + shift).toLatin1(), code.trimmed().toLatin1()))
            return true;
    return false;
}
