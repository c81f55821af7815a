#include "shell_parts.h"

#include "node_groups.h"
#include "ui_parts.h"

namespace shell_parts {

QImage game_texture(const QString& path, const QString& fallback) {
    const QImage first = UiParts::game_texture(path);
    return first.isNull() && !fallback.isEmpty() ? UiParts::game_texture(fallback) : first;
}

void coach_anchor(QWidget* node, const QString& id) {
    NodeGroups::add(node, "coach_anchor");
    node->setProperty("coach_id", id);
}

} // namespace shell_parts
