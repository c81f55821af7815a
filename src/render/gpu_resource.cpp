/*
 * Keeps a registry of live objects and a running total of their reported bytes, both updated as
 * objects come and go.
 */
#include "gpu_resource.h"

#include <unordered_set>

namespace {
std::unordered_set<GpuResource*>& registry() {
    // Created on first use, so objects built during static initialisation find it ready.
    static std::unordered_set<GpuResource*> objects;
    return objects;
}
qint64 g_total_bytes = 0;
} // namespace

GpuResource::GpuResource() {
    registry().insert(this);
}

GpuResource::~GpuResource() {
    g_total_bytes -= _bytes;
    registry().erase(this);
}

void GpuResource::release_all() {
    // Releasing may free further objects (a framebuffer set owning textures), so copy first.
    const std::unordered_set<GpuResource*> objects = registry();
    // The pointer is looked up before use, since an earlier release may have destroyed that
    // object.
    for (GpuResource* object : objects)
        if (registry().count(object)) object->release_gpu();
}

qint64 GpuResource::video_memory_bytes() {
    return g_total_bytes;
}

void GpuResource::set_gpu_bytes(qint64 bytes) {
    g_total_bytes += bytes - _bytes;
    _bytes = bytes;
}
