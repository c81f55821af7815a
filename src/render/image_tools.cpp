/*
 * Resizes in two passes, across and then down, with filter weights worked out once per column and
 * row, and finds or crops to the visible part of a picture. `crop_to_used` relies on `used_rect`
 * for its rectangle.
 */
#include "image_tools.h"

#include <cmath>
#include <vector>

namespace {
constexpr int LOBES = 3;

double lanczos(double x) {
    // The formula would be 0 / 0 here; its limit is 1.
    if (x == 0) return 1;
    if (std::fabs(x) >= LOBES) return 0;
    const double px = M_PI * x;
    // Weights turn negative outside the main lobe: 0.5 gives about 0.61, 1.5 about -0.14. Sums can
    // therefore leave 0..255.
    return LOBES * std::sin(px) * std::sin(px / LOBES) / (px * px);
}

struct Weights {
    std::vector<int> first;
    std::vector<int> count;
    std::vector<float> weights; // `count[i]` entries from `offset[i]`
    std::vector<size_t> offset;
};

// Weights of the source pixels for each destination pixel along one axis.
Weights weights_for(int src, int dst) {
    Weights w;
    const double scale = double(src) / double(dst);
    // Shrinking widens the filter so that every source pixel counts; enlarging keeps it at three
    // pixels each side.
    const double support = LOBES * std::max(1.0, scale);
    const double filter_scale = std::max(1.0, scale);
    for (int i = 0; i < dst; ++i) {
        // Pixel centres sit at halves. From 100 to 50 pixels, i = 10 has its centre at 21 and a
        // support of 6, so it reads pixels 15 to 27.
        const double centre = (i + 0.5) * scale;
        const int lo = std::max(0, int(std::floor(centre - support))),
                  hi = std::min(src - 1, int(std::ceil(centre + support)));
        w.first.push_back(lo);
        // Must be taken before this pixel's weights are added, as it marks where they start.
        w.offset.push_back(w.weights.size());
        double sum = 0;
        const size_t start = w.weights.size();
        for (int j = lo; j <= hi; ++j) {
            const double v = lanczos((j + 0.5 - centre) / filter_scale);
            w.weights.push_back(float(v));
            sum += v;
        }
        // Makes the weights add up to 1, so flat areas keep their brightness, also at borders
        // where the filter is cut off.
        if (sum != 0)
            for (size_t k = start; k < w.weights.size(); ++k)
                w.weights[k] = float(w.weights[k] / sum);
        w.count.push_back(hi - lo + 1);
    }
    return w;
}
} // namespace

QImage ImageTools::resize_lanczos(const QImage& image, QSize size) {
    if (image.isNull() || size.isEmpty()) return {};
    const QImage src = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const int sw = src.width(), sh = src.height(), dw = size.width(), dh = size.height();
    const Weights wx = weights_for(sw, dw), wy = weights_for(sh, dh);
    // Horizontal pass into floats, then vertical into the result.
    std::vector<float> mid(size_t(dw) * size_t(sh) * 4);
    for (int y = 0; y < sh; ++y) {
        const uchar* row = src.constScanLine(y);
        for (int x = 0; x < dw; ++x) {
            float acc[4] = {0, 0, 0, 0};
            const float* w = &wx.weights[wx.offset[size_t(x)]];
            for (int k = 0; k < wx.count[size_t(x)]; ++k) {
                const uchar* p = row + (wx.first[size_t(x)] + k) * 4;
                for (int c = 0; c < 4; ++c)
                    acc[c] += w[k] * p[c];
            }
            // Stored unrounded and unclamped, so overshoot from this pass can still cancel out in
            // the vertical one.
            float* out = &mid[(size_t(y) * size_t(dw) + size_t(x)) * 4];
            for (int c = 0; c < 4; ++c)
                out[c] = acc[c];
        }
    }
    QImage result(dw, dh, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < dh; ++y) {
        uchar* row = result.scanLine(y);
        const float* w = &wy.weights[wy.offset[size_t(y)]];
        for (int x = 0; x < dw; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (int k = 0; k < wy.count[size_t(y)]; ++k) {
                const float* p = &mid[(size_t(wy.first[size_t(y)] + k) * size_t(dw) + size_t(x)) * 4];
                for (int c = 0; c < 4; ++c)
                    acc[c] += w[k] * p[c];
            }
            // The negative lobes can push values out of range. Colour is held to this alpha below:
            // 130 at alpha 128 becomes 128.
            const float alpha = std::clamp(acc[3], 0.0f, 255.0f);
            row[x * 4 + 3] = uchar(std::lround(alpha));
            // Premultiplied colour never exceeds its alpha.
            for (int c = 0; c < 3; ++c)
                row[x * 4 + c] = uchar(std::lround(std::clamp(acc[c], 0.0f, alpha)));
        }
    }
    return result.convertToFormat(image.hasAlphaChannel() ? image.format() : QImage::Format_RGB32);
}

QRect ImageTools::used_rect(const QImage& image) {
    // Puts alpha in the fourth byte whatever the input format; a picture without alpha reads as
    // fully opaque.
    const QImage src = image.convertToFormat(QImage::Format_RGBA8888);
    int left = src.width(), top = src.height(), right = -1, bottom = -1;
    for (int y = 0; y < src.height(); ++y) {
        const uchar* row = src.constScanLine(y);
        for (int x = 0; x < src.width(); ++x)
            if (row[x * 4 + 3] > 0) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    }
    // `right` stays -1 when no pixel was found. Both corners are inclusive: columns 2 to 5 give a
    // width of 4.
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

QImage ImageTools::crop_to_used(const QImage& image, int margin, int min_side) {
    const QRect used = used_rect(image);
    if (used.isNull()) return image;
    // Without the cut, `copy` would fill the area beyond the picture with blank pixels. Columns 2
    // to 5 with margin 3 become 0 to 8 in a picture 10 wide.
    const QRect rect = used.adjusted(-margin, -margin, margin, margin).intersected(image.rect());
    if (rect.width() <= min_side || rect.height() <= min_side) return image;
    return image.copy(rect);
}
