#pragma once
// GPU time of a frame's passes, measured with timer queries (GL_TIME_ELAPSED) when profiling is
// on; off, every call is a no-op. One query runs at a time, so passes never nest. `collect` waits
// for the frame's queries and is meant for benchmarks, not for frames that must not stall.
//
// Owned by its viewport; main thread only, with the shared context current.
#include "gpu_resource.h"

#include <array>
#include <string>
#include <vector>

class PassTimer : public GpuResource {
public:
    enum Pass { Shadows, DepthPrepass, Opaque, Transparent, Resolve, Glow, ToneMap, Readback, COUNT };
    using Times = std::array<double, COUNT>; // milliseconds by pass

    static const char* name(Pass pass);

    PassTimer() = default;
    ~PassTimer() override;

    void set_enabled(bool on) { _enabled = on; }
    bool enabled() const { return _enabled; }
    void begin(Pass pass);
    void end();
    // The times of the passes begun since the last call (0 for those not run).
    Times collect();
    void release_gpu() override;

    // Times the scope as `pass` on `timer` (which may be null).
    class Scope {
    public:
        Scope(PassTimer* timer, Pass pass) : _timer(timer && timer->enabled() ? timer : nullptr) {
            if (_timer) _timer->begin(pass);
        }
        ~Scope() {
            if (_timer) _timer->end();
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        PassTimer* _timer;
    };

    // The times of many frames, for benchmarks: `add` each frame's; `medians` reads
    // "shadows=1.23 depth_prepass=0.00 ...", the median milliseconds of each pass.
    class Series {
    public:
        void add(const Times& frame);
        std::string medians() const;

    private:
        std::array<std::vector<double>, COUNT> _times;
    };

private:
    bool _enabled = false;
    bool _running = false;
    std::array<unsigned, COUNT> _queries{};
    std::array<bool, COUNT> _used{};
};
