#pragma once
// Layout lookups shared by the kit's widgets. Main thread only.
class QLayout;
class QWidget;

namespace kit_layout {

// The layout, possibly nested inside the parent's layout, that holds `w` directly; null when none.
QLayout* holding_layout(QWidget* w);

} // namespace kit_layout
