/*
 * Wraps render passes in GPU timer queries and turns the results into milliseconds. begin and end
 * bracket a pass, with _running marking an open query; _used marks the passes that have a result
 * to fetch, and collect reads those and clears the marks. Series gathers the collected frames for
 * the medians.
 */
#include "pass_timer.h"

#include "renderer.h"

#include <QOpenGLExtraFunctions>
#include <algorithm>
#include <cstdio>

namespace {
constexpr GLenum TIME_ELAPSED = 0x88BF; // GL_TIME_ELAPSED (desktop GL 3.3, EXT_disjoint_timer_query)
}

const char* PassTimer::name(Pass pass) {
    static const char* names[COUNT] = {"shadows", "depth_prepass", "opaque",  "transparent",
                                       "resolve", "glow",          "tone_map", "readback"};
    return names[pass];
}

PassTimer::~PassTimer() {
    release_gpu();
}

void PassTimer::begin(Pass pass) {
    if (!_enabled || _running) return;
    auto* f = Renderer::gl();
    // The first begin creates the queries for all passes at once; a zero first name means none
    // exist yet.
    if (!_queries[0]) f->glGenQueries(COUNT, _queries.data());
    f->glBeginQuery(TIME_ELAPSED, _queries[pass]);
    _used[pass] = true;
    _running = true;
}

void PassTimer::end() {
    if (!_running) return;
    Renderer::gl()->glEndQuery(TIME_ELAPSED);
    _running = false;
}

PassTimer::Times PassTimer::collect() {
    Times times{};
    if (!_queries[0]) return times;
    auto* f = Renderer::gl();
    for (int p = 0; p < COUNT; ++p) {
        if (!_used[p]) continue;
        GLuint ns = 0;
        f->glGetQueryObjectuiv(_queries[p], GL_QUERY_RESULT, &ns);
        // Results come in nanoseconds: 2500000 gives 2.5 ms.
        times[p] = double(ns) / 1e6;
        _used[p] = false;
    }
    return times;
}

void PassTimer::release_gpu() {
    if (_queries[0] && Renderer::make_current()) Renderer::gl()->glDeleteQueries(COUNT, _queries.data());
    // Zeroed names let a later begin create new queries.
    _queries = {};
    _used = {};
    _running = false;
}

void PassTimer::Series::add(const Times& frame) {
    for (int p = 0; p < COUNT; ++p)
        _times[size_t(p)].push_back(frame[size_t(p)]);
}

std::string PassTimer::Series::medians() const {
    std::string line;
    for (int p = 0; p < COUNT; ++p) {
        std::vector<double> sorted = _times[size_t(p)];
        std::sort(sorted.begin(), sorted.end());
        char entry[64];
        // An even count takes the upper middle value: of 1, 2, 3 and 4 it prints 3.
        std::snprintf(entry, sizeof entry, "%s%s=%.2f", p ? " " : "", name(Pass(p)),
                      sorted.empty() ? 0.0 : sorted[sorted.size() / 2]);
        line += entry;
    }
    return line;
}
