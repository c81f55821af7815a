#pragma once
// The render-size rule of off-screen viewports shown stretched over a 2D control: the control's
// size times the window's content scale gives pixels; above `cap` pixels in all they shrink by
// sqrt(cap / pixels) (then by the caller's quality scale); never below 16 on a side. Nothing is
// resized while the control is under 2 units either way (none). Plain function; any thread.
#include <QSize>
#include <QSizeF>
#include <optional>

struct RenderSize {
    QSize pixels;
    // Viewport pixels per control unit: content scale x shrink.
    double scale = 1;
};

std::optional<RenderSize> render_size(const QSizeF& control_units, double content_scale, double cap,
                                      double quality_scale = 1.0);

// The pixel size of a viewport that fills a control of `canvas` units: canvas x unit_points x the
// device pixel ratio, rounded to whole pixels, at least 1 on a side.
QSize viewport_pixels(const QSizeF& canvas, double unit_points, double pixel_ratio);
