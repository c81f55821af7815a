// orbanel-render-demo: a lit, shadowed, glowing scene of the 3D renderer.
//   --shot=FILE   renders the scene at 1280 x 720, saves it as PNG and quits
//   --bench=N     renders N frames at 1280 x 720 and prints the median frame time beside its anchor
//                 (clearing, resolving and reading back the same target N times), then N frames
//                 more with timer queries and the median GPU time of each pass
// Without options it shows the scene in a window.
#include "bench_support.h"
#include "demo_model.h"
#include "demo_scene.h"
#include "engine.h"
#include "frame_loop.h"
#include "gl_context.h"
#include "pass_timer.h"
#include "render_targets.h"
#include "renderer.h"
#include "user_args.h"
#include "viewport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QOpenGLExtraFunctions>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <cstdio>

namespace {
using bench::anchor_ms;
using bench::median;

// Shows the viewport's picture in a plain widget. It renders nothing itself: frame_ready asks for
// a repaint, and paintEvent draws the image the viewport holds at that moment. The viewport is
// borrowed, so it has to outlive the window.
class DemoWindow : public QWidget {
public:
    explicit DemoWindow(Viewport* viewport) : _viewport(viewport) {
        connect(_viewport, &Viewport::frame_ready, this, qOverload<>(&QWidget::update));
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        // Widget sizes are in logical pixels, so the screen's ratio is applied to get one image
        // pixel per screen pixel: 1280 x 720 at a ratio of 1.5 renders 1920 x 1080.
        _viewport->set_size(QSize(width(), height()) * devicePixelRatioF());
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(rect(), _viewport->image());
    }

private:
    Viewport* _viewport;
};

// Renders its own run of frames with profiling switched on for this loop alone, so the frame times
// run_frames took earlier carry no cost from the timer queries.
void print_passes(Viewport& viewport, DemoScene& scene, int frames) {
    viewport.set_profiling(true);
    PassTimer::Series passes;
    for (int i = 0; i < frames; ++i) {
        FrameLoop::instance().step(1);
        scene.update(FrameLoop::instance().time());
        viewport.render_if_due();
        passes.add(viewport.stats().pass_ms);
    }
    viewport.set_profiling(false);
    std::printf("BENCH passes %s (median GPU ms)\n", passes.medians().c_str());
}

// Steps the frame clock by hand, moves the scene to the new time and times the render. With bench
// off the times are discarded, and the call just carries the scene forward for the screenshot.
int run_frames(Viewport& viewport, DemoScene& scene, int frames, bool bench) {
    std::vector<double> times;
    QElapsedTimer clock;
    for (int i = 0; i < frames; ++i) {
        FrameLoop::instance().step(1);
        scene.update(FrameLoop::instance().time());
        // Started after the scene update, so the measured time covers render_if_due alone.
        // Nanoseconds divided by 1e6 give milliseconds.
        clock.start();
        viewport.render_if_due();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    if (bench) {
        const double anchor = anchor_ms(viewport, frames);
        // The median is the element at size / 2, without averaging: 4 frames use index 2, the
        // third fastest. This needs at least one frame.
        std::vector<double> sorted = times;
        std::sort(sorted.begin(), sorted.end());
        double sum = 0;
        for (double t : times)
            sum += t;
        std::printf(
            "BENCH frames=%d size=%dx%d median_ms=%.2f mean_ms=%.2f min_ms=%.2f max_ms=%.2f renderer=%s\n",
            frames, viewport.size().width(), viewport.size().height(), sorted[sorted.size() / 2],
            sum / double(frames), sorted.front(), sorted.back(), qPrintable(GlContext::shared()->renderer()));
        // Printed before print_passes, which renders more frames through the same viewport.
        const RenderStats& s = viewport.stats();
        std::printf("BENCH draw_calls=%d triangles=%d objects=%d nodes=%d shadow_draw_calls=%d "
                    "video_memory_mb=%.1f\n",
                    s.draw_calls(), s.triangles(), s.objects(), s.nodes, s.shadow.draw_calls,
                    s.video_memory_mb);
        std::printf("BENCH anchor_ms=%.2f ratio=%.1f\n", anchor, anchor > 0 ? sorted[sorted.size() / 2] / anchor : 0.0);
        print_passes(viewport, scene, frames);
        std::fflush(stdout);
    }
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    engine_prepare();
    QApplication app(argc, argv);
    UserArgs::set_from_application();
    const auto shot = UserArgs::last_value("--shot=");
    const auto bench = UserArgs::last_value("--bench=");
    // Both options run on fixed steps of 1/60 s, so the scene time depends on the frame count and
    // not on the machine's speed. If both are given, the screenshot is made and the benchmark is
    // skipped.
    const bool offline = shot || bench;
    if (offline)
        FrameLoop::instance().start_stepped(1.0 / 60.0);
    else
        FrameLoop::instance().start_real();

    int code = 0;
    {
        Viewport viewport;
        if (!viewport.available()) {
            std::fprintf(stderr, "No OpenGL context: the 3D demo cannot run here.\n");
            return 1;
        }
        viewport.set_size(QSize(1280, 720));
        viewport.set_msaa(2);
        // Declared before the scene, so the folder and the model in it are removed after the scene
        // is destroyed.
        QTemporaryDir folder;
        const QString model = folder.filePath("tower.glb");
        DemoScene scene;
        if (!write_demo_model(model) || !scene.build(viewport, model)) {
            std::fprintf(stderr, "The demo model could not be made.\n");
            return 1;
        }
        viewport.set_update_mode(Viewport::UpdateMode::Always);
        if (shot) {
            run_frames(viewport, scene, 40, false);
            viewport.render();
            code = viewport.save_png(*shot) ? 0 : 1;
            std::printf("SHOT %s %dx%d\n", qPrintable(*shot), viewport.size().width(),
                        viewport.size().height());
        } else if (bench) {
            // Text that is no number converts to 0 and is raised to 1, which keeps the list of
            // times from being empty.
            code = run_frames(viewport, scene, std::max(bench->toInt(), 1), true);
        } else {
            DemoWindow window(&viewport);
            window.resize(1280, 720);
            window.setWindowTitle("Orbanel 3D");
            window.show();
            // The window is the connection's context, so the lambda is disconnected when the
            // window goes, before the scene and viewport it captures by reference.
            QObject::connect(&FrameLoop::instance(), &FrameLoop::frame, &window, [&] {
                scene.update(FrameLoop::instance().time());
                viewport.render_if_due();
            });
            code = app.exec();
        }
    }
    GlContext::shutdown();
    return code;
}
