/*
 * Keeps the given picture beside a tinted copy that is worked out once per change, so that
 * painting only scales and centres the copy. Both setters go through `set_tint`, and a new picture
 * therefore keeps the tint in force.
 */
#include "picture_box.h"

#include "kit_layout.h"

#include <QEvent>
#include <QLayout>
#include <QPainter>

PictureBox::PictureBox(const QImage& picture, QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    set_picture(picture);
}

void PictureBox::set_picture(const QImage& picture) {
    _picture = picture;
    set_tint(_tint);
}

void PictureBox::set_tint(const QColor& tint) {
    _tint = tint;
    if (_picture.isNull() || tint == QColor(Qt::white)) {
        _shown = _picture;
    } else {
        // Colours are not premultiplied in this format, so colour and opacity can be multiplied
        // separately: an opaque white pixel under a tint of 0.6 with opacity 0.8 becomes 153, 153,
        // 153, 204.
        _shown = _picture.convertToFormat(QImage::Format_ARGB32);
        const float r = tint.redF(), g = tint.greenF(), b = tint.blueF(), a = tint.alphaF();
        for (int y = 0; y < _shown.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(_shown.scanLine(y));
            for (int x = 0; x < _shown.width(); ++x) {
                const QRgb c = line[x];
                line[x] = qRgba(int(qRed(c) * r), int(qGreen(c) * g), int(qBlue(c) * b), int(qAlpha(c) * a));
            }
        }
    }
    update();
}

bool PictureBox::event(QEvent* event) {
    // The alignment belongs to the layout, which may not hold the box yet when `centre_in_row` is
    // called.
    if (event->type() == QEvent::Polish && _centre_in_row)
        if (QLayout* layout = kit_layout::holding_layout(this)) layout->setAlignment(this, Qt::AlignVCenter);
    return QWidget::event(event);
}

void PictureBox::paintEvent(QPaintEvent*) {
    if (_shown.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // A 200 x 100 picture in a 50 x 50 box becomes 50 x 25, with 12.5 left free above and below.
    const QSizeF fitted = QSizeF(_shown.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    QRectF target(QPointF(), fitted);
    target.moveCenter(QRectF(rect()).center());
    p.drawImage(target, _shown);
}
