#pragma once
// The OpenGL facts (whether a context can be made, the adapter's name, the rendering method) read
// in a child process, `orbanel-gl-probe` beside the program: a GL driver that this process never
// loads costs it nothing, which matters where the answer is a software renderer and 3D stays off.
// Main thread only.
#include <QByteArray>
#include <QString>
#include <optional>

namespace gl_probe_process {

struct Facts {
    bool gl_available = false;
    QString adapter_name;
    QString rendering_method;
    bool operator==(const Facts&) const = default;
};

// The child's one line: "GL\t<adapter>\t<method>\n" or "NOGL\n".
QByteArray output_line(bool gl_available, const QString& adapter_name, const QString& rendering_method);
// The facts of a child's output; nullopt for anything else than one such line (a crashed or
// confused child), so that the caller probes by itself.
std::optional<Facts> parse(const QByteArray& output);

// Starts the child on the application's platform, unless it is missing or one is waiting to be
// taken.
void start();
bool running();
// The started child's facts, waited for at most `timeout_ms` (a child that hangs is killed);
// nullopt when none was started or it gave no valid answer. The child is gone afterwards.
std::optional<Facts> take(int timeout_ms);

} // namespace gl_probe_process
