/*
 * Looks the picture up through UiParts and tries a non-empty fallback only when the first image is
 * null; if both fail, the result is null.
 */
#include "shell_parts.h"

#include "ui_parts.h"

namespace shell_parts {

QImage game_texture(const QString& path, const QString& fallback) {
    const QImage first = UiParts::game_texture(path);
    return first.isNull() && !fallback.isEmpty() ? UiParts::game_texture(fallback) : first;
}

} // namespace shell_parts
