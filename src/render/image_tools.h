#pragma once
// Picture helpers of the offline renderers and check scenes: Lanczos resizing (three lobes,
// widened when shrinking, on premultiplied colour so transparent edges do not darken) and
// cropping to the rectangle that holds non-transparent pixels. Plain functions; any thread.
#include <QImage>
#include <QRect>

class ImageTools {
public:
    static QImage resize_lanczos(const QImage& image, QSize size);
    // The smallest rectangle around every pixel with alpha above 0; null when there is none.
    static QRect used_rect(const QImage& image);
    // The used rectangle grown by `margin` and cut to the picture; the picture itself when that
    // rectangle is not larger than `min_side` both ways, or there is none.
    static QImage crop_to_used(const QImage& image, int margin, int min_side);
};
