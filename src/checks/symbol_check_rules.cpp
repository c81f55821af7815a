/*
 * Works out which symbols a font family lacks and words the result. The coverage test is passed in
 * as a function, so missing() runs without any font.
 */
#include "symbol_check_rules.h"

#include <QRawFont>

namespace symbol_check_rules {

QStringList missing(const QString& symbols, const std::function<bool(char32_t)>& covers) {
    QStringList out;
    // UCS-4 keeps a character beyond U+FFFF as one code point instead of two surrogates. ✓ is
    // reported as "U+2713".
    for (char32_t c : symbols.toUcs4())
        if (!covers(c)) out << QString("U+%1").arg(uint(c), 4, 16, QChar('0')).toUpper();
    return out;
}

QString verdict(const QStringList& missing) {
    return missing.isEmpty() ? QStringLiteral("SYMBOLE ok") : "SYMBOLE FEHLER: " + missing.join(' ');
}

QString symbol_family(const QFont& font) {
    const QStringList families = font.families();
    // Entry 0 is the main family, entry 1 its first fallback.
    return families.size() >= 2 ? families[1] : QString();
}

bool family_covers(const QString& family, char32_t code_point) {
    if (family.isEmpty()) return false;
    QFont font;
    font.setFamilies({family});
    const QRawFont raw = QRawFont::fromFont(font);
    // Font matching substitutes another family for one it lacks: that one's map says nothing.
    return raw.isValid() && raw.familyName() == family && raw.supportsCharacter(uint(code_point));
}

} // namespace symbol_check_rules
