#pragma once
// The interface symbols that the symbol font must cover, the sample lines that show them, and the
// verdict over a font's character map.
#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>

namespace symbol_check_rules {

inline const QString SYMBOLS = QStringLiteral("→⏳■▲▶▼●☰⚠✓✕✗⤒");
inline const QStringList SAMPLES = {
    QStringLiteral("Flotte → Ziel 1:42:7 · ⏳ 12m 31s · ⚠ Energie fehlt"),
    QStringLiteral("● eigene ■ fremde ▲ auf ▼ zu ▶ weiter ☰ Menü"),
    QStringLiteral("✓ erfüllt ✗ fehlt ✕ schließen ⤒ ganz nach oben"),
};
inline constexpr double SIZES[] = {13, 16, 22, 30};

// The code points of `symbols` that `covers` lacks, as "U+" with at least four upper-case
// hexadecimal digits, in order.
QStringList missing(const QString& symbols, const std::function<bool(char32_t)>& covers);
// "SYMBOLE ok", or "SYMBOLE FEHLER: " with the missing code points joined by blanks.
QString verdict(const QStringList& missing);
// The symbol font: the first fallback family of `font`, empty when it has none.
QString symbol_family(const QFont& font);
// Whether the font file of that family has the character in its map (false for a family the
// system does not have).
bool family_covers(const QString& family, char32_t code_point);

} // namespace symbol_check_rules
