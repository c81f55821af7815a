#pragma once
// What the benchmark tools share: the median of a run's timings and the anchor that every frame
// figure stands beside. Main thread, with the renderer's context available.
#include <QSize>
#include <QStringList>
#include <vector>

class Viewport;

namespace bench {

double median(std::vector<double> values);

// "--frames=N" among a tool's arguments (at least 1), else `fallback`.
int frames_option(const QStringList& args, int fallback);

// Sizes `viewport` to `size` with 2x multisampling, as the frames are measured; without an OpenGL
// context, says on standard error that `what` cannot run here and gives false.
bool prepare(Viewport& viewport, QSize size, const char* what);

// What every frame of a target costs whatever it draws: the multisampled target cleared, resolved
// and read back as the frames are; the median over `frames`, in ms (0 without a context).
double anchor_ms(QSize size, int msaa, bool hdr, int frames);
double anchor_ms(const Viewport& viewport, int frames);

} // namespace bench
