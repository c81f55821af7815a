// Flat buttons, foldable sections, the segmented switch, the number stepper and thin bars.
#include "colour_box.h"
#include "frame_timer.h"
#include "kit_button.h"
#include "kit_label.h"
#include "kit_layout.h"
#include "kit_panel.h"
#include "thin_bar.h"
#include "ui.h"
#include "ui_parts.h"
#include "ui_parts_rules.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace {
QColor rgba(double r, double g, double b, double a) {
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}

// The state of a foldable section; a child of its root, so it dies with it.
class FoldState : public QObject {
public:
    // The root is the QObject parent and so the owner; the widgets are held by QPointer, which
    // turns null if one of them is deleted first.
    FoldState(QWidget* root, QWidget* body, KitLabel* arrow, std::function<void(QWidget*)> fill)
        : QObject(root), root(root), body(body), arrow(arrow), fill(std::move(fill)) {}
    QPointer<QWidget> root, body;
    QPointer<KitLabel> arrow;
    std::function<void(QWidget*)> fill;
    bool open = false;
    bool filled = false;

    // Opens or closes the section: fills the body on the first opening, then shows or hides it,
    // turns the arrow and has the surrounding sheet fit its new height. Closing hides the body
    // without emptying it, so its widgets keep their state until the next opening.
    void set_open(bool v) {
        if (!body || !arrow) return;
        if (v && !filled) {
            // Set before the call, so that a `fill` which opens the section again does not fill it
            // twice.
            filled = true;
            if (fill) fill(body);
            // Must follow `fill`, since the labels to wrap do not exist before it.
            UiParts::_soft_wrap_labels(body);
        }
        open = v;
        body->setVisible(v);
        arrow->setText(v ? "▼" : "▶");
        UiParts::sheet_remeasure(root);
    }
};

// The selected index of a segment and its buttons.
struct SegmentState {
    // The click handlers and the returned `select` share this state and may outlive the widgets,
    // hence the QPointers and the null test in `paint`.
    QList<QPointer<KitButton>> buttons;
    QList<QColor> accents;
    int selected = 0;

    // Restyles all buttons from `selected`, so the previously selected one loses its pill without
    // being tracked.
    void paint() {
        for (int i = 0; i < buttons.size(); ++i) {
            if (!buttons[i]) continue;
            const bool on = i == selected;
            // Accents may be fewer than labels: with one accent and three labels, the second and
            // third button use `ACCENT`.
            const QColor accent = i < accents.size() ? accents[i] : UI::ACCENT;
            StyleBox pill;
            pill.set_corner_radius_all(19);
            pill.content_margin = {10, 0, 10, 0};
            if (on) {
                // A dark tint of the accent: red 1, green 0.5, blue 0 gives 0.32, 0.19, 0.07. The
                // largest possible channel is 0.37, so nothing needs clamping.
                pill.bg = rgba(0.3 * accent.redF() + 0.02, 0.3 * accent.greenF() + 0.04,
                               0.3 * accent.blueF() + 0.07, 0.95);
                pill.border = with_alpha(accent, 0.75);
                pill.set_border_width_all(1);
                pill.shadow_color = with_alpha(accent, 0.18);
                pill.shadow_size = 6;
            }
            // The same look goes to each button state, so hovering or pressing does not hide which
            // segment is selected.
            for (int s = 0; s < KitButton::STATE_COUNT; ++s) {
                buttons[i]->set_box(KitButton::State(s), pill);
                buttons[i]->set_text_color(KitButton::State(s), on ? UI::TEXT : UI::TEXT_DIM);
            }
        }
    }
};

// One instance is shared by both buttons and by the returned `get` and `set`, so they all see the
// same value.
struct StepperState {
    int minimum = 0, maximum = 0, value = 0;
    QPointer<KitLabel> shown;
    std::function<void(int)> on_change;
    int repeats = 0;

    void apply(int v, bool from_button) {
        // std::clamp needs a lower bound no greater than the upper one. With minimum 3 and maximum
        // 1 the range shrinks to 3 alone.
        v = std::clamp(v, minimum, std::max(minimum, maximum));
        // Holding a button at a limit ends here, so `on_change` is not called again for an
        // unchanged value.
        if (v == value) return;
        value = v;
        if (shown) shown->setText(QString::number(v));
        // Called last, so that a callback reading the stepper gets the new value. `from_button` is
        // false for `set`, which lets a caller correct the value inside its own callback without a
        // loop.
        if (from_button && on_change) on_change(v);
    }
};

// While `button` is held, steps the stepper: once at once, then after 0.35 s twice 0.35 s apart,
// then every 0.07 s, in larger steps the longer it is held.
void hold_to_repeat(KitButton* button, const std::shared_ptr<StepperState>& state, int direction) {
    // A child of the button and the context of the connections below, so the repeating ends with
    // the button.
    auto* timer = new FrameTimer(button);
    auto expiries = std::make_shared<int>(0);
    QObject::connect(button, &QAbstractButton::pressed, timer, [state, direction, timer, expiries] {
        state->repeats = 0;
        *expiries = 0;
        state->apply(state->value + direction, true);
        timer->start(ui_parts_rules::STEPPER_FIRST_REPEAT);
    });
    QObject::connect(button, &QAbstractButton::released, timer, &FrameTimer::stop);
    QObject::connect(timer, &FrameTimer::timeout, timer, [state, direction, timer, expiries, button] {
        // A drag guard may end the press without a release.
        if (!button->isDown()) {
            timer->stop();
            return;
        }
        state->repeats += 1;
        // A larger step may overshoot; `apply` clamps it, so a step of 5 from 97 with a maximum of
        // 100 lands on 100.
        state->apply(state->value + direction * ui_parts_rules::stepper_step(state->repeats), true);
        // Switches to the short interval exactly once: steps come at 0, 0.35, 0.70, 0.77 and 0.84
        // s. Testing for 2 or more would restart the timer at each expiry.
        if (++*expiries == 2) timer->start(ui_parts_rules::STEPPER_REPEAT);
    });
}
} // namespace

KitButton* UiParts::_flat_button(const QString& text, double font_size, const QColor& colour) {
    UI& ui = UI::instance();
    auto* b = new KitButton(text);
    ui.set_font(b, ui.default_font(), font_size);
    StyleBox face;
    // All states share one face with the same margins, so the text does not shift when pressed;
    // feedback comes from the text colours alone.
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

UiParts::FoldSection UiParts::fold_section(const QString& title, const QString& info, bool open,
                                           std::function<void(QWidget*)> fill, const QColor& accent) {
    UI& ui = UI::instance();
    auto* root = new QWidget;
    QVBoxLayout* column = kit_layout::bare_column(root, 6);

    auto* head = new QWidget;
    ui.set_min_height(head, ui.tap());
    QHBoxLayout* row = kit_layout::bare_row(head, 8);
    auto* mark = new ColourBox(accent);
    ui.set_fixed_size(mark, 3, 12);
    row->addWidget(mark, 0, Qt::AlignVCenter);
    KitLabel* caption = ui.make_caption(title, 12, CAPTION_PALE);
    // The labels let the pointer through to the head, which is the widget that `on_tap` watches.
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(caption);
    auto* line = new ColourBox(UI::HAIRLINE_DIM);
    ui.set_min_width(line, 12);
    ui.set_fixed_height(line, 1);
    // Takes the spare width, which pushes the info text and the arrow to the far end.
    line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->addWidget(line, 1, Qt::AlignVCenter);
    if (!info.isEmpty()) {
        KitLabel* info_label = ui.make_label(info, 12, UI::TEXT_DIM);
        info_label->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(info_label);
    }
    KitLabel* arrow = ui.make_label("▶", 11, accent);
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    arrow->setAlignment(Qt::AlignCenter);
    ui.set_fixed_width(arrow, 16);
    row->addWidget(arrow);

    auto* body = new QWidget;
    kit_layout::bare_column(body, 8);
    // Matches the initial `open = false` and the "▶" arrow; `set_open` changes all three together.
    body->hide();
    column->addWidget(head);
    column->addWidget(body);

    auto* state = new FoldState(root, body, arrow, std::move(fill));
    // The tap handler and the returned operations hold this weak pointer, because the state dies
    // with the root while they may live on.
    QPointer<FoldState> weak(state);
    on_tap(head, [weak] {
        if (!weak) return;
        UI::instance().play_sfx("ui_click");
        weak->set_open(!weak->open);
    });
    // Here `fill` runs before this function returns, so it cannot use the FoldSection the caller
    // is about to receive. No click sound is played.
    if (open) state->set_open(true);
    return {root, body,
            [weak](bool v) {
                if (weak) weak->set_open(v);
            },
            [weak] { return weak && weak->open; }};
}

UiParts::Segment UiParts::segment(const QStringList& labels, std::function<void(int)> on_pick,
                                  const QList<QColor>& accents) {
    UI& ui = UI::instance();
    StyleBox pill_panel = ui.glass_style(22, rgba(0.045, 0.075, 0.13, 0.78), UI::HAIRLINE_DIM);
    pill_panel.set_content_margin_all(3);
    pill_panel.shadow_size = 0;
    pill_panel.shadow_color = Qt::transparent;
    auto* root = new KitPanel(pill_panel);
    auto* row_widget = new QWidget;
    QHBoxLayout* row = kit_layout::bare_row(row_widget, 3);
    root->column()->addWidget(row_widget);

    auto state = std::make_shared<SegmentState>();
    state->accents = accents;
    for (int i = 0; i < labels.size(); ++i) {
        auto* b = new KitButton(labels[i]);
        ui.set_font(b, ui.default_font(), 14);
        ui.set_min_height(b, 40);
        b->setFocusPolicy(Qt::NoFocus);
        // The text's width is ignored and each button has stretch 1, so all segments are equally
        // wide whatever their labels say.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(b, 1);
        state->buttons.append(b);
        QObject::connect(b, &QAbstractButton::clicked, b, [state, i, on_pick] {
            UI::instance().play_sfx("ui_click");
            // Selection and look are updated before `on_pick`, which also runs when the selected
            // segment is pressed again.
            state->selected = i;
            state->paint();
            if (on_pick) on_pick(i);
        });
    }
    state->paint();
    // The index is not checked: one outside the labels leaves no button highlighted.
    return {root, [state](int i) {
                state->selected = i;
                state->paint();
            }};
}

UiParts::Stepper UiParts::stepper(int minimum, int maximum, int start, std::function<void(int)> on_change) {
    UI& ui = UI::instance();
    auto state = std::make_shared<StepperState>();
    state->minimum = minimum;
    state->maximum = maximum;
    // The start value is clamped like later ones, but without a call to `on_change`.
    state->value = std::clamp(start, minimum, std::max(minimum, maximum));
    state->on_change = std::move(on_change);

    auto* row_widget = new QWidget;
    QHBoxLayout* row = kit_layout::bare_row(row_widget, 4);
    const auto make = [&ui](const QString& text) {
        KitButton* b = ui.make_button(text, UI::TEXT_DIM);
        ui.set_min_size(b, 44, 44);
        ui.set_fixed_size(b, 44, 44);
        return b;
    };
    KitButton* minus = make("−");
    KitButton* plus = make("+");
    state->shown = ui.make_label(QString::number(state->value), 17, UI::TEXT);
    state->shown->setAlignment(Qt::AlignCenter);
    // Keeps "+" in place while short numbers change their digit count.
    ui.set_min_width(state->shown, 40);
    state->shown->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    row->addWidget(minus);
    row->addWidget(state->shown);
    row->addWidget(plus);
    row->addStretch(1);
    hold_to_repeat(minus, state, -1);
    hold_to_repeat(plus, state, +1);
    // The functions own a share of the state, so `get` still answers after the row is freed; `set`
    // clamps to the range like a button press.
    return {row_widget, [state] { return state->value; }, [state](int v) { state->apply(v, false); }};
}

ThinBar* UiParts::progress_bar(double fraction, const QColor& colour, double height) {
    return new ThinBar(fraction, colour, height);
}
