// Look of the interface: style boxes, widget builders and the root theme.
#include "elided_label.h"
#include "kit_button.h"
#include "kit_label.h"
#include "kit_panel.h"
#include "ui.h"

#include <QApplication>
#include <QPalette>
#include <cmath>

namespace {

// Plain panel roles render as translucent glass; explicit colours stay as given.
QColor glass_tone(const QColor& bg) {
    // Compared by value, so any colour equal to the panel role is replaced, wherever it was built.
    if (bg == UI::BG_PANEL) return UI::CARD;
    if (bg == UI::BG_PANEL_HIGH) return UI::CARD_HIGH;
    return bg;
}

QColor border_tone(const QColor& border) {
    // The standard border becomes the dim hairline; other borders pass unchanged.
    return border == UI::BORDER ? UI::HAIRLINE_DIM : border;
}

QColor rgba(double r, double g, double b, double a) {
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}

const QColor GLASS_SHADOW = rgba(0.0, 0.01, 0.03, 0.45);
const QColor OUTLINE_COLOR = rgba(0.01, 0.02, 0.05, 0.85);
const QColor BUTTON_DISABLED_BG = rgba(0.09, 0.12, 0.18, 0.5);
const QColor PRESSED_BG = rgba(0.0, 0.3, 0.38, 0.88);
const QColor ICON_PRESSED_BG = rgba(0.0, 0.3, 0.38, 0.85);
const QColor FIELD_BG = rgba(0.02, 0.035, 0.07, 0.75);
const QColor FIELD_FOCUS_BG = rgba(0.03, 0.07, 0.11, 0.9);
const QColor THEME_BUTTON_BG = rgba(0.07, 0.11, 0.18, 0.82);
const QColor TRACK_BG = rgba(0.02, 0.035, 0.07, 0.8);
const QColor GRABBER = rgba(0.55, 0.75, 1.0, 0.3);
const QColor POPUP_BG = rgba(0.027, 0.047, 0.09, 0.96);

} // namespace

// Both colours go through the tone mapping, so passing a panel role gives glass. glass_style()
// skips the mapping and uses its colours as given.
StyleBox UI::panel_style(const QColor& bg, const QColor& border) const {
    StyleBox s;
    s.bg = glass_tone(bg);
    s.border = border_tone(border);
    s.set_border_width_all(1);
    s.set_corner_radius_all(RADIUS);
    s.set_content_margin_all(PAD);
    return s;
}

// Lengths here are canvas units; they turn into pixels when the box is written out for a unit.
StyleBox UI::glass_style(double radius, const QColor& bg, const QColor& border) const {
    StyleBox s;
    s.bg = bg;
    s.border = border;
    s.set_border_width_all(1);
    // The fraction is cut off, not rounded: a radius of 22.5 becomes 22.
    s.set_corner_radius_all(std::trunc(radius));
    s.set_content_margin_all(8);
    s.shadow_color = GLASS_SHADOW;
    s.shadow_size = 10;
    s.shadow_offset = {0, 3};
    return s;
}

// Starts from the glass box and then replaces its margin of 8 and shadow size of 10. The shadow's
// colour and offset stay those of glass_style().
StyleBox UI::dialog_style(const QColor& accent) const {
    StyleBox s = glass_style(22, rgba(0.027, 0.047, 0.09, 0.96), with_alpha(accent, 0.65));
    s.set_content_margin_all(PAD + 2);
    s.shadow_size = 18;
    return s;
}

StyleBox UI::button_style(const QColor& bg, const QColor& border) const {
    StyleBox s;
    s.bg = glass_tone(bg);
    s.border = border_tone(border);
    s.set_border_width_all(1);
    s.set_corner_radius_all(RADIUS);
    s.content_margin = {16, 12, 16, 12};
    return s;
}

// Derives the boxes for normal, hover and pressed from the accent, while the disabled one ignores
// it. The button is created without a parent, so the caller has to place it in a layout or own it.
KitButton* UI::make_button(const QString& text, const QColor& accent, const QString& sound) {
    auto* b = new KitButton(text);
    set_min_height(b, 48);
    // The tap rule covers the height alone and leaves the width to the text and the layout.
    _ensure_tap(b, true);
    set_font(b, heading_font(600, 98), 16);
    b->set_text_color(KitButton::Normal, TEXT);
    b->set_text_color(KitButton::Hover, Qt::white);
    b->set_text_color(KitButton::Pressed, Qt::white);
    b->set_text_color(KitButton::Disabled, TEXT_DIM);

    // A fifth of the accent over a dark blue base, so the text stays readable on bright accents.
    // White gives 0.23, 0.25, 0.29; black gives the base of 0.03, 0.05, 0.09.
    const QColor tint =
        rgba(accent.redF() * 0.2 + 0.03, accent.greenF() * 0.2 + 0.05, accent.blueF() * 0.2 + 0.09, 0.82);
    b->set_box(KitButton::Normal, button_style(tint, with_alpha(accent, 0.55)));
    b->set_box(KitButton::Hover, button_style(lightened(tint, 0.07), with_alpha(accent, 0.85)));
    // Pressed takes 42 percent of the accent without the base, so white gives 0.42 in each
    // channel. The shadow in the accent colour acts as a glow.
    StyleBox pressed =
        button_style(rgba(accent.redF() * 0.42, accent.greenF() * 0.42, accent.blueF() * 0.42, 0.92), accent);
    pressed.shadow_color = with_alpha(accent, 0.35);
    pressed.shadow_size = 8;
    b->set_box(KitButton::Pressed, pressed);
    b->set_box(KitButton::Disabled, button_style(BUTTON_DISABLED_BG, HAIRLINE_DIM));
    b->set_sound(sound);
    b->set_press_feedback(true);
    return b;
}

KitButton* UI::make_icon_button(const QImage& texture, double size, double icon_px) {
    // The corner radius has to match the size after the tap rule, not the requested one. Size 36
    // with a tap size of 44 gives a side of 44 and a radius of 22, a full circle.
    const double side = std::max(size, tap());
    auto* b = new KitButton;
    // The requested size is recorded and the tap rule raises it when applied, so the request
    // itself is kept for later units.
    set_fixed_size(b, size, size);
    _ensure_tap(b, false);
    // With a null image the button has no picture; the font and text colours set below still serve
    // one that shows text.
    if (!texture.isNull()) b->set_picture(texture, icon_px);
    StyleBox face = glass_style(side * 0.5);
    face.set_content_margin_all(6);
    StyleBox pressed = glass_style(side * 0.5, ICON_PRESSED_BG, ACCENT);
    pressed.set_content_margin_all(6);
    // button_style() brings its own radius and margins, so both are replaced to keep the round
    // shape when disabled. This box has no shadow.
    StyleBox disabled = button_style(BUTTON_DISABLED_BG, HAIRLINE_DIM);
    disabled.set_corner_radius_all(std::trunc(side * 0.5));
    disabled.set_content_margin_all(6);
    b->set_box(KitButton::Normal, face);
    b->set_box(KitButton::Hover, face);
    b->set_box(KitButton::Pressed, pressed);
    b->set_box(KitButton::Disabled, disabled);
    set_font(b, heading_font(600, 98), 18);
    b->set_text_color(KitButton::Normal, TEXT);
    b->set_text_color(KitButton::Hover, Qt::white);
    b->set_text_color(KitButton::Pressed, Qt::white);
    b->set_text_color(KitButton::Disabled, TEXT_DIM);
    b->set_sound("ui_click");
    return b;
}

// Sets both text roles, since widgets differ in which one they draw with. Working on a copy of the
// widget's palette keeps its other roles.
static void set_text_color(QWidget* w, const QColor& color) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    w->setPalette(p);
}

// Shared by both label builders and returns the label's own type, so no cast is needed. From size
// 16 on it picks the heading font: 15 gets the default font, 16 the heading font.
template <typename Label>
Label* styled(UI& ui, Label* l, double font_size, const QColor& color) {
    ui.set_font(l, font_size >= 16 ? ui.heading_font(600, 96) : ui.default_font(), font_size);
    set_text_color(l, color);
    return l;
}

KitLabel* UI::make_label(const QString& text, double font_size, const QColor& color) {
    return styled(*this, new KitLabel(text), font_size, color);
}

ElidedLabel* UI::make_elided_label(const QString& text, double font_size, const QColor& color, int max_lines) {
    return styled(*this, new ElidedLabel(text, max_lines), font_size, color);
}

// The second set_font() replaces the font chosen by make_label(), including the recorded letter
// spacing. Capitals are a matter of drawing; the label's text keeps its original case.
KitLabel* UI::make_caption(const QString& text, double font_size, const QColor& color) {
    KitLabel* l = make_label(text, font_size, color);
    QFont f = heading_font(600, 100, 1);
    f.setCapitalization(QFont::AllUppercase);
    set_font(l, f, font_size);
    return l;
}

// Uses the heading font at any size, where make_label() would take the default font below 16.
KitLabel* UI::make_title(const QString& text, double font_size, const QColor& color) {
    KitLabel* l = make_label(text, font_size, color);
    set_font(l, heading_font(600, 96), font_size);
    return l;
}

// Null is passed through, and the label is returned so the call can wrap a builder.
KitLabel* UI::outline(KitLabel* label, double strength) {
    if (label) label->set_outline(strength, OUTLINE_COLOR);
    return label;
}

KitPanel* UI::make_panel(const QColor& bg) {
    return new KitPanel(panel_style(bg, BORDER));
}

// Writes lengths into the sheet as finished pixels, so it has to run again whenever the unit
// changes; create() and _fit_canvas() do this.
void UI::_install_theme() {
    const double u = unit_points();
    const auto box = [u](const StyleBox& s) { return s.to_qss(u); };
    // Rounds to whole pixels: 10 units at 1.25 become "13px".
    const auto len = [u](double v) { return QString("%1px").arg(std::lround(v * u)); };

    StyleBox field = panel_style(FIELD_BG, HAIRLINE);
    field.content_margin = {12, 9, 12, 9};
    // The focus box is a copy that changes colours alone. Margins and border width stay equal, so
    // the text does not move when the field gains focus.
    StyleBox field_focus = field;
    field_focus.bg = FIELD_FOCUS_BG;
    field_focus.border = ACCENT;

    StyleBox button = button_style(THEME_BUTTON_BG, HAIRLINE);
    button.content_margin = {12, 8, 12, 8};
    // The states below are copies of the button box for the same reason: hovering or pressing must
    // not shift the content.
    StyleBox hover = button;
    hover.border = with_alpha(ACCENT, 0.6);
    StyleBox pressed = button;
    pressed.bg = PRESSED_BG;
    pressed.border = ACCENT;
    StyleBox disabled = button;
    disabled.bg = BUTTON_DISABLED_BG;
    disabled.border = HAIRLINE_DIM;

    StyleBox popup = glass_style(14, POPUP_BG, HAIRLINE);

    QString s;
    s += QString("QLineEdit, QTextEdit, QPlainTextEdit { %1 color: %2; selection-background-color: %3; "
                 "selection-color: %2; }\n")
             .arg(box(field), qss_color(TEXT), qss_color(with_alpha(ACCENT, 0.3)));
    s += QString("QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus { %1 }\n").arg(box(field_focus));
    s += QString("QPushButton, QToolButton, QComboBox { %1 color: %2; outline: none; }\n")
             .arg(box(button), qss_color(TEXT));
    s += QString("QPushButton:hover, QToolButton:hover, QComboBox:hover { %1 color: white; }\n")
             .arg(box(hover));
    // Placed after the hover rule because a pressed button is usually hovered too, and of equally
    // specific rules the later one wins. For a combo box, ":on" is the state with its list open.
    s += QString("QPushButton:pressed, QToolButton:pressed, QComboBox:on { %1 color: white; }\n")
             .arg(box(pressed));
    // Last of the button states, so its look wins over hover and pressed.
    s += QString("QPushButton:disabled, QToolButton:disabled, QComboBox:disabled { %1 color: %2; }\n")
             .arg(box(disabled), qss_color(TEXT_DIM));
    s += QString("QCheckBox, QRadioButton { color: %1; outline: none; }\n").arg(qss_color(TEXT));
    s += "QCheckBox:hover, QRadioButton:hover { color: white; }\n";
    s += QString("QCheckBox:pressed, QRadioButton:pressed { color: %1; }\n").arg(qss_color(TEXT));
    s += QString("QScrollBar:vertical { background: transparent; width: %1; margin: %2; }\n"
                 "QScrollBar:horizontal { background: transparent; height: %1; margin: %2; }\n")
             .arg(len(10), len(2));
    // The minimum length keeps the handle large enough to grab when the content is very long.
    s += QString("QScrollBar::handle { background: %1; border-radius: %2; min-height: %3; min-width: %3; }\n")
             .arg(qss_color(GRABBER), len(2), len(24));
    s += QString("QScrollBar::handle:hover, QScrollBar::handle:pressed { background: %1; }\n")
             .arg(qss_color(with_alpha(ACCENT, 0.7)));
    // Zero size removes the arrow buttons at both ends of the bar.
    s += "QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; }\n"
         "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }\n";
    s += QString("QProgressBar { background-color: %1; border: 1px solid %2; border-radius: %3; color: %4; "
                 "text-align: center; }\n"
                 "QProgressBar::chunk { background-color: %5; border-radius: %3; }\n")
             .arg(qss_color(TRACK_BG), qss_color(HAIRLINE_DIM), len(4), qss_color(TEXT), qss_color(ACCENT));
    // The negative margin lets the handle stand out of the groove: 8 units of groove plus 4 above
    // and 4 below make 16, equal to its width, and the radius of 8 makes it round. The first arg()
    // fills %1 to %8, the second the remaining %9.
    s +=
        QString("QSlider::groove:horizontal { background-color: %1; border: 1px solid %2; border-radius: %3; "
                "margin: %3 0px; height: %4; }\n"
                "QSlider::sub-page:horizontal { background-color: %5; border-radius: %3; margin: %3 0px; }\n"
                "QSlider::handle:horizontal { background-color: %6; width: %7; margin: -%8 0px; "
                "border-radius: %9; }\n")
            .arg(qss_color(TRACK_BG), qss_color(HAIRLINE_DIM), len(3), len(8),
                 qss_color(with_alpha(ACCENT, 0.85)), qss_color(TEXT), len(16), len(4))
            .arg(len(8));
    s += QString("QMenu, QToolTip { %1 color: %2; }\n"
                 "QMenu::item:selected { color: %3; background: transparent; }\n")
             .arg(box(popup), qss_color(TEXT), qss_color(ACCENT));

    // Starts from the current application palette, so roles not named here keep their colours.
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::WindowText, TEXT);
    palette.setColor(QPalette::Text, TEXT);
    palette.setColor(QPalette::ButtonText, TEXT);
    palette.setColor(QPalette::PlaceholderText, TEXT_DIM);
    palette.setColor(QPalette::Highlight, with_alpha(ACCENT, 0.3));
    palette.setColor(QPalette::HighlightedText, TEXT);
    palette.setColor(QPalette::ToolTipText, TEXT);
    QApplication::setPalette(palette);

    QFont base = default_font();
    base.setPixelSize(std::max(1, to_points(16)));
    // Setting the general font discards fonts set for single classes, so it must come before the
    // loop that gives the button classes theirs.
    QApplication::setFont(base);
    QFont buttons = heading_font(600, 98);
    buttons.setPixelSize(std::max(1, to_points(16)));
    for (const char* cls : {"QPushButton", "QToolButton", "QComboBox"})
        QApplication::setFont(buttons, cls);

    // Setting a sheet makes Qt restyle the widgets, which is costly. A new unit whose lengths
    // round to the same pixels gives the same text and skips it; palette and fonts are set either
    // way.
    if (s != _theme_sheet) {
        _theme_sheet = s;
        qApp->setStyleSheet(s);
    }
}
