#pragma once
// A mesh: surfaces of triangles, each with its vertex arrays, its material, a name, and optional
// reduced index lists (level of detail, coarser with each level, with their error in mesh units).
// Surfaces are added, never changed in place; their arrays stay readable on the processor side.
// The GL buffers are made on first draw. Meshes are shared (std::shared_ptr) by every node that
// shows them, in every viewport. Main thread only.
#include "aabb.h"
#include "gpu_resource.h"
#include "surface_arrays.h"

#include <QString>
#include <memory>
#include <vector>

class Material;
using MaterialPtr = std::shared_ptr<Material>;

struct LodLevel {
    std::vector<uint32_t> indices;
    float error = 0; // largest deviation, in mesh units
};

class Mesh : public GpuResource {
public:
    struct Surface {
        QString name;
        SurfaceArrays arrays;
        MaterialPtr material;
        std::vector<LodLevel> lods;
        Aabb bounds;
        uint32_t packing = 0; // VertexPacking flags of the GPU copy
    };
    // Renderer side of a surface: vertex array object and index ranges (full list first, then
    // one per level of detail).
    struct GpuSurface {
        unsigned vao = 0;
        std::vector<int> first; // in indices
        std::vector<int> count;
    };

    Mesh() = default;
    ~Mesh() override;

    int add_surface(SurfaceArrays arrays, MaterialPtr material = nullptr, const QString& name = {});
    int surface_count() const { return int(_surfaces.size()); }
    const Surface& surface(int index) const { return _surfaces[size_t(index)]; }
    const SurfaceArrays& arrays(int index) const { return _surfaces[size_t(index)].arrays; }
    MaterialPtr surface_material(int index) const { return _surfaces[size_t(index)].material; }
    void set_surface_material(int index, MaterialPtr material);
    QString surface_name(int index) const { return _surfaces[size_t(index)].name; }
    void set_surface_name(int index, const QString& name) { _surfaces[size_t(index)].name = name; }
    void set_surface_lods(int index, std::vector<LodLevel> lods);
    // How the GPU copy of a surface's arrays is stored (VertexPacking flags; 0: all floats).
    uint32_t surface_packing(int index) const { return _surfaces[size_t(index)].packing; }
    void set_surface_packing(int index, uint32_t flags);

    // The box around every surface.
    Aabb bounds() const { return _bounds; }
    int triangle_count() const;
    // Where the mesh came from ("<file>#<mesh>" for imported meshes); empty for made ones.
    QString resource_path() const { return _resource_path; }
    void set_resource_path(const QString& path) { _resource_path = path; }

    // Renderer side: uploads on first use.
    const GpuSurface& gpu_surface(int index);
    void release_gpu() override;

private:
    void upload();

    std::vector<Surface> _surfaces;
    std::vector<GpuSurface> _gpu;
    std::vector<unsigned> _buffers;
    Aabb _bounds;
    QString _resource_path;
    bool _uploaded = false;
};

using MeshPtr = std::shared_ptr<Mesh>;
