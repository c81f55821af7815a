#pragma once
// Layout lookups shared by the kit's widgets. Main thread only.
class QHBoxLayout;
class QLayout;
class QVBoxLayout;
class QWidget;

namespace kit_layout {

// The layout, possibly nested inside the parent's layout, that holds `w` directly; null when none.
QLayout* holding_layout(QWidget* w);

// A row or column layout set on `w` (none when null), without margins, its spacing in points.
QHBoxLayout* bare_row(QWidget* w, double spacing);
QVBoxLayout* bare_column(QWidget* w, double spacing);

} // namespace kit_layout
