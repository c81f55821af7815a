// Makes an OpenGL context the way the game does and prints what it found, for the game to read
// (see gl_probe_process.h): loading a GL driver costs its process tens of MiB that stay resident,
// so the game leaves that to this short-lived process when it may not draw in 3D at all.
#include "gl_context.h"
#include "gl_probe_process.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const GlContext* gl = GlContext::shared();
    const QByteArray line = gl_probe_process::output_line(gl != nullptr, gl ? gl->renderer() : QString(),
                                                          gl ? gl->description() : QString());
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
    GlContext::shutdown();
    return 0;
}
