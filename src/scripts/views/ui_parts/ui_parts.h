#pragma once
// `UiParts`: the static widget kit every screen builds from. A class of static operations that is
// never instanced. Builders return new widgets without a parent unless they say otherwise; the
// caller puts them into its tree and owns them from then on. Sizes are canvas units. Main thread
// only.
//
// The operations are implemented per concern: gesture_taming.cpp (taps, drags, scroll-friendly
// content).
#include <QWidget>
#include <functional>

class QAbstractButton;
class QAbstractSlider;

class UiParts {
public:
    UiParts() = delete;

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
};
