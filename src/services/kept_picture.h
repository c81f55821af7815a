#pragma once
// A widget's own drawing kept as a picture: painted again at the same size, pixel ratio and look,
// it only copies the picture (widgets over animated pictures repaint whenever something moves
// under them). A look is painted once directly; only when it paints the same again is a picture
// made, and only up to `MAX_PIXELS` device pixels. The pictures live in the program's pixmap
// cache, whose limit bounds them all. `Look` is any value with ==. Main thread.
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <optional>

template <typename Look>
class KeptPicture {
public:
    static constexpr int MAX_PIXELS = 256 * 256;

    KeptPicture() = default;
    KeptPicture(const KeptPicture&) = delete;
    KeptPicture& operator=(const KeptPicture&) = delete;
    ~KeptPicture() { QPixmapCache::remove(_key); }

    bool kept() const {
        QPixmap picture;
        return QPixmapCache::find(_key, &picture);
    }

    // Paints into `p` at the widget's origin, with `draw(QPainter&)` or from the kept picture.
    template <typename Draw>
    void paint(QPainter& p, QSize size, qreal ratio, const Look& look, Draw&& draw) {
        const QSize pixels = (QSizeF(size) * ratio).toSize();
        const bool same = _look && *_look == look && _size == size && _ratio == ratio;
        if (!same || qint64(pixels.width()) * pixels.height() > MAX_PIXELS) {
            _look = look, _size = size, _ratio = ratio;
            QPixmapCache::remove(_key);
            draw(p);
            return;
        }
        QPixmap picture;
        if (!QPixmapCache::find(_key, &picture)) {
            picture = QPixmap(pixels);
            picture.setDevicePixelRatio(ratio);
            picture.fill(Qt::transparent);
            QPainter into(&picture);
            draw(into);
            into.end();
            _key = QPixmapCache::insert(picture);
        }
        p.drawPixmap(0, 0, picture);
    }

private:
    std::optional<Look> _look;
    QSize _size;
    qreal _ratio = 0;
    QPixmapCache::Key _key;
};
