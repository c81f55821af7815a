/*
 * Tests for OpenGL with a throwaway viewport, writes pictures and ends the program; a failed test
 * or write gives a console warning and false.
 */
#include "offline_run.h"

#include "console.h"
#include "viewport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace offline_run {

bool gl_ready() {
    Viewport probe;
    if (probe.available()) return true;
    console_warning("3D kann hier nicht laufen: keine OpenGL-Darstellung verfügbar");
    return false;
}

bool save(const QImage& picture, const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A null picture is reported like a failed write.
    if (!picture.isNull() && picture.save(path, "PNG")) return true;
    console_warning("Bild nicht gespeichert: " + path);
    return false;
}

void exit_program(int code) { QCoreApplication::exit(code); }

} // namespace offline_run
