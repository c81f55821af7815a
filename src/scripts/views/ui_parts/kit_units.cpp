/*
 * Derives the canvas scale from a window's size and applies it to minimum sizes.
 */
#include "kit_units.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace kit_units {

double unit() {
    const QWidget* window = QApplication::activeWindow();
    if (!window) {
        const auto tops = QApplication::topLevelWidgets();
        for (const QWidget* w : tops)
            if (w->isVisible()) {
                window = w;
                break;
            }
    }
    if (!window || window->width() <= 0 || window->height() <= 0) return 1.0;
    // The tighter side decides: 416 by 900 gives 0.8.
    return std::clamp(std::min(window->width() / 520.0, window->height() / 900.0), 0.72, 1.0);
}

void ensure_tap(QWidget* control) {
    // Rounds up to whole units: at 0.75, 44 / 0.75 is 58.7, so 59 units or 44 points. Existing
    // larger minimums stay.
    const int tap = int(std::ceil(44.0 / unit() - 1e-9) * unit());
    control->setMinimumSize(std::max(control->minimumWidth(), tap), std::max(control->minimumHeight(), tap));
}

void set_min_width(QWidget* control, double units) {
    control->setMinimumWidth(int(std::lround(points(units))));
}

} // namespace kit_units
