#pragma once
// The label report of the check scenes: a depth-first walk (a widget before its children, children
// in order) printing "· text" for every label with text and "[text]" for every button.
#include <QStringList>

class QWidget;

struct LabelReportStyle {
    bool indent = false;        // two blanks per depth level below the start
    bool empty_buttons = false; // buttons without text print "[]"
};

// The incoming-fleet cards: from the check's own root, indented, empty buttons printed.
inline constexpr LabelReportStyle CARD_REPORT{true, true};
// The sheets: from the tree root, flat, empty buttons left out.
inline constexpr LabelReportStyle SHEET_REPORT{false, false};

QStringList label_report(const QWidget* start, const LabelReportStyle& style);
// Prints the report, one console line each.
void print_label_report(const QWidget* start, const LabelReportStyle& style);
