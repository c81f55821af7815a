/*
 * Runs a helper program that reports on OpenGL and turns its single line of output into Facts.
 * start launches one child and does not wait for it, running polls it, and take collects the
 * answer and empties the slot, after which start may launch another. output_line and parse are two
 * ends of one tab-separated format and must change together.
 */
#include "gl_probe_process.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <memory>

namespace gl_probe_process {

namespace {
std::unique_ptr<QProcess>& child() {
    static std::unique_ptr<QProcess> process;
    return process;
}

// A tab or line break inside a name would change the number of fields or lines, and parse would
// then refuse the whole answer.
QString one_field(QString text) { return text.replace('\t', ' ').replace('\n', ' ').replace('\r', ' '); }
} // namespace

QByteArray output_line(bool gl_available, const QString& adapter_name, const QString& rendering_method) {
    if (!gl_available) return "NOGL\n";
    return ("GL\t" + one_field(adapter_name) + '\t' + one_field(rendering_method) + '\n').toUtf8();
}

std::optional<Facts> parse(const QByteArray& output) {
    // Output cut off before its newline, or holding a second line, is refused here.
    if (!output.endsWith('\n') || output.count('\n') != 1) return std::nullopt;
    const QString line = QString::fromUtf8(output.chopped(1));
    if (line == "NOGL") return Facts{};
    const QStringList fields = line.split('\t');
    if (fields.size() != 3 || fields[0] != "GL" || fields[1].isEmpty() || fields[2].isEmpty()) return std::nullopt;
    return Facts{true, fields[1], fields[2]};
}

void start() {
    if (child()) return;
    const QString program = QCoreApplication::applicationDirPath() + "/orbanel-gl-probe";
    if (!QFileInfo(program).isExecutable()) return;
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start(program, {"-platform", QGuiApplication::platformName()});
    child() = std::move(process);
}

bool running() { return child() && child()->state() != QProcess::NotRunning; }

std::optional<Facts> take(int timeout_ms) {
    // Moving the pointer out empties the slot first, so the process object is destroyed on
    // whichever return is taken.
    const std::unique_ptr<QProcess> process = std::move(child());
    if (!process) return std::nullopt;
    // A child that has finished meanwhile (the usual case) has left its output behind.
    if (process->state() != QProcess::NotRunning && !process->waitForFinished(timeout_ms)) {
        process->kill();
        process->waitForFinished(1000);
        return std::nullopt;
    }
    // The line is read whatever the exit code: a leak checker may fail a child that answered.
    return parse(process->readAllStandardOutput());
}

} // namespace gl_probe_process
