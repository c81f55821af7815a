/*
 * Measures how frames compare with a fixed cost: the median of a run's times, and an anchor that
 * clears, resolves and reads back a target with nothing drawn in it. The viewport overload takes
 * size, multisampling and HDR from the viewport, so its anchor matches the frames beside it.
 */
#include "bench_support.h"

#include "render_targets.h"
#include "renderer.h"
#include "viewport.h"

#include <QElapsedTimer>
#include <QOpenGLExtraFunctions>
#include <algorithm>
#include <cstdio>

namespace bench {

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // An even count gives the upper of the two middle values: 1, 2, 3, 9 gives index 2, so 3.
    return values.empty() ? 0.0 : values[values.size() / 2];
}

int frames_option(const QStringList& args, int fallback) {
    int frames = fallback;
    // The last of several options wins, and a value that is no number reads as 0 and becomes 1.
    for (const QString& a : args)
        if (a.startsWith("--frames=")) frames = std::max(1, a.mid(9).toInt());
    return frames;
}

bool prepare(Viewport& viewport, QSize size, const char* what) {
    if (!viewport.available()) {
        std::fprintf(stderr, "No OpenGL context: %s cannot run here.\n", what);
        return false;
    }
    viewport.set_size(size);
    viewport.set_msaa(2);
    return true;
}

double anchor_ms(QSize size, int msaa, bool hdr, int frames) {
    RenderTargets targets;
    if (!Renderer::make_current() || !targets.ensure(size, msaa, hdr)) return 0;
    auto* f = Renderer::gl();
    std::vector<double> times;
    QElapsedTimer clock;
    for (int i = 0; i < frames; ++i) {
        clock.start();
        targets.bind_scene();
        f->glClearColor(0.1f, 0.1f, 0.1f, 1);
        f->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        targets.resolve();
        targets.read_output(true);
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    return median(times);
}

double anchor_ms(const Viewport& viewport, int frames) {
    return anchor_ms(viewport.size(), viewport.msaa(), viewport.hdr(), frames);
}

} // namespace bench
