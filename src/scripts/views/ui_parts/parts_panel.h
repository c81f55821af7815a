#pragma once
// A KitPanel that keeps its margins through style changes. QFrame sets its contents margins back to
// its frame widths on polish and on style changes whenever the contents rectangle is empty at that
// moment, which happens to panels whose margins (style margins plus shadow room) exceed their
// size before the first layout. Owned by its parent; main thread only.
#include "kit_panel.h"

#include <QEvent>

class PartsPanel : public KitPanel {
public:
    using KitPanel::KitPanel;

protected:
    bool event(QEvent* e) override {
        const bool result = KitPanel::event(e);
        if (e->type() == QEvent::Polish || e->type() == QEvent::StyleChange ||
            e->type() == QEvent::ParentChange)
            apply_units();
        return result;
    }
};
