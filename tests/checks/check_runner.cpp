// Runs one row of the check-scene table: starts the program on a scene with the row's arguments,
// optionally ends it by its process id after a while, and judges what it printed and saved.
//
//   orbanel_check_runner --program=P --scene=S --out=DIR [--arg=A]... [--end-after=SECONDS]
//       [--exit=CODE] [--must=TEXT]... [--must-not=TEXT]... [--once=N:PREFIX]...
//       [--picture=PREFIX --size=WxH]
//
// "{out}" in an argument stands for DIR (emptied first). A must text has to be contained in some
// printed line, a must-not text in none; --once asks for exactly N lines starting with PREFIX, all
// different. --picture names the prefix of the lines that print a saved picture's path (the first
// word after it); at least one such line must appear and every picture it names must exist with the
// given size (a picture saved elsewhere is copied into DIR). A process ended by a signal counts as
// exit code 128 + the signal's number.
//
//   orbanel_check_runner --coverage --res=RES --rows=FILE --exempt=FILE
//
// fails when a scene under RES/checks/ or a RES/world3d/*_test.scene has neither a row (FILE holds one
// scene path a line) nor an entry in the exemption list ("path  reason" a line, # comments).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTextStream>
#include <csignal>
#include <cstdio>
#include <optional>

namespace {
constexpr int DEADLINE_MS = 600000;

struct Row {
    QString program, scene, out;
    QStringList args, must, must_not;
    QList<QPair<int, QString>> once;
    std::optional<double> end_after;
    int exit_code = 0;
    QString picture_prefix;
    QSize picture_size;
};

QTextStream& err() {
    static QTextStream s(stderr);
    return s;
}

bool fail(const QString& why) {
    err() << "FEHLER: " << why << Qt::endl;
    return false;
}

std::optional<QString> value(const QString& arg, const QString& key) {
    const QString prefix = "--" + key + "=";
    if (!arg.startsWith(prefix)) return std::nullopt;
    return arg.mid(prefix.size());
}

std::optional<Row> parse_row(const QStringList& argv) {
    Row row;
    for (const QString& a : argv) {
        if (auto v = value(a, "program")) row.program = *v;
        else if (auto v = value(a, "scene")) row.scene = *v;
        else if (auto v = value(a, "out")) row.out = *v;
        else if (auto v = value(a, "arg")) row.args << *v;
        else if (auto v = value(a, "must")) row.must << *v;
        else if (auto v = value(a, "must-not")) row.must_not << *v;
        else if (auto v = value(a, "exit")) row.exit_code = v->toInt();
        else if (auto v = value(a, "end-after")) row.end_after = v->toDouble();
        else if (auto v = value(a, "picture")) row.picture_prefix = *v;
        else if (auto v = value(a, "size")) {
            const QStringList wh = v->split('x');
            if (wh.size() == 2) row.picture_size = QSize(wh[0].toInt(), wh[1].toInt());
        } else if (auto v = value(a, "once")) {
            const int colon = v->indexOf(':');
            if (colon <= 0) return std::nullopt;
            row.once.append({v->left(colon).toInt(), v->mid(colon + 1)});
        } else {
            err() << "unknown argument " << a << Qt::endl;
            return std::nullopt;
        }
    }
    if (row.program.isEmpty() || row.scene.isEmpty() || row.out.isEmpty()) return std::nullopt;
    if (!row.picture_prefix.isEmpty() && !row.picture_size.isValid()) return std::nullopt;
    return row;
}

// Runs the program; returns its exit code (128 + signal when a signal ended it) and its output.
std::optional<int> run(const Row& row, QStringList& lines) {
    QStringList args{"--scene=" + row.scene};
    for (const QString& a : row.args)
        args << QString(a).replace("{out}", row.out);
    err() << "RUN " << row.program << ' ' << args.join(' ') << Qt::endl;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(row.program, args);
    if (!process.waitForStarted()) {
        fail("program did not start: " + process.errorString());
        return std::nullopt;
    }
    QElapsedTimer clock;
    clock.start();
    bool signalled = false;
    while (!process.waitForFinished(50)) {
        if (row.end_after && !signalled && clock.elapsed() >= *row.end_after * 1000) {
            ::kill(pid_t(process.processId()), SIGTERM);
            signalled = true;
        }
        if (clock.elapsed() > DEADLINE_MS) {
            process.kill();
            process.waitForFinished();
            fail("no end within the deadline");
            return std::nullopt;
        }
    }
    const QString text = QString::fromUtf8(process.readAll());
    err() << text;
    lines = text.split('\n');
    if (process.exitStatus() == QProcess::CrashExit) {
        // QProcess hides which signal it was; the only one we send is SIGTERM.
        return signalled ? 128 + SIGTERM : -1;
    }
    return process.exitCode();
}

// Pictures saved outside the row's folder (the user's data folder, which the test run removes) are
// copied there, so they stay for a look after the run.
void keep_for_a_look(const Row& row, const QString& path) {
    const QFileInfo info(path);
    const QDir out(row.out);
    if (info.absoluteDir() == out) return;
    const QString copy = out.filePath(info.fileName());
    QFile::remove(copy);
    QFile::copy(path, copy);
}

bool judge(const Row& row, const QStringList& lines, int code) {
    bool ok = true;
    if (code != row.exit_code)
        ok = fail(QString("exit code %1, expected %2").arg(code).arg(row.exit_code));
    for (const QString& m : row.must)
        if (!std::any_of(lines.begin(), lines.end(), [&m](const QString& l) { return l.contains(m); }))
            ok = fail("missing line: " + m);
    for (const QString& l : lines)
        for (const QString& m : row.must_not)
            if (l.contains(m)) ok = fail("forbidden line: " + l);
    for (const auto& [count, prefix] : row.once) {
        QSet<QString> seen;
        int n = 0;
        for (const QString& l : lines) {
            if (!l.startsWith(prefix)) continue;
            ++n;
            if (seen.contains(l)) ok = fail("printed twice: " + l);
            seen.insert(l);
        }
        if (n != count) ok = fail(QString("%1 lines '%2', expected %3").arg(n).arg(prefix).arg(count));
    }
    if (!row.picture_prefix.isEmpty()) {
        int pictures = 0;
        for (const QString& l : lines) {
            if (!l.startsWith(row.picture_prefix)) continue;
            ++pictures;
            const QString path = l.mid(row.picture_prefix.size()).section(' ', 0, 0);
            const QImage image(path);
            if (image.isNull()) {
                ok = fail("no picture at " + path);
                continue;
            }
            keep_for_a_look(row, path);
            if (image.size() != row.picture_size)
                ok = fail(QString("picture %1 is %2x%3, expected %4x%5")
                              .arg(path)
                              .arg(image.width())
                              .arg(image.height())
                              .arg(row.picture_size.width())
                              .arg(row.picture_size.height()));
        }
        if (pictures == 0) ok = fail("no line names a picture: " + row.picture_prefix);
    }
    return ok;
}

QStringList read_lines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QStringList out;
    for (const QString& l : QString::fromUtf8(f.readAll()).split('\n')) {
        const QString t = l.trimmed();
        if (!t.isEmpty() && !t.startsWith('#')) out << t;
    }
    return out;
}

bool coverage(const QStringList& argv) {
    QString res, rows_file, exempt_file;
    for (const QString& a : argv) {
        if (auto v = value(a, "res")) res = *v;
        else if (auto v = value(a, "rows")) rows_file = *v;
        else if (auto v = value(a, "exempt")) exempt_file = *v;
    }
    QSet<QString> covered;
    for (const QString& l : read_lines(rows_file))
        covered.insert(l);
    for (const QString& l : read_lines(exempt_file)) {
        const QString path = l.section(' ', 0, 0);
        if (l.section(' ', 1).trimmed().isEmpty()) return fail("exemption without a reason: " + path);
        covered.insert(path);
    }
    QStringList scenes;
    for (const QString& f : QDir(res + "/checks").entryList({"*.scene"}, QDir::Files))
        scenes << "res/checks/" + f;
    for (const QString& f : QDir(res + "/world3d").entryList({"*_test.scene"}, QDir::Files))
        scenes << "res/world3d/" + f;
    bool ok = !scenes.isEmpty() || fail("no scenes found under " + res);
    for (const QString& s : scenes)
        if (!covered.contains(s)) ok = fail("scene without a row: " + s);
    if (ok) err() << "ALLE " << scenes.size() << " SZENEN HABEN EINE ZEILE" << Qt::endl;
    return ok;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList argv_list = app.arguments().mid(1);
    if (argv_list.contains("--coverage")) {
        QStringList rest = argv_list;
        rest.removeAll("--coverage");
        return coverage(rest) ? 0 : 1;
    }
    const std::optional<Row> row = parse_row(argv_list);
    if (!row) {
        fail("bad row");
        return 2;
    }
    QDir(row->out).removeRecursively();
    if (!QDir().mkpath(row->out)) {
        fail("cannot make " + row->out);
        return 2;
    }
    QStringList lines;
    const std::optional<int> code = run(*row, lines);
    if (!code) return 1;
    if (!judge(*row, lines, *code)) return 1;
    err() << "ZEILE DURCH" << Qt::endl;
    return 0;
}
