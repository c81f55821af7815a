#pragma once
// The process-wide OpenGL context on an offscreen surface: every viewport renders into
// framebuffers of its own in this one context, so mesh and material caches can be shared.
//
// Made on first use of `shared`; nullptr when no context can be made (the offscreen platform
// without an X server). `shutdown` frees it; everything holding GL objects must be freed before
// (never from static destructors). Main thread only.
#include <QImage>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

class QOpenGLContext;
class QOffscreenSurface;
class QOpenGLFramebufferObject;

class GlContext {
public:
    static GlContext* shared();
    // Frees the context; the hooks run first, with the context current, so that libraries
    // holding GL objects release them while it still exists.
    static void shutdown();
    static void add_shutdown_hook(std::function<void()> hook);

    QOpenGLContext* context() const { return _context.get(); }
    bool make_current();
    void done_current();
    QString renderer() const { return _renderer; }
    QString version() const { return _version; }
    // "opengl3 core", "opengl3 compatibility" or "gles3".
    QString description() const { return _description; }
    bool core_profile() const { return _core; }
    ~GlContext();

private:
    GlContext() = default;
    bool init();

    std::unique_ptr<QOffscreenSurface> _surface;
    std::unique_ptr<QOpenGLContext> _context;
    QString _renderer, _version, _description;
    bool _core = false;
};

// A colour and depth framebuffer of the shared context that is drawn into and read back.
class OffscreenTarget {
public:
    explicit OffscreenTarget(QSize size);
    ~OffscreenTarget();
    bool valid() const { return _fbo != nullptr; }
    QSize size() const { return _size; }
    // Binds it in the current context and sets the viewport to its size.
    void bind();
    void release();
    QImage read_back();

private:
    QSize _size;
    std::unique_ptr<QOpenGLFramebufferObject> _fbo;
};
