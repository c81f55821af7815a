#pragma once
// Game pictures, resource icons and coach anchors as the screens use them, for as long as the
// widget kit does not offer its own: "assets/game/" pictures by relative path (the first that
// exists of a path and its fallback), a square resource icon, and the mark the tutorial coach
// looks anchors up by. Main thread only; the icon belongs to whoever adds it.
#include <QImage>
#include <QString>
#include <QWidget>

namespace shell_parts {

// The picture under "assets/game/", or the fallback's when the first is missing; null without both.
QImage game_texture(const QString& path, const QString& fallback = {});
// A square picture control of `size` canvas units showing "resources/res_<kind>.png" (or .svg).
QWidget* res_icon(const QString& kind, double size);
// Adds `node` to the group `coach_anchor` with its `coach_id`.
void coach_anchor(QWidget* node, const QString& id);

} // namespace shell_parts
