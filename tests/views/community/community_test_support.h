#pragma once
// Helpers of the community tests: a fixed wall-clock moment, times before it as ISO-8601 text,
// typing into a field and the sheets a window shows.
#include "shell_test_support.h"

#include <QList>
#include <QString>

class BottomSheet;
class QWidget;

// The wall-clock moment the tests' replies are dated from: 2026-01-01T00:00:00Z.
inline constexpr double NOW = 1767225600;

// `seconds` before NOW as ISO-8601 UTC text.
QString iso_before(double seconds);
// Types each character as a key press carrying its text (QTest's key clicks take ASCII only).
void type_text(QWidget* field, const QString& text);
// The visible bottom sheets under `window`, in tree order.
QList<BottomSheet*> visible_sheets(QWidget* window);
