// Cards, chips, tiles, badges, headings and the coach anchors.
#include "colour_box.h"
#include "kit_label.h"
#include "kit_layout.h"
#include "kit_panel.h"
#include "node_groups.h"
#include "ui.h"
#include "ui_parts.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace {
QColor rgba(double r, double g, double b, double a) {
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}

// A tint of `tone`: each channel times `k` plus the given offsets.
QColor tint(const QColor& tone, double k, double r, double g, double b, double a) {
    // The alpha of `tone` is dropped and `a` takes its place. For the first place tone #ffd75e the
    // badge's red is 0.24 * 1.0 + 0.02 = 0.26; callers keep `k` plus an offset well below 1, so
    // the channels stay in range.
    return rgba(k * tone.redF() + r, k * tone.greenF() + g, k * tone.blueF() + b, a);
}

QWidget* hairline() {
    auto* line = new ColourBox(UI::HAIRLINE_DIM);
    // The line has no width of its own: it takes whatever the layout gives it, while its height
    // stays at one canvas unit.
    line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    UI::instance().set_fixed_height(line, 1);
    return line;
}

QWidget* mark(const QColor& colour) {
    auto* m = new ColourBox(colour);
    UI::instance().set_fixed_size(m, 3, 12);
    return m;
}

// The round place badge: the box fills the control; the glow of the top places falls outside it.
class PlaceBadge : public QWidget {
public:
    PlaceBadge(int place, double size) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        UI& ui = UI::instance();
        ui.set_fixed_size(this, size, size);
        const bool top = place >= 1 && place <= 3;
        // `top` guards the index: place 3 reads entry 2, whereas 0, negative places and 4 upwards
        // never touch the table and get the dim tone. Widening the range of `top` needs more
        // entries in PLACE_TONES.
        const QColor tone = top ? UiParts::PLACE_TONES[place - 1] : UI::TEXT_DIM;
        // A radius of half the side turns the square box into a disc; a size of 35 gives 17.
        _box.set_corner_radius_all(std::trunc(size * 0.5));
        if (top) {
            _box.bg = tint(tone, 0.24, 0.02, 0.03, 0.05, 0.95);
            _box.border = with_alpha(tone, 0.85);
            _box.set_border_width_all(2);
            // With no offset the glow spreads evenly around the disc. The blur radius is given in
            // widget points, hence the conversion from 12 canvas units.
            auto* glow = new QGraphicsDropShadowEffect(this);
            glow->setColor(with_alpha(tone, 0.3));
            glow->setOffset(0, 0);
            glow->setBlurRadius(12 * ui.unit_points());
            setGraphicsEffect(glow);
        } else {
            _box.bg = rgba(0.05, 0.08, 0.13, 0.6);
            _box.border = with_alpha(tone, 0.28);
            _box.set_border_width_all(1);
        }
        // Three digits need the smaller type to fit the disc: 99 is set at 15, 100 at 12.
        KitLabel* number =
            ui.make_title(QString::number(place), place < 100 ? 15 : 12, top ? tone : UiParts::CAPTION_PALE);
        number->setAlignment(Qt::AlignCenter);
        kit_layout::bare_row(this, 0)->addWidget(number);
    }
    const StyleBox& box() const { return _box; }

protected:
    bool event(QEvent* e) override {
        // The constructor runs before the badge is in any layout, so it can't align itself there.
        // Polish arrives just before the first show, when the caller has normally added it;
        // without a layout nothing is changed.
        if (e->type() == QEvent::Polish)
            if (QLayout* layout = kit_layout::holding_layout(this))
                layout->setAlignment(this, Qt::AlignVCenter);
        return QWidget::event(e);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        _box.paint(p, QRectF(rect()), UI::instance().unit_points());
    }

private:
    StyleBox _box;
};
} // namespace

// These three are built from literals alone, so their initialisation does not depend on static
// objects of other source files.
const QList<QColor> UiParts::PLACE_TONES = {QColor("#ffd75e"), QColor("#c9d6ea"), QColor("#d99a66")};
const QColor UiParts::TONE_VIOLET("#b48cff");
const QColor UiParts::CAPTION_PALE = rgba(0.72, 0.79, 0.92, 1.0);

// `tone` counts only when `lit` is set: it then colours the fill slightly and the border and
// shadow strongly. An unlit card looks the same for every tone.
StyleBox UiParts::card_style(const QColor& tone, bool lit) {
    StyleBox s;
    s.set_corner_radius_all(14);
    s.content_margin = {12, 10, 12, 10};
    if (lit) {
        s.bg = tint(tone, 0.03, 0.085, 0.125, 0.195, 0.92);
        s.border = with_alpha(tone, 0.55);
        s.border_width = {3, 1, 1, 1};
        s.shadow_color = with_alpha(tone, 0.1);
        s.shadow_size = 8;
    } else {
        s.bg = rgba(0.05, 0.08, 0.135, 0.78);
        s.border = UI::HAIRLINE_DIM;
        s.set_border_width_all(1);
    }
    return s;
}

// The panel comes back without a parent; the caller must put it in a layout or give it one, as
// with the other builders here.
KitPanel* UiParts::card(const QColor& tone, bool lit) {
    return new KitPanel(card_style(tone, lit));
}

QWidget* UiParts::section(const QString& title) {
    auto* w = new QWidget;
    QHBoxLayout* row = kit_layout::bare_row(w, 8);
    row->addWidget(mark(UI::ACCENT), 0, Qt::AlignVCenter);
    row->addWidget(UI::instance().make_caption(title, 11, CAPTION_PALE));
    // Only the hairline has a stretch factor, so the caption keeps its natural width and the line
    // fills the rest of the row.
    row->addWidget(hairline(), 1, Qt::AlignVCenter);
    return w;
}

KitPanel* UiParts::empty_hint(const QString& text) {
    KitPanel* panel = UI::instance().make_panel(UI::BG_PANEL);
    KitLabel* label = UI::instance().make_label(text, 14, UI::TEXT_DIM);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    panel->column()->addWidget(label);
    return panel;
}

KitLabel* UiParts::plain_label(const QString& text, double size, const QColor& colour, bool wrap) {
    KitLabel* label = UI::instance().make_label(text, size, colour);
    // Forces markup to appear as typed: "<b>x</b>" is shown with its brackets instead of in bold,
    // so this is the label to use for text that must not be interpreted.
    label->setTextFormat(Qt::PlainText);
    if (wrap) {
        label->setWordWrap(true);
        // An explicit minimum above 0 replaces the label's own minimum size hint in a layout, so a
        // long word cannot force the column wider. A value of 0 would count as not set.
        label->setMinimumWidth(1);
    }
    return label;
}

QWidget* UiParts::sheet_head(const QString& title, const QString& subtitle, const QString& glyph,
                             const QColor& tone, QWidget* right) {
    UI& ui = UI::instance();
    auto* w = new QWidget;
    QHBoxLayout* row = kit_layout::bare_row(w, 12);
    row->addWidget(new Emblem(glyph, tone, true, 46));
    auto* texts = new QWidget;
    QVBoxLayout* column = kit_layout::bare_column(texts, 0);
    column->addWidget(ui.make_title(title, 21, UI::TEXT));
    // An empty subtitle adds no label, so the title stands alone and is centred against the
    // emblem.
    if (!subtitle.isEmpty()) {
        KitLabel* sub = ui.make_label(subtitle, 12, UI::TEXT_DIM);
        sub->setWordWrap(true);
        column->addWidget(sub);
    }
    row->addWidget(texts, 1, Qt::AlignVCenter);
    // `right` may be null. When given, it passes to the head widget as its child, and the stretch
    // of `texts` pushes it to the far edge.
    if (right) row->addWidget(right, 0, Qt::AlignVCenter);
    return w;
}

KitPanel* UiParts::chip(const QString& text, const QColor& tone) {
    StyleBox s;
    s.bg = tint(tone, 0.2, 0.02, 0.03, 0.05, 0.9);
    s.border = with_alpha(tone, 0.55);
    s.set_border_width_all(1);
    s.set_corner_radius_all(9);
    s.content_margin = {7, 1, 7, 1};
    auto* panel = new KitPanel(s);
    // Applies to the caption inside too, so a tap on a chip reaches the control beneath it.
    panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Maximum makes the size hint the upper limit in both directions; otherwise a surrounding
    // layout could stretch the chip into a bar.
    panel->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    panel->column()->addWidget(UI::instance().make_caption(text, 10, tone));
    return panel;
}

KitPanel* UiParts::stat_tile(const QString& caption, const QString& value, const QColor& tone,
                             const QString& note) {
    UI& ui = UI::instance();
    StyleBox s = card_style(tone, false);
    // Starts from the unlit card, so `tone` shows only in the value's text, and then narrows the
    // margins.
    s.content_margin = {10, 8, 10, 8};
    auto* tile = new KitPanel(s);
    tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* texts = new QWidget(tile); // the tile's first child
    QVBoxLayout* column = kit_layout::bare_column(texts, 0);
    column->addWidget(ui.make_caption(caption, 10, UI::TEXT_DIM));
    KitLabel* shown = ui.make_title(value, 20, tone);
    shown->setMinimumWidth(0);
    // Ignored takes the text's width out of the layout's reckoning. Tiles in a row can thus share
    // the width evenly, and a long value does not push its neighbours aside.
    shown->setSizePolicy(QSizePolicy::Ignored, shown->sizePolicy().verticalPolicy()); // clipped when too long
    column->addWidget(shown);
    if (!note.isEmpty()) {
        KitLabel* n = ui.make_label(note, 11, UI::TEXT_DIM);
        n->setWordWrap(true);
        column->addWidget(n);
    }
    tile->column()->addWidget(texts);
    return tile;
}

QWidget* UiParts::place_badge(int place, double size) {
    return new PlaceBadge(place, size);
}

QWidget* UiParts::key_value(const QString& label, const QString& value, const QColor& tone) {
    UI& ui = UI::instance();
    auto* w = new QWidget;
    QVBoxLayout* column = kit_layout::bare_column(w, 5);
    auto* line = new QWidget;
    QHBoxLayout* row = kit_layout::bare_row(line, 10);
    // The stretch on the label gives it all spare width and keeps the value at the right edge.
    row->addWidget(ui.make_label(label, 13, UI::TEXT_DIM), 1);
    KitLabel* shown = ui.make_label(value, 14, tone);
    shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(shown);
    column->addWidget(line);
    column->addWidget(hairline());
    return w;
}

void UiParts::coach_anchor(QObject* control, const QString& id) {
    // A null control is accepted and ignored, so callers need not check first.
    if (!control) return;
    NodeGroups::add(control, "coach_anchor");
    // The id is a property on the control itself and goes away with it; a second call replaces the
    // earlier id.
    control->setProperty("coach_id", id);
}
