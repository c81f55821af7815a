#pragma once
// `UiParts`: the static widget kit every screen builds from. A class of static operations that is
// never instanced. Builders return new widgets without a parent unless they say otherwise; the
// caller puts them into its tree and owns them from then on. Sizes are canvas units. Main thread
// only.
//
// The operations are implemented per concern: bottom_sheet.cpp (sheets), gesture_taming.cpp (taps,
// drags, scroll-friendly content), small_controls.cpp (buttons, switches, steppers, bars).
#include <QColor>
#include <QPair>
#include <QWidget>
#include <functional>

class BottomSheet;
class KitButton;
class QAbstractButton;
class QAbstractSlider;
class QScrollArea;

class UiParts {
public:
    UiParts() = delete;

    // ---- Bottom sheets ----
    // Opens a bottom sheet over `host`'s window around `content` (not yet in a tree), which the
    // sheet takes over. The caller may keep the sheet by QPointer and close it by freeing it.
    // Nothing without a host or content.
    static BottomSheet* open_sheet(QWidget* host, QWidget* content);
    // Marks `node` as the fixed footer under the scroll area of the sheet that will show
    // `content`; called before open_sheet.
    static void sheet_footer(QWidget* content, QWidget* node);
    // Fits the sheet holding `node` to its content again, 0.02 s and 0.1 s from now; nothing
    // when `node` lies in no sheet.
    static void sheet_remeasure(QWidget* node);
    // A vertical drag-scroll area and the column (spacing 8) inside it, made scroll-friendly.
    static QPair<QScrollArea*, QWidget*> scroll_column();

    // ---- Gesture taming ----
    // A release 12 units or more from its press does not press the button (installed once).
    static void tame_button(QAbstractButton* button);
    // The slider follows only horizontal drags past 10 units; vertical drags scroll instead.
    static void tame_slider(QAbstractSlider* slider);
    // Tames every button under `root` now and every one polished below it later.
    static void scroll_friendly(QWidget* root);
    // Long labels (over 38 characters) under `root` wrap at word boundaries; buttons are tamed.
    static void _soft_wrap_labels(QWidget* root);
    // Calls `action` on a tap (a release within 12 units of its press) on the control, at most
    // once per 60 ms. Each call adds its own watch.
    static void on_tap(QWidget* control, std::function<void()> action);

    // ---- Small controls ----
    // A flat button: the text at `font_size` in `colour`, no face, no sound.
    static KitButton* _flat_button(const QString& text, double font_size, const QColor& colour);
};
