#pragma once
// What the shell's sheets share: the game screen's sheet slot (one sheet at a time), the link
// buttons that free it before they act, labels in the sheets' sizes and the notices. Main thread.
#include "ui_colors.h"

#include <QColor>
#include <QString>
#include <functional>

class BottomSheet;
class GameHost;
class KitButton;
class KitLabel;
class QWidget;

namespace sheet_slot {

// Frees the sheet the host's slot holds, if any.
void free_sheet(GameHost* host);
// Opens `content` as a bottom sheet on the host and stores it in the slot; the previous sheet
// must have been freed by the caller. Null without a host.
BottomSheet* open(GameHost* host, QWidget* content);
// A standard button 44 high whose press frees the sheet in the slot, then runs `action`.
KitButton* link_button(GameHost* host, const QString& text, const QColor& accent,
                       std::function<void()> action);
// A label of the kit, wrapping at word boundaries (and inside a word too long for the line)
// when `wrap`. Always plain text.
KitLabel* label(const QString& text, double size, const QColor& colour = UiColors::TEXT, bool wrap = false);
// Recolours a label's text.
void set_colour(QWidget* label, const QColor& colour);
// A toast through the client state.
void notice(const QString& text, const QColor& colour);

} // namespace sheet_slot
