/*
 * Holds the copies' floats in `_data` and mirrors them to a GL buffer on demand. `reset` and
 * `touch` only mark a change; the upload waits for `gpu_buffer`.
 */
#include "instance_buffer.h"

#include "renderer.h"

#include <QOpenGLExtraFunctions>
#include <cmath>

InstanceBuffer::~InstanceBuffer() {
    // Has to run here, since the base destructor can no longer reach this override.
    release_gpu();
}

void InstanceBuffer::reset(int count, bool colors, bool custom) {
    _count = std::max(count, 0);
    _colors = colors;
    _custom = custom;
    _stride = 12 + (colors ? 4 : 0) + (custom ? 4 : 0);
    _data.assign(size_t(_count) * size_t(_stride), 0.0f);
    for (int i = 0; i < _count; ++i) {
        float* p = &_data[size_t(i) * size_t(_stride)];
        // Diagonal of the 3 x 4 matrix stored by rows; index 3 of each row is the translation.
        p[0] = p[5] = p[10] = 1.0f;
        if (colors) p[12] = p[13] = p[14] = p[15] = 1.0f;
    }
    _dirty = true;
}

Aabb InstanceBuffer::bounds_of(const Aabb& box, int count) const {
    count = std::min(count, _count);
    if (count <= 0) return {};
    const QVector3D c = box.center(), h = box.size() * 0.5f;
    QVector3D lo, hi;
    for (int i = 0; i < count; ++i) {
        const float* p = &_data[size_t(i) * size_t(_stride)];
        for (int row = 0; row < 3; ++row) {
            const float* r = p + row * 4;
            const float center = r[0] * c.x() + r[1] * c.y() + r[2] * c.z() + r[3];
            // Absolute values give the rotated box's half extent on this axis without visiting its
            // eight corners.
            const float reach = std::fabs(r[0]) * h.x() + std::fabs(r[1]) * h.y() + std::fabs(r[2]) * h.z();
            if (i == 0 || center - reach < lo[row]) lo[row] = center - reach;
            if (i == 0 || center + reach > hi[row]) hi[row] = center + reach;
        }
    }
    return Aabb(lo, hi - lo);
}

unsigned InstanceBuffer::gpu_buffer() {
    auto* f = Renderer::gl();
    if (!_buffer) f->glGenBuffers(1, &_buffer);
    if (_dirty) {
        f->glBindBuffer(GL_ARRAY_BUFFER, _buffer);
        const size_t bytes = _data.size() * sizeof(float);
        // Reallocates to grow, or when under a quarter is used. With room for 4800 bytes, 2400
        // reuse the buffer while 960 get a smaller one.
        if (bytes > _capacity || bytes < _capacity / 4) {
            f->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), _data.data(), GL_DYNAMIC_DRAW);
            _capacity = bytes;
            set_gpu_bytes(qint64(bytes));
        } else if (bytes > 0) {
            f->glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), _data.data());
        }
        _dirty = false;
    }
    // An unchanged buffer is not bound here, so the caller must bind it.
    return _buffer;
}

void InstanceBuffer::release_gpu() {
    if (_buffer && Renderer::make_current()) Renderer::gl()->glDeleteBuffers(1, &_buffer);
    _buffer = 0;
    _capacity = 0;
    // `_data` survives, so the next `gpu_buffer` call creates and fills a new buffer.
    _dirty = true;
    set_gpu_bytes(0);
}
