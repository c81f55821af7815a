#pragma once
// One linked GL program with its uniform locations. Made by ProgramCache, which owns it; freed
// when the cache is cleared (at GL shutdown). A program that failed to compile stays invalid and
// is skipped by the renderer. Main thread only.
#include "gpu_resource.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <vector>

class ShaderProgram : public GpuResource {
public:
    // Uniform of the material's shader, in the shader's order: location and texture unit.
    struct Binding {
        int location = -1;
        int unit = -1;
    };

    ShaderProgram(const QByteArray& vertex, const QByteArray& fragment, const QString& name);
    ~ShaderProgram() override;

    bool valid() const { return _handle != 0; }
    unsigned handle() const { return _handle; }
    int location(const char* name);
    void release_gpu() override;

    // Filled by the cache for scene and sky programs.
    std::vector<Binding> bindings;
    // Locations of the renderer's own uniforms (-1 when a program lacks one).
    struct Common {
        int model = -1, pass_view_projection = -1, point_count = -1, point_index = -1, dir_mask = -1;
        int sky_inv_view_projection = -1, sun_direction = -1, sun_color = -1;
    } common;
    // The renderer's marks of what it last set on this program.
    quint64 frame_mark = 0;
    quint64 material_mark = 0;
    quint64 material_version = 0;

private:
    unsigned _handle = 0;
    QHash<QByteArray, int> _locations;
};
