/*
 * Builds one offscreen OpenGL context on the first request and hands the same pointer to later
 * callers, until shutdown runs the registered hooks and frees it. An OffscreenTarget makes its
 * framebuffer in whatever context is current at construction, so make_current must have succeeded
 * before one is created or bound. A target without a framebuffer can still be called: bind and
 * release do nothing and read_back gives a null image.
 */
#include "gl_context.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <vector>

namespace {
std::unique_ptr<GlContext>& instance() {
    static std::unique_ptr<GlContext> ctx;
    return ctx;
}
// Set at the first attempt, whether it works or not, and not cleared by shutdown: a failed init is
// not repeated, and shared gives nullptr after the context is freed.
bool g_tried = false;

std::vector<std::function<void()>>& shutdown_hooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
} // namespace

GlContext* GlContext::shared() {
    if (!g_tried) {
        g_tried = true;
        // The constructor is private, so std::make_unique could not reach it.
        std::unique_ptr<GlContext> ctx(new GlContext());
        if (ctx->init()) instance() = std::move(ctx);
    }
    return instance().get();
}

void GlContext::shutdown() {
    // The hooks need a current context to release GL objects, so they are skipped when it cannot
    // be made current; the context is freed either way.
    if (instance() && instance()->make_current())
        for (const auto& hook : shutdown_hooks()) hook();
    instance().reset();
}

void GlContext::add_shutdown_hook(std::function<void()> hook) { shutdown_hooks().push_back(std::move(hook)); }

GlContext::~GlContext() {
    if (_context) _context->doneCurrent();
}

bool GlContext::init() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    QSurfaceFormat format;
    if (QOpenGLContext::openGLModuleType() == QOpenGLContext::LibGLES) {
        format.setRenderableType(QSurfaceFormat::OpenGLES);
        format.setVersion(3, 0);
    } else {
        format.setRenderableType(QSurfaceFormat::OpenGL);
        format.setVersion(3, 3);
        format.setProfile(QSurfaceFormat::CoreProfile);
    }
    format.setDepthBufferSize(24);
    _surface = std::make_unique<QOffscreenSurface>();
    _surface->setFormat(format);
    _surface->create();
    if (!_surface->isValid()) return false;
    _context = std::make_unique<QOpenGLContext>();
    _context->setFormat(format);
    // On success the context stays current, which the glGetString calls below rely on.
    if (!_context->create() || !_context->makeCurrent(_surface.get())) {
        _context.reset();
        return false;
    }
    const QSurfaceFormat actual = _context->format();
    const bool gles = _context->isOpenGLES();
    // The driver may grant another version than the one requested. Pairs compare the major number
    // first, so 3.2 is refused while 3.3 and 4.0 pass.
    if (!gles && actual.version() < qMakePair(3, 3)) {
        _context.reset();
        return false;
    }
    _core = !gles && actual.profile() == QSurfaceFormat::CoreProfile;
    auto* f = _context->functions();
    _renderer = QString::fromLatin1(reinterpret_cast<const char*>(f->glGetString(GL_RENDERER)));
    _version = QString::fromLatin1(reinterpret_cast<const char*>(f->glGetString(GL_VERSION)));
    _description = gles ? "gles3" : _core ? "opengl3 core" : "opengl3 compatibility";
    return true;
}

bool GlContext::make_current() { return _context && _context->makeCurrent(_surface.get()); }

void GlContext::done_current() {
    if (_context) _context->doneCurrent();
}

OffscreenTarget::OffscreenTarget(QSize size) : _size(size) {
    if (!QOpenGLContext::currentContext() || size.isEmpty()) return;
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    _fbo = std::make_unique<QOpenGLFramebufferObject>(size, format);
    if (!_fbo->isValid()) _fbo.reset();
}

OffscreenTarget::~OffscreenTarget() = default;

void OffscreenTarget::bind() {
    if (!_fbo) return;
    _fbo->bind();
    QOpenGLContext::currentContext()->functions()->glViewport(0, 0, _size.width(), _size.height());
}

void OffscreenTarget::release() {
    if (_fbo) _fbo->release();
}

QImage OffscreenTarget::read_back() { return _fbo ? _fbo->toImage() : QImage(); }
