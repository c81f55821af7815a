// The trade widget kit of the community sheets: tones and pictures of the resource kinds, age
// texts, one-line labels, the tabs of the three trade sheets, cards, choice chips, the resource
// picker, amount blocks and rows, the deal strip and slider shares.
#include "kit_layout.h"
#include "emblem.h"
#include "kit_openers.h"
#include "picture_box.h"
#include "social_sheets.h"
#include "step_slider.h"
#include "trade_arrow.h"
#include "ui.h"
#include "ui_parts.h"
#include "wall_clock.h"

#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <memory>

namespace {
// Blends channel by channel, alpha included: t = 0 gives a and t = 1 gives b. Nothing clamps t, so
// callers keep it within 0 and 1. The note card passes 0.35, which keeps 65 % of its tone.
QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(
        float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
        float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}
// Each channel is a fixed base plus k times the tone's channel, so a white tone with k = 0.2 gives
// 0.24, 0.26 and 0.30. The tone's own alpha is replaced by 0.92.
QColor dark_tint(const QColor& tone, double k) {
    return QColor::fromRgbF(float(0.04 + tone.redF() * k), float(0.06 + tone.greenF() * k),
                            float(0.1 + tone.blueF() * k), 0.92f);
}
const QColor DARK_FILL = QColor::fromRgbF(0.05f, 0.08f, 0.135f, 0.85f);

} // namespace

QColor SocialSheets::_trade_tone(const QString& kind) {
    if (kind == "metal") return UiColors::METAL;
    if (kind == "crystal") return UiColors::CRYSTAL;
    if (kind == "deuterium") return UiColors::DEUTERIUM;
    return UiColors::TEXT;
}

QImage SocialSheets::_trade_res_texture(const QString& kind) {
    // A kind outside the list yields a null image here, before it can become part of a file name.
    if (!_TRADE_KINDS.contains(kind)) return {};
    const QImage png = UiParts::game_texture("resources/res_" + kind + ".png");
    if (!png.isNull()) return png;
    // The kit's icon falls back to the drawn .svg.
    std::unique_ptr<PictureBox> icon(UiParts::res_icon(kind, 24));
    return icon->picture();
}

QString SocialSheets::_trade_age(const QString& iso) {
    return social_kit_rules::trade_age(iso, WallClock::now());
}

// The label needs its text before this call, because the tooltip and the filter below copy it
// here. The same label is returned, so the call can be nested in addWidget, as the history sheet
// does.
KitLabel* SocialSheets::_trade_one_line(KitLabel* label, double font_size) {
    label->setWordWrap(false);
    label->setTextFormat(Qt::PlainText);
    // Ignored makes the layout disregard the width hint, so a long text cannot push its row wider.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    label->setProperty("elide", true);
    label->setToolTip(label->text());
    UI::instance().set_min_height(label, social_kit_rules::one_line_height(font_size));
    // Elide on every resize: a QLabel clips, so the shown text is the elided one.
    struct Elider : QObject {
        // Eliding works from this copy; cutting the label's current text instead would lose
        // letters for good after one narrow resize. A setText made later by other code is
        // overwritten from here at the next resize.
        QString full;
        explicit Elider(KitLabel* l) : QObject(l), full(l->text()) { l->installEventFilter(this); }
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Resize) {
                auto* l = static_cast<QLabel*>(o);
                l->setText(l->fontMetrics().elidedText(full, Qt::ElideRight, l->contentsRect().width()));
            }
            return false;
        }
    };
    // The label is the filter's parent and deletes it, so no pointer is kept.
    new Elider(label);
    return label;
}

// current is 0 for the exchange, 1 for the routes and 2 for the history. A tap on another tab
// frees the holder of the open sheet first and then calls the opener of the chosen one with the
// same host.
QWidget* SocialSheets::_trade_tabs(QWidget* host, SheetHolder holder, int current) {
    QPointer<QWidget> guard(host);
    const QColor warm = UiColors::ACCENT_WARM;
    UiParts::Segment seg = UiParts::segment({QString::fromUtf8("Börse"), "Routen", "Historie"},
                                            [guard, holder, current](int index) {
                                                if (index == current) return;
                                                _free(holder);
                                                // Checked after the free and right before use: the
                                                // host may be gone by now, and the QPointer is null
                                                // then.
                                                if (!guard) return;
                                                const KitOpeners& k = kit_openers();
                                                const KitOpeners::HostAction& open =
                                                    index == 0   ? k.open_trade
                                                    : index == 1 ? k.open_trade_routes
                                                                 : k.open_trade_history;
                                                if (open) open(guard);
                                            },
                                            {warm, warm, warm});
    seg.select(current);
    return seg.root;
}

// An empty text or a null action is left out. A given action is added to the card's layout and so
// becomes a child that the card deletes.
KitPanel* SocialSheets::_trade_empty_state(const QString& glyph, const QString& title, const QString& text,
                                           QWidget* action) {
    UI& ui = UI::instance();
    KitPanel* card = UiParts::card(UiColors::TEXT_DIM, false);
    QVBoxLayout* column = card->column();
    ui.set_spacing(column, 6);
    column->addWidget(new Emblem(glyph, UiColors::TEXT_DIM, false, 48), 0, Qt::AlignHCenter);
    KitLabel* head = ui.make_title(title, 16, UiColors::TEXT);
    head->setWordWrap(true);
    head->setAlignment(Qt::AlignHCenter);
    column->addWidget(head);
    if (!text.isEmpty()) {
        KitLabel* body = ui.make_label(text, 12, UiColors::TEXT_DIM);
        body->setWordWrap(true);
        body->setAlignment(Qt::AlignHCenter);
        column->addWidget(body);
    }
    if (action) column->addWidget(action, 0, Qt::AlignHCenter);
    return card;
}

KitPanel* SocialSheets::_trade_note_card(const QString& glyph, const QString& text, const QColor& tone) {
    UI& ui = UI::instance();
    KitPanel* card = UiParts::card(tone, false);
    auto* row_widget = new QWidget;
    QHBoxLayout* row = kit_layout::bare_row(row_widget, 10);
    row->addWidget(new Emblem(glyph, tone, false, 34), 0, Qt::AlignTop);
    KitLabel* label = ui.make_label(text, 13, mix(tone, UiColors::TEXT, 0.35));
    label->setWordWrap(true);
    row->addWidget(label, 1);
    card->column()->addWidget(row_widget);
    return card;
}

// The box is built afresh on each call, so owners can repaint a whole group after one tap and no
// earlier look remains. Normal and Hover get the same look.
void SocialSheets::_trade_paint_choice(KitButton* button, bool selected, const QColor& tone) {
    StyleBox box;
    box.set_corner_radius_all(12);
    box.set_border_width_all(1);
    box.content_margin = {14, 8, 14, 8};
    if (selected) {
        box.bg = dark_tint(tone, 0.22);
        box.border = tone;
        box.shadow_color = with_alpha(tone, 0.28);
        box.shadow_size = 6;
    } else {
        box.bg = DARK_FILL;
        box.border = UiColors::HAIRLINE_DIM;
    }
    const QColor text = selected ? UiColors::TEXT : UiColors::TEXT_DIM;
    for (KitButton::State s : {KitButton::Normal, KitButton::Hover}) {
        button->set_box(s, box);
        button->set_text_color(s, text);
    }
    // A button without an opacity effect yields null here and is left as it is; an existing effect
    // is set back to full so that it no longer dims the new colours.
    if (auto* fade = qobject_cast<QGraphicsOpacityEffect*>(button->graphicsEffect())) fade->setOpacity(1.0);
    button->update();
}

// The picker keeps no selection. A tap calls pick, the owner changes its model and calls paint
// with the chosen and the locked kind. Paint is not run here, so the owner calls it once after
// building as well.
SocialSheets::ResPicker SocialSheets::_trade_res_picker(std::function<void(const QString&)> pick,
                                                        const QHash<QString, double>& stock) {
    UI& ui = UI::instance();
    auto* root = new QWidget;
    QHBoxLayout* row = kit_layout::bare_row(root, 8);
    struct Tile {
        QPointer<KitPanel> panel;
        QPointer<KitLabel> name;
        QPointer<PictureBox> icon;
    };
    auto tiles = std::make_shared<QList<Tile>>();
    // Shared by paint, which writes it, and the tap handlers, which read it; a new lock thus
    // reaches handlers wired long before.
    auto locked = std::make_shared<QString>();
    // Tiles are appended in this order, and paint takes _TRADE_KINDS[i] as the kind of tile i, so
    // skipping a kind here would shift the colours and the lock of later tiles.
    for (const QString& kind : _TRADE_KINDS) {
        StyleBox idle = UiParts::card_style(_trade_tone(kind), false);
        auto* panel = new KitPanel(idle);
        ui.set_min_height(panel, 44);
        QVBoxLayout* column = panel->column();
        ui.set_spacing(column, 2);
        auto* head = new QWidget;
        QHBoxLayout* line = kit_layout::bare_row(head, 6);
        PictureBox* icon = UiParts::res_icon(kind, 24);
        line->addWidget(icon);
        KitLabel* name = ui.make_label(RES_NAMES.value(kind, kind), 14, UiColors::TEXT_DIM);
        line->addWidget(name, 1);
        column->addWidget(head);
        // Rounded down so that the tile does not show a unit that is not there yet: 1999.9 becomes
        // 1999. The figure dates from building; paint does not refresh it.
        if (stock.contains(kind))
            column->addWidget(
                ui.make_caption(UI::fmt_number(std::floor(stock.value(kind))), 11, _trade_tone(kind)));
        row->addWidget(panel, 1);
        tiles->append({panel, name, icon});
        UiParts::on_tap(panel, [kind, locked, pick] {
            if (kind == *locked) return;
            UI::instance().play_sfx("ui_click");
            if (pick) pick(kind);
        });
    }
    ResPicker picker;
    picker.root = root;
    picker.paint = [tiles, locked](const QString& chosen, const QString& locked_kind) {
        *locked = locked_kind;
        for (int i = 0; i < tiles->size(); ++i) {
            const Tile& t = (*tiles)[i];
            if (!t.panel) continue;
            const QString kind = _TRADE_KINDS[i];
            const QColor tone = _trade_tone(kind);
            StyleBox box = UiParts::card_style(tone, false);
            const bool on = kind == chosen;
            if (on) {
                box.bg = dark_tint(tone, 0.2);
                box.border = tone;
                box.set_border_width_all(2);
                box.shadow_color = with_alpha(tone, 0.3);
                box.shadow_size = 8;
            } else {
                box.bg = DARK_FILL;
                box.border = UiColors::HAIRLINE_DIM;
            }
            t.panel->set_style(box);
            if (t.name) _set_text_colour(t.name, on ? UiColors::TEXT : UiColors::TEXT_DIM);
            if (t.icon) t.icon->set_tint(on ? QColor(Qt::white) : QColor(255, 255, 255, int(0.62 * 255)));
            // A widget owns its graphics effect and deletes the old one when another, or null, is
            // set. New effects therefore do not pile up, and an unlocked tile returns to full
            // opacity.
            if (kind == locked_kind) {
                auto* fade = new QGraphicsOpacityEffect(t.panel);
                fade->setOpacity(0.32);
                t.panel->setGraphicsEffect(fade);
            } else {
                t.panel->setGraphicsEffect(nullptr);
            }
        }
    };
    return picker;
}

// Amount and name stay empty until set is called. The setter holds weak pointers, so a call after
// the widgets are gone does nothing.
SocialSheets::AmountBlock SocialSheets::_trade_amount_block(const QString& caption, double number_size) {
    UI& ui = UI::instance();
    auto* root = new QWidget;
    QVBoxLayout* column = kit_layout::bare_column(root, 2);
    column->addWidget(ui.make_caption(caption, 10));
    auto* line_widget = new QWidget;
    QHBoxLayout* line = kit_layout::bare_row(line_widget, 6);
    auto* icon = new PictureBox(_trade_res_texture("metal"));
    ui.set_fixed_size(icon, number_size + 5, number_size + 5);
    line->addWidget(icon, 0, Qt::AlignVCenter);
    KitLabel* amount = ui.make_title("", number_size);
    line->addWidget(amount, 0, Qt::AlignVCenter);
    KitLabel* name = ui.make_label("", 12, UiColors::TEXT_DIM);
    line->addWidget(name, 1, Qt::AlignVCenter);
    column->addWidget(line_widget);
    QPointer<PictureBox> icon_guard(icon);
    QPointer<KitLabel> amount_guard(amount), name_guard(name);
    AmountBlock block;
    block.root = root;
    block.set = [icon_guard, amount_guard, name_guard](const QString& kind, double value,
                                                       const QColor& tone) {
        if (icon_guard) icon_guard->set_picture(_trade_res_texture(kind));
        if (amount_guard) {
            amount_guard->setText(UI::fmt_number(value));
            // A default QColor asks for the colour of the kind. It is invalid yet reports full
            // alpha, so isValid has to catch it; the alpha test catches a valid, fully transparent
            // tone.
            const QColor colour = tone.isValid() && tone.alphaF() > 0 ? tone : _trade_tone(kind);
            _set_text_colour(amount_guard, colour);
        }
        if (name_guard) name_guard->setText(RES_NAMES.value(kind, "?"));
    };
    return block;
}

SocialSheets::DealStrip SocialSheets::_trade_deal_strip(const QString& give_caption,
                                                        const QString& get_caption) {
    StyleBox box;
    box.bg = QColor::fromRgbF(0.035f, 0.06f, 0.11f, 0.9f);
    box.border = UiColors::HAIRLINE_DIM;
    box.set_border_width_all(1);
    box.set_corner_radius_all(14);
    box.content_margin = {12, 10, 12, 10};
    auto* panel = new KitPanel(box);
    auto* row_widget = new QWidget;
    QHBoxLayout* row = kit_layout::bare_row(row_widget, 10);
    AmountBlock give = _trade_amount_block(give_caption, 21);
    AmountBlock get = _trade_amount_block(get_caption, 21);
    row->addWidget(give.root, 1);
    row->addWidget(new TradeArrow("right", UiColors::ACCENT_WARM, 30, true), 0, Qt::AlignVCenter);
    row->addWidget(get.root, 1);
    panel->column()->addWidget(row_widget);
    DealStrip strip;
    strip.root = panel;
    // Holds copies of both setters, as give and get end with this function.
    strip.set = [give_set = give.set, get_set = get.set](const QString& give_kind, double give_amount,
                                                         const QString& get_kind, double get_amount) {
        give_set(give_kind, give_amount, QColor());
        get_set(get_kind, get_amount, QColor());
    };
    return strip;
}

// The value label stays empty until the caller writes to it. With quick set the row gains three
// buttons, and a tap passes the share on, such as 0.5 for half; without quick it is just caption
// and value.
SocialSheets::AmountRow SocialSheets::_trade_amount_row(const QString& caption, const QColor& tone,
                                                        std::function<void(double)> quick) {
    UI& ui = UI::instance();
    auto* root = new QWidget;
    QHBoxLayout* row = kit_layout::bare_row(root, 6);
    row->addWidget(ui.make_caption(caption, 10), 1, Qt::AlignVCenter);
    if (quick) {
        const QList<QPair<QString, double>> shares = {{"25 %", 0.25}, {"50 %", 0.5}, {"Max", 1.0}};
        for (const auto& [text, share] : shares) {
            KitButton* b = ui.make_button(text);
            ui.set_font_size(b, 12);
            _trade_paint_choice(b, false);
            QObject::connect(b, &QAbstractButton::clicked, b, [quick, share] { quick(share); });
            row->addWidget(b, 0, Qt::AlignVCenter);
        }
    }
    KitLabel* value = ui.make_title("", 17, tone);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Keeps the share buttons in place while the number gains digits, as long as it fits.
    if (quick) ui.set_min_width(value, 96);
    row->addWidget(value, 0, Qt::AlignVCenter);
    return {root, value};
}

// A null slider is ignored. Minimum, maximum and step are read at the tap, so the share follows a
// range that changed after the button was built.
void SocialSheets::_trade_slider_share(StepSlider* slider, double share) {
    if (!slider) return;
    slider->set_amount(social_kit_rules::slider_share_value(slider->amount_minimum(),
                                                            slider->amount_maximum(), slider->step(), share));
}

double SocialSheets::_trade_market_price(const QJsonArray& prices, const QString& offer_kind,
                                         const QString& want_kind) {
    return social_kit_rules::market_price(prices, offer_kind, want_kind);
}
