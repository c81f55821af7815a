#pragma once
// The per-copy data of an instanced draw: `count` copies of `stride` floats each, the 3 x 4
// transform by rows first (12 floats), then an optional colour (4) and custom data (4). Kept on
// the processor side and sent to the GPU once per change. Owned by the node that draws it.
// Main thread only.
#include "aabb.h"
#include "gpu_resource.h"

#include <vector>

class InstanceBuffer : public GpuResource {
public:
    InstanceBuffer() = default;
    ~InstanceBuffer() override;

    std::vector<float>& data() { return _data; }
    const std::vector<float>& data() const { return _data; }
    int stride() const { return _stride; }
    bool has_colors() const { return _colors; }
    bool has_custom() const { return _custom; }
    // Sets the layout and the number of copies (identity transforms, white, zero data).
    void reset(int count, bool colors, bool custom);
    int count() const { return _count; }
    // Marks the data as changed after writing into `data()`.
    void touch() { _dirty = true; }
    // The box around the first `count` copies of a box.
    Aabb bounds_of(const Aabb& box, int count) const;

    unsigned gpu_buffer();
    void release_gpu() override;

private:
    std::vector<float> _data;
    int _count = 0, _stride = 12;
    bool _colors = false, _custom = false;
    unsigned _buffer = 0;
    size_t _capacity = 0;
    bool _dirty = true;
};
