#pragma once
// Small helpers of the screens: a game picture with a fallback path, and the coach anchor mark
// (the group `coach_anchor` with the `coach_id` the tutorial coach looks anchors up by) for as
// long as the widget kit does not offer its own. Main thread only.
#include <QImage>
#include <QString>
#include <QWidget>

namespace shell_parts {

// The game picture at `path` under "assets/game/", or the fallback's when the first is missing.
QImage game_texture(const QString& path, const QString& fallback = {});
// Adds `node` to the group `coach_anchor` with its `coach_id`.
void coach_anchor(QWidget* node, const QString& id);

} // namespace shell_parts
