/*
 * Folds bytes one by one into a 32-bit value; the QString form converts to UTF-8 first, so both
 * agree on the same text.
 */
#include "text_hash.h"

#include <QByteArray>

std::uint32_t text_hash(std::string_view utf8) {
    std::uint32_t h = 0x811c9dc5u;
    for (const char c : utf8) {
        // Where char is signed, bytes above 0x7f would otherwise sign-extend and alter the high
        // bits.
        h ^= std::uint8_t(c);
        h *= 0x01000193u;
    }
    return h;
}

std::uint32_t text_hash(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return text_hash(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}
