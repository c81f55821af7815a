#pragma once
// Base of every object that holds GL objects of the shared context (textures, meshes, programs,
// framebuffers). All of them are listed here so that `release_all` can free their GL objects
// before the context goes (GlContext::shutdown runs it through the renderer's hook); an object
// released that way uploads again on next use. Also counts the video memory they hold.
//
// A subclass frees its GL objects in `release_gpu` and calls it from its own destructor. Main
// thread only.
#include <QtGlobal>

class GpuResource {
public:
    GpuResource();
    virtual ~GpuResource();
    GpuResource(const GpuResource&) = delete;
    GpuResource& operator=(const GpuResource&) = delete;

    virtual void release_gpu() = 0;

    static void release_all();
    static qint64 video_memory_bytes();

protected:
    // The bytes this object holds on the GPU now.
    void set_gpu_bytes(qint64 bytes);

private:
    qint64 _bytes = 0;
};
