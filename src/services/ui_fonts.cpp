// Fonts of the interface: the default font with the symbol font as its first fallback, and the
// heading font by weight, width and spacing.
//
// Qt 6.4 has no API for font variation axes, so the heading font's weight/width pairs in use are
// static instances cut from the variable font ("assets/fonts/Saira-w600-s96.ttf", family
// "Saira w600 s96"). A pair without its own instance takes the variable font's family at that
// weight and stretch; without the heading font files the default font, bold. Fallbacks go through
// QFont::setFamilies, which is why every font is made here.
#include "resources.h"
#include "ui.h"

#include <QApplication>

QFont UI::default_font() const {
    return QApplication::font();
}

void UI::_add_symbol_font() {
    if (!Resources::exists(SYMBOL_FONT)) return;
    const QStringList loaded = Resources::font_families(SYMBOL_FONT);
    if (loaded.isEmpty()) return;
    QFont font = QApplication::font();
    QStringList families = font.families();
    if (families.isEmpty()) families = {font.family()};
    if (families.contains(loaded.first())) return;
    // First fallback: right after the primary family, before any fallbacks already there.
    families.insert(1, loaded.first());
    font.setFamilies(families);
    QApplication::setFont(font);
}

bool UI::heading_font_available() {
    if (!_heading_available) _heading_available = !Resources::font_families(HEADING_FONT).isEmpty();
    return *_heading_available;
}

const QFont& UI::heading_font(int weight, int width, int spacing) {
    const QString key = QString("%1/%2/%3").arg(weight).arg(width).arg(spacing);
    if (auto it = _heading_fonts.find(key); it != _heading_fonts.end()) return it->second;

    const QFont base = default_font();
    QStringList fallbacks = base.families();
    if (fallbacks.isEmpty()) fallbacks = {base.family()};
    QFont font = base;
    const QString instance = QString("assets/fonts/Saira-w%1-s%2.ttf").arg(weight).arg(width);
    const QStringList cut = Resources::font_families(instance);
    if (!cut.isEmpty()) {
        font.setFamilies(QStringList{cut.first()} + fallbacks);
        font.setWeight(QFont::Weight(std::clamp(weight, 1, 1000)));
        font.setStretch(QFont::Unstretched);
    } else if (heading_font_available()) {
        font.setFamilies(QStringList{Resources::font_families(HEADING_FONT).first()} + fallbacks);
        font.setWeight(QFont::Weight(std::clamp(weight, 1, 1000)));
        font.setStretch(std::clamp(width, 1, 4000));
    } else {
        font.setWeight(QFont::Bold);
    }
    // Letter spacing in canvas units; UI::set_font scales it with the unit.
    font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return _heading_fonts.emplace(key, font).first->second;
}
