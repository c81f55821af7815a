#include "mesh.h"

#include "renderer.h"
#include "vertex_layout.h"

#include <QOpenGLExtraFunctions>

Mesh::~Mesh() {
    release_gpu();
}

int Mesh::add_surface(SurfaceArrays arrays, MaterialPtr material, const QString& name) {
    Surface s;
    s.name = name;
    s.bounds = Aabb::from_points(arrays.positions.data(), int(arrays.positions.size()));
    s.arrays = std::move(arrays);
    s.material = std::move(material);
    _bounds = _surfaces.empty() ? s.bounds : _bounds.merged(s.bounds);
    _surfaces.push_back(std::move(s));
    release_gpu();
    return int(_surfaces.size()) - 1;
}

void Mesh::set_surface_material(int index, MaterialPtr material) {
    _surfaces[size_t(index)].material = std::move(material);
}

void Mesh::set_surface_lods(int index, std::vector<LodLevel> lods) {
    _surfaces[size_t(index)].lods = std::move(lods);
    release_gpu();
}

int Mesh::triangle_count() const {
    int n = 0;
    for (const Surface& s : _surfaces)
        n += s.arrays.index_count() / 3;
    return n;
}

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
        };
        std::vector<Part> parts = {{VertexLayout::POSITION, 3, a.positions.data(), a.positions.size() * 12}};
        if (int(a.normals.size()) == n)
            parts.push_back({VertexLayout::NORMAL, 3, a.normals.data(), size_t(n) * 12});
        if (int(a.uvs.size()) == n) parts.push_back({VertexLayout::UV, 2, a.uvs.data(), size_t(n) * 8});
        if (int(a.uv2s.size()) == n) parts.push_back({VertexLayout::UV2, 2, a.uv2s.data(), size_t(n) * 8});
        if (int(a.colors.size()) == n)
            parts.push_back({VertexLayout::COLOR, 4, a.colors.data(), size_t(n) * 16});
        if (int(a.tangents.size()) == n)
            parts.push_back({VertexLayout::TANGENT, 4, a.tangents.data(), size_t(n) * 16});
        size_t total = 0;
        for (const Part& p : parts)
            total += p.size;

        std::vector<uint32_t> indices;
        const int full = a.index_count();
        indices.reserve(size_t(full));
        for (int k = 0; k < full; ++k)
            indices.push_back(a.index(k));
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
        f->glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        f->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(total), nullptr, GL_STATIC_DRAW);
        size_t offset = 0;
        for (const Part& p : parts) {
            f->glBufferSubData(GL_ARRAY_BUFFER, GLintptr(offset), GLsizeiptr(p.size), p.data);
            f->glEnableVertexAttribArray(GLuint(p.location));
            f->glVertexAttribPointer(GLuint(p.location), p.components, GL_FLOAT, GL_FALSE, 0,
                                     reinterpret_cast<const void*>(offset));
            offset += p.size;
        }
        f->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        f->glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 4), indices.data(),
                        GL_STATIC_DRAW);
        f->glBindVertexArray(0);
        bytes += qint64(total + indices.size() * 4);
    }
    set_gpu_bytes(bytes);
    _uploaded = true;
}

void Mesh::release_gpu() {
    if (_uploaded && Renderer::make_current()) {
        auto* f = Renderer::gl();
        for (GpuSurface& g : _gpu)
            if (g.vao) f->glDeleteVertexArrays(1, &g.vao);
        if (!_buffers.empty()) f->glDeleteBuffers(GLsizei(_buffers.size()), _buffers.data());
    }
    _gpu.clear();
    _buffers.clear();
    _uploaded = false;
    set_gpu_bytes(0);
}
