#pragma once
// Figures of one rendered frame of a viewport: draw calls, triangles and objects drawn, by pass
// (the visible pass holds every colour draw: opaque, sky, transparent, depth pre-pass; the
// shadow pass every shadow-map draw), the nodes in the tree and the video memory the renderer
// holds (all viewports together), and the GPU time of each pass when the viewport profiles.
// Plain value.
#include "pass_timer.h"

struct RenderStats {
    struct Pass {
        int draw_calls = 0;
        int triangles = 0;
        int objects = 0;
    };
    Pass visible;
    Pass shadow;
    int nodes = 0;
    double video_memory_mb = 0;
    PassTimer::Times pass_ms{}; // all 0 unless profiling

    int draw_calls() const { return visible.draw_calls + shadow.draw_calls; }
    int triangles() const { return visible.triangles + shadow.triangles; }
    int objects() const { return visible.objects; }
};
