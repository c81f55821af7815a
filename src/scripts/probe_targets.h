#pragma once
// What the command-line probes look for in the widget tree: the window's top-level nodes, the
// label or button a "--tipp=" taps and the scroll area a swipe drags. Main thread only; the
// widgets returned belong to their tree and are valid until the next turn of the event loop.
#include "probe_rules.h"

#include <QList>
#include <QSet>
#include <QString>

class QAbstractScrollArea;
class QWidget;

namespace probe_targets {

// The window's top-level nodes (the children of its root widget: the screens and the overlay
// layers), the topmost (the last added) first.
QList<QWidget*> top_levels(QWidget* any);
// The text of a label or button; none for other controls.
std::optional<QString> control_text(const QWidget* control);
// The labels and buttons visible in the tree whose text in lower case holds the query's text, in
// tree order through `tops` in the order given, after passing over the query's `skip` matches.
QWidget* find_tap(const QList<QWidget*>& tops, const probe_rules::TapQuery& query);
// The first scroll area in the first of `tops` (passing over `skip`) that holds one.
QAbstractScrollArea* find_scroll(const QList<QWidget*>& tops, const QSet<const QWidget*>& skip);

} // namespace probe_targets
