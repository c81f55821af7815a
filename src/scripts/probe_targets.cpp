/*
 * Finds the widget that a probe should tap or scroll. `top_levels` lists the window's layers from
 * the top down, and both searches walk such a list in order, so a control in an overlay is found
 * before one beneath it.
 */
#include "probe_targets.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QWidget>

namespace probe_targets {

QList<QWidget*> top_levels(QWidget* any) {
    QList<QWidget*> out;
    if (!any) return out;
    // The children list is the stacking order, lowest first.
    const QObjectList& children = any->window()->children();
    // Walked backwards to put the topmost first; children that are windows of their own are left
    // out.
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        if (auto* w = qobject_cast<QWidget*>(*it); w && !w->isWindow()) out.append(w);
    return out;
}

// An empty optional means the widget is neither a label nor a button, which differs from one whose
// text is empty.
std::optional<QString> control_text(const QWidget* control) {
    if (auto* label = qobject_cast<const QLabel*>(control)) return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
    return std::nullopt;
}

QWidget* find_tap(const QList<QWidget*>& tops, const probe_rules::TapQuery& query) {
    int skip = query.skip;
    for (QWidget* top : tops) {
        const QWidget* window = top->window();
        for (QWidget* control : top->findChildren<QWidget*>()) {
            const std::optional<QString> text = control_text(control);
            // Hidden controls are dropped before the skip count, so they do not use it up. The
            // count runs on across layers.
            if (!text || !control->isVisibleTo(window) || !text->toLower().contains(query.text)) continue;
            if (skip-- > 0) continue;
            return control;
        }
    }
    return nullptr;
}

// Searches only inside each layer, so a layer that is itself a scroll area does not count.
QAbstractScrollArea* find_scroll(const QList<QWidget*>& tops, const QSet<const QWidget*>& skip) {
    for (QWidget* top : tops) {
        if (skip.contains(top)) continue;
        if (auto* area = top->findChild<QAbstractScrollArea*>()) return area;
    }
    return nullptr;
}

} // namespace probe_targets
