#pragma once
// A sky: a sky shader material (see Shader: `shader_type sky;`) drawn behind the scene and, in
// a small cube map of `radiance_size` pixels a side, the light it casts on surfaces (ambient
// from the sky, reflections on metallic surfaces). The cube map is redrawn when the material or
// the readiness of its textures changes, not every frame.
//
// Shared (std::shared_ptr) by environments; main thread only.
#include "gpu_resource.h"
#include "shader_material.h"

#include <QVector3D>

class Sky : public GpuResource {
public:
    // The built-in gradient: sky from horizon to top, ground from horizon to bottom.
    static std::shared_ptr<Sky> gradient(const QVector3D& top, const QVector3D& horizon,
                                         const QVector3D& ground_bottom, const QVector3D& ground_horizon);
    static std::shared_ptr<Sky> from_material(ShaderMaterialPtr material);
    ~Sky() override;

    ShaderMaterialPtr material() const { return _material; }
    int radiance_size() const { return _radiance_size; }
    void set_radiance_size(int size);

    // Renderer side: the reflection cube map and its number of mip levels; `signature` tells
    // whether it must be redrawn.
    unsigned radiance_map() const { return _cube; }
    int radiance_levels() const { return _levels; }
    quint64 signature() const;
    bool needs_update() const { return !_cube || _drawn_signature != signature(); }
    void set_radiance_map(unsigned cube, int levels, quint64 signature);
    void release_gpu() override;

private:
    explicit Sky(ShaderMaterialPtr material) : _material(std::move(material)) {}
    ShaderMaterialPtr _material;
    int _radiance_size = 64;
    unsigned _cube = 0;
    int _levels = 1;
    quint64 _drawn_signature = 0;
};

using SkyPtr = std::shared_ptr<Sky>;
