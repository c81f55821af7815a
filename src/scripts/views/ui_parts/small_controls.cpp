#include "kit_button.h"
#include "ui.h"
#include "ui_parts.h"

KitButton* UiParts::_flat_button(const QString& text, double font_size, const QColor& colour) {
    UI& ui = UI::instance();
    auto* b = new KitButton(text);
    ui.set_font(b, ui.default_font(), font_size);
    StyleBox face;
    face.content_margin = {6, 4, 6, 4};
    for (int s = 0; s < KitButton::STATE_COUNT; ++s)
        b->set_box(KitButton::State(s), face);
    b->set_text_color(KitButton::Normal, colour);
    b->set_text_color(KitButton::Hover, lightened(colour, 0.3));
    b->set_text_color(KitButton::Pressed, lightened(colour, 0.5));
    b->set_text_color(KitButton::Disabled, with_alpha(colour, 0.4));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}
