/*
 * Turns control sizes into whole pixel sizes, one capped by total pixel count and the other simply
 * rounded.
 */
#include "render_size.h"

#include <algorithm>
#include <cmath>

std::optional<RenderSize> render_size(const QSizeF& units, double content_scale, double cap,
                                      double quality_scale) {
    if (units.width() < 2 || units.height() < 2) return std::nullopt;
    const double px = units.width() * content_scale, py = units.height() * content_scale;
    // The square root keeps the aspect ratio: 2000 x 1000 pixels with a cap of 500000 give
    // sqrt(0.25) = 0.5, so 1000 x 500.
    const double shrink = std::min(1.0, std::sqrt(cap / std::max(px * py, 1.0))) * quality_scale;
    RenderSize r;
    r.pixels = QSize(std::max(int(std::floor(px * shrink)), 16), std::max(int(std::floor(py * shrink)), 16));
    r.scale = content_scale * shrink;
    return r;
}

QSize viewport_pixels(const QSizeF& canvas, double unit_points, double pixel_ratio) {
    const QSizeF px = canvas * (unit_points * pixel_ratio);
    return QSize(std::max(int(std::lround(px.width())), 1), std::max(int(std::lround(px.height())), 1));
}
