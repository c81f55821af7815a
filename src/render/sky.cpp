/*
 * Keeps a sky's material together with the reflection cube map that the renderer draws and hands
 * over. The map is out of date when the signature stored with it differs from a fresh one. A new
 * size drops the map altogether, so it is created again.
 */
#include "sky.h"

#include "program_cache.h"
#include "renderer.h"

#include <QOpenGLExtraFunctions>

std::shared_ptr<Sky> Sky::gradient(const QVector3D& top, const QVector3D& horizon,
                                   const QVector3D& ground_bottom, const QVector3D& ground_horizon) {
    // Parsed on first use and shared by all gradient skies; the colours live in each sky's own
    // material.
    static const ShaderPtr shader =
        Shader::from_source(QString::fromUtf8(ProgramCache::embedded("sky_gradient.glsl")), "sky_gradient");
    auto material = ShaderMaterial::create(shader);
    material->set_param("sky_top_color", top);
    material->set_param("sky_horizon_color", horizon);
    material->set_param("ground_bottom_color", ground_bottom);
    material->set_param("ground_horizon_color", ground_horizon);
    return from_material(material);
}

std::shared_ptr<Sky> Sky::from_material(ShaderMaterialPtr material) {
    if (!material || !material->shader() || material->shader()->kind() != Shader::Kind::Sky) return nullptr;
    return std::shared_ptr<Sky>(new Sky(std::move(material)));
}

Sky::~Sky() {
    release_gpu();
}

void Sky::set_radiance_size(int size) {
    size = std::clamp(size, 8, 512);
    // Compared after clamping, so asking for 1000 on a sky of 512 keeps its map.
    if (size == _radiance_size) return;
    _radiance_size = size;
    release_gpu();
}

quint64 Sky::signature() const {
    quint64 s = _material->version() * 1000003ull + quint64(_radiance_size);
    if (const ShaderPtr shader = _material->shader()) {
        for (const Shader::Uniform& u : shader->uniforms()) {
            const ShaderValue v = _material->param(u.name);
            // A texture counts as 0 until it is ready, so the end of loading alters the signature
            // even if the material's version stays the same.
            if (const TexturePtr* t = std::get_if<TexturePtr>(&v))
                s = s * 31 + (*t && (*t)->ready() ? quintptr(t->get()) : 0);
        }
    }
    return s;
}

void Sky::set_radiance_map(unsigned cube, int levels, quint64 signature) {
    // The sky now owns this cube. The previous one is not freed here, so pass the same cube back
    // or release it first.
    _cube = cube;
    _levels = levels;
    _drawn_signature = signature;
    qint64 bytes = 0;
    // Counts six faces at 8 bytes a pixel over all mip levels: size 8 has 64 + 16 + 4 + 1 = 85
    // pixels a face, 4080 bytes.
    for (int size = _radiance_size; size >= 1; size /= 2)
        bytes += qint64(size) * size * 6 * 8;
    set_gpu_bytes(cube ? bytes : 0);
}

void Sky::release_gpu() {
    if (_cube && Renderer::make_current()) Renderer::gl()->glDeleteTextures(1, &_cube);
    _cube = 0;
    _drawn_signature = 0;
    set_gpu_bytes(0);
}
