#include "shell_parts.h"

#include "node_groups.h"
#include "resources.h"
#include "ui.h"

#include <QPainter>

namespace shell_parts {

namespace {
class Picture : public QWidget {
public:
    explicit Picture(QImage picture) : _picture(std::move(picture)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (_picture.isNull()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSizeF s = QSizeF(_picture.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
        p.drawImage(QRectF(QPointF((width() - s.width()) / 2, (height() - s.height()) / 2), s), _picture);
    }

private:
    QImage _picture;
};
} // namespace

QImage game_texture(const QString& path, const QString& fallback) {
    for (const QString& rel : {path, fallback}) {
        if (rel.isEmpty()) continue;
        const QImage image = Resources::image("assets/game/" + rel);
        if (!image.isNull()) return image;
    }
    return {};
}

QWidget* res_icon(const QString& kind, double size) {
    auto* icon = new Picture(game_texture("resources/res_" + kind + ".png", "resources/res_" + kind + ".svg"));
    UI::instance().set_fixed_size(icon, size, size);
    return icon;
}

void coach_anchor(QWidget* node, const QString& id) {
    NodeGroups::add(node, "coach_anchor");
    node->setProperty("coach_id", id);
}

} // namespace shell_parts
