/*
 * Collects the texts of a widget tree by recursion into one list, which the printing function then
 * writes line by line.
 */
#include "label_report.h"

#include "console.h"

#include <QAbstractButton>
#include <QLabel>

namespace {
// Depth grows with every widget level, including plain containers that print nothing, so the
// indent shows the real nesting.
void walk(const QWidget* w, int depth, const LabelReportStyle& style, QStringList& out) {
    const QString pad = style.indent ? QString(depth * 2, ' ') : QString();
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        if (!label->text().isEmpty()) out << pad + "· " + label->text();
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        if (style.empty_buttons || !button->text().isEmpty()) out << pad + "[" + button->text() + "]";
    }
    // Children of labels and buttons are walked as well; children that are not widgets, such as
    // layouts, are skipped.
    for (const QObject* child : w->children())
        if (const auto* cw = qobject_cast<const QWidget*>(child)) walk(cw, depth + 1, style, out);
}
} // namespace

QStringList label_report(const QWidget* start, const LabelReportStyle& style) {
    QStringList out;
    // A null start gives an empty report.
    if (start) walk(start, 0, style, out);
    return out;
}

void print_label_report(const QWidget* start, const LabelReportStyle& style) {
    for (const QString& line : label_report(start, style))
        console_line(line);
}
