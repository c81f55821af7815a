#pragma once
// What the offline renderers share: the GL check, the end of a run (the signal, then the
// program's exit), and saving a picture with its failure reported. Main thread.
#include <QImage>
#include <QString>

class QObject;

namespace offline_run {

// False (and the warning printed) when no OpenGL view can be made here.
bool gl_ready();
// Saves as PNG, making the folder; false (and the path reported) when it cannot.
bool save(const QImage& picture, const QString& path);
// Ends the program with `code` once the event loop runs (nothing when there is none).
void exit_program(int code);

} // namespace offline_run
