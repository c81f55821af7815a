#pragma once
// A game picture with a fallback path, as the dock, the console head and the top bar look up their
// icons. Main thread only.
#include <QImage>
#include <QString>

namespace shell_parts {

// The game picture at `path` under "assets/game/", or the fallback's when the first is missing.
QImage game_texture(const QString& path, const QString& fallback = {});

} // namespace shell_parts
