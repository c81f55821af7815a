/*
 * Gathers surfaces in memory and uploads all of them together the first time gpu_surface() is
 * called. Changes that affect the buffers (a new surface, reduced lists, packing) call
 * release_gpu(), which drops the GL objects of the whole mesh, and the next gpu_surface() uploads
 * everything again. It is therefore cheapest to finish building a mesh before it is drawn. `_gpu`,
 * `_buffers` and `_uploaded` describe one upload and change together.
 */
#include "mesh.h"

#include "renderer.h"
#include "vertex_layout.h"
#include "vertex_packing.h"

#include <QOpenGLExtraFunctions>
#include <algorithm>
#include <cmath>

Mesh::~Mesh() {
    release_gpu();
}

int Mesh::add_surface(SurfaceArrays arrays, MaterialPtr material, const QString& name) {
    Surface s;
    s.name = name;
    // Measured before the arrays are moved into the surface on the next line.
    s.bounds = Aabb::from_points(arrays.positions.data(), int(arrays.positions.size()));
    s.arrays = std::move(arrays);
    s.material = std::move(material);
    // The first surface sets the box outright; later ones widen it.
    _bounds = _surfaces.empty() ? s.bounds : _bounds.merged(s.bounds);
    _surfaces.push_back(std::move(s));
    release_gpu();
    return int(_surfaces.size()) - 1;
}

void Mesh::set_surface_material(int index, MaterialPtr material) {
    // Materials are not part of the GL buffers, so nothing is released here.
    _surfaces[size_t(index)].material = std::move(material);
}

void Mesh::set_surface_lods(int index, std::vector<LodLevel> lods) {
    _surfaces[size_t(index)].lods = std::move(lods);
    release_gpu();
}

void Mesh::set_surface_packing(int index, uint32_t flags) {
    _surfaces[size_t(index)].packing = flags;
    release_gpu();
}

// Counts the full lists only; reduced levels are left out.
int Mesh::triangle_count() const {
    int n = 0;
    for (const Surface& s : _surfaces)
        n += s.arrays.index_count() / 3;
    return n;
}

// Needs a current context if the upload is still due. The reference points into `_gpu`, so it dies
// with the next release_gpu(), including one caused by adding a surface.
const Mesh::GpuSurface& Mesh::gpu_surface(int index) {
    if (!_uploaded) upload();
    return _gpu[size_t(index)];
}

void Mesh::upload() {
    auto* f = Renderer::gl();
    _gpu.assign(_surfaces.size(), {});
    qint64 bytes = 0;
    for (size_t i = 0; i < _surfaces.size(); ++i) {
        const Surface& s = _surfaces[i];
        const SurfaceArrays& a = s.arrays;
        const int n = a.vertex_count();
        GpuSurface& g = _gpu[i];
        // One vertex buffer with the arrays one after another, one index buffer with the full
        // list and then every reduced list.
        struct Part {
            int location;
            int components;
            const void* data;
            size_t size;
            GLenum type = GL_FLOAT;
            bool normalized = false;
        };
        const uint32_t pack = s.packing;
        std::vector<std::vector<uint32_t>> packed; // the packed copies, alive until uploaded
        // At most five copies are made (normals, two UV sets, colours, tangents), so the outer
        // vector never has to grow.
        packed.reserve(6);
        auto words = [&](size_t count) -> std::vector<uint32_t>& { return packed.emplace_back(count, 0u); };
        auto normals_of = [&](auto read) {
            auto& out = words(size_t(n));
            for (int k = 0; k < n; ++k)
                out[size_t(k)] = VertexPacking::snorm_2_10_10_10(read(k));
            return out.data();
        };
        // Puts x in the low 16 bits and y in the high ones, so that little-endian memory holds x
        // first. (1.0, 0.5) becomes 0x38003C00.
        auto halves_of = [&](const std::vector<QVector2D>& in) {
            auto& out = words(size_t(n));
            for (int k = 0; k < n; ++k)
                out[size_t(k)] = uint32_t(VertexPacking::half(in[size_t(k)].x())) |
                                 (uint32_t(VertexPacking::half(in[size_t(k)].y())) << 16);
            return out.data();
        };
        auto bytes_of = [&](const std::vector<QVector4D>& in) {
            auto& out = words(size_t(n));
            for (int k = 0; k < n; ++k) {
                const QVector4D c = in[size_t(k)];
                uint32_t w = 0;
                // Red goes into the lowest byte. Values are clamped first, so 0.5 becomes 128 but
                // 1.7 ends as 255: colours above 1 survive only unpacked.
                for (int ch = 0; ch < 4; ++ch)
                    w |= uint32_t(std::lround(std::clamp(c[ch], 0.0f, 1.0f) * 255.0f)) << (8 * ch);
                out[size_t(k)] = w;
            }
            return out.data();
        };
        std::vector<Part> parts = {{VertexLayout::POSITION, 3, a.positions.data(), a.positions.size() * 12}};
        // An optional array is used only if it has exactly one entry per vertex; otherwise its
        // attribute stays disabled for this surface.
        if (int(a.normals.size()) == n) {
            if (pack & VertexPacking::NORMAL)
                parts.push_back({VertexLayout::NORMAL, 4,
                                 normals_of([&](int k) { return QVector4D(a.normals[size_t(k)], 0); }),
                                 size_t(n) * 4, GL_INT_2_10_10_10_REV, true});
            else
                parts.push_back({VertexLayout::NORMAL, 3, a.normals.data(), size_t(n) * 12});
        }
        auto add_uv = [&](int location, const std::vector<QVector2D>& uv, uint32_t flag) {
            if (int(uv.size()) != n) return;
            if (pack & flag)
                parts.push_back({location, 2, halves_of(uv), size_t(n) * 4, GL_HALF_FLOAT, false});
            else
                parts.push_back({location, 2, uv.data(), size_t(n) * 8});
        };
        add_uv(VertexLayout::UV, a.uvs, VertexPacking::UV);
        add_uv(VertexLayout::UV2, a.uv2s, VertexPacking::UV2);
        if (int(a.colors.size()) == n) {
            if (pack & VertexPacking::COLOR)
                parts.push_back({VertexLayout::COLOR, 4, bytes_of(a.colors), size_t(n) * 4, GL_UNSIGNED_BYTE, true});
            else
                parts.push_back({VertexLayout::COLOR, 4, a.colors.data(), size_t(n) * 16});
        }
        if (int(a.tangents.size()) == n) {
            if (pack & VertexPacking::TANGENT)
                parts.push_back({VertexLayout::TANGENT, 4,
                                 normals_of([&](int k) {
                                     const QVector4D t = a.tangents[size_t(k)];
                                     // The packed format leaves two bits for w, enough for the
                                     // sign, so w is reduced to -1 or 1, with 0 counting as 1.
                                     return QVector4D(t.toVector3D(), t.w() < 0 ? -1.0f : 1.0f);
                                 }),
                                 size_t(n) * 4, GL_INT_2_10_10_10_REV, true});
            else
                parts.push_back({VertexLayout::TANGENT, 4, a.tangents.data(), size_t(n) * 16});
        }
        // Rounds each part up to a multiple of 4, as the offsets do further down. The two sums
        // must follow the same rule, or the last part could run past the end of the buffer.
        size_t total = 0;
        for (const Part& p : parts)
            total += (p.size + 3) & ~size_t(3);

        std::vector<uint32_t> indices;
        const int full = a.index_count();
        indices.reserve(size_t(full));
        for (int k = 0; k < full; ++k)
            indices.push_back(a.index(k));
        // Entry 0 is the full list and entry k + 1 is reduced level k. A full list of 300 with
        // levels of 120 and 60 gives first = 0, 300, 420 and count = 300, 120, 60.
        g.first.push_back(0);
        g.count.push_back(full);
        for (const LodLevel& lod : s.lods) {
            g.first.push_back(int(indices.size()));
            g.count.push_back(int(lod.indices.size()));
            indices.insert(indices.end(), lod.indices.begin(), lod.indices.end());
        }

        GLuint buffers[2];
        f->glGenBuffers(2, buffers);
        _buffers.push_back(buffers[0]);
        _buffers.push_back(buffers[1]);
        f->glGenVertexArrays(1, &g.vao);
        f->glBindVertexArray(g.vao);
        // glVertexAttribPointer records the array buffer bound at the time of the call, so this
        // one must be bound before the loop below.
        f->glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        f->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(total), nullptr, GL_STATIC_DRAW);
        size_t offset = 0;
        for (const Part& p : parts) {
            f->glBufferSubData(GL_ARRAY_BUFFER, GLintptr(offset), GLsizeiptr(p.size), p.data);
            f->glEnableVertexAttribArray(GLuint(p.location));
            f->glVertexAttribPointer(GLuint(p.location), p.components, p.type, p.normalized ? GL_TRUE : GL_FALSE,
                                     0, reinterpret_cast<const void*>(offset));
            offset += (p.size + 3) & ~size_t(3); // packed parts keep 4-byte alignment
        }
        // The index buffer binding is stored in the vertex array object, so it has to be made
        // while that object is still bound.
        f->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        f->glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 4), indices.data(),
                        GL_STATIC_DRAW);
        // Unbinding keeps later index buffer bindings from altering this surface's vertex array.
        f->glBindVertexArray(0);
        bytes += qint64(total + indices.size() * 4);
    }
    set_gpu_bytes(bytes);
    _uploaded = true;
}

void Mesh::release_gpu() {
    // A mesh that was never uploaded skips GL altogether and needs no context.
    if (_uploaded && Renderer::make_current()) {
        auto* f = Renderer::gl();
        for (GpuSurface& g : _gpu)
            if (g.vao) f->glDeleteVertexArrays(1, &g.vao);
        if (!_buffers.empty()) f->glDeleteBuffers(GLsizei(_buffers.size()), _buffers.data());
    }
    // Runs in every case, so that the next gpu_surface() starts from empty lists and uploads
    // again.
    _gpu.clear();
    _buffers.clear();
    _uploaded = false;
    set_gpu_bytes(0);
}
