/*
 * Turns the command line into `Options`, decides when a named step is due, and builds the texts
 * the scene prints. `read_options` settles conflicts between switches, so its callers see one
 * final value per field. The sound state goes through `SoundReading` first, and `rate_text`
 * formats that reading. Apart from `Steps`, which remembers the names it has released, nothing
 * here keeps state between calls.
 */
#include "battle_test_rules.h"

#include "battle_demo.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace battle_test {

namespace {
// Searches from the end, so the last of several wins: "--time=3 --time=8" gives "8". An option
// with nothing after its prefix gives an empty string, not nullopt.
std::optional<QString> last_value(const QStringList& args, const QString& prefix) {
    for (auto it = args.crbegin(); it != args.crend(); ++it)
        if (it->startsWith(prefix)) return it->mid(prefix.size());
    return std::nullopt;
}

// Text that is no number counts as absent, so "--speed=abc" leaves the speed at 1.0.
std::optional<double> number(const QStringList& args, const QString& prefix) {
    const auto v = last_value(args, prefix);
    if (!v) return std::nullopt;
    bool ok = false;
    const double d = v->toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}
} // namespace

Options read_options(const QStringList& args) {
    Options o;
    o.shot = last_value(args, "--shot=").value_or(QString());
    o.end = args.contains("--end");
    o.pause = args.contains("--pause");
    o.gesture = args.contains("--gesture");
    o.bench = args.contains("--bench");
    o.post = last_value(args, "--view=") == QString("post");
    o.stay = args.contains("--stay");
    o.close = args.contains("--close");
    if (args.contains("--ton")) o.sound = "an";
    // A value given with "--ton=" replaces the "an" of a bare "--ton", whichever comes first on
    // the command line.
    if (const auto v = last_value(args, "--ton=")) o.sound = *v;
    o.record = last_value(args, "--aufnahme=").value_or(QString());
    // A named report wins; a sound check without one takes "gross" instead of the default "klein".
    // This must follow the lines that set `sound`.
    const auto report = last_value(args, "--report=");
    if (report)
        o.report = *report;
    else if (!o.sound.isEmpty())
        o.report = "gross";
    if (const auto s = number(args, "--speed=")) o.speed = *s;
    // "--end" beats "--time=". A screenshot run with neither seeks to 10.0, except in
    // message-centre mode, where the time stays at -1.
    const auto time = number(args, "--time=");
    if (o.end)
        o.time = -1;
    else if (time)
        o.time = *time;
    else if (!o.shot.isEmpty() && !o.post)
        o.time = 10.0;
    if (const auto v = last_value(args, "--fenster=")) {
        const QStringList wh = v->split('x');
        const int w = wh.value(0).toInt(), h = wh.value(1).toInt();
        // Needs exactly two parts, each from 64 to 8192. A part that is missing or no number reads
        // as 0 and fails the lower limit, so "390x844" passes while "390x" leaves the size
        // invalid.
        if (wh.size() == 2 && w >= 64 && h >= 64 && w <= 8192 && h <= 8192) o.window = QSize(w, h);
    }
    return o;
}

bool Steps::due(const QString& name, double due, double clock) {
    // A call before the due time does not mark the name, so the step stays open. With due 2.0,
    // clock 1.9 gives false, 2.1 true and 2.2 false again.
    if (clock < due || _done.contains(name)) return false;
    _done.insert(name);
    return true;
}

QJsonObject message_for(const QJsonArray& messages, const QString& report) {
    int index = 0;
    // An unknown report name leaves the index at 0, the first message.
    for (int i = 0; i < int(Battle::Demo::NAMES.size()); ++i)
        if (report == QLatin1String(Battle::Demo::NAMES[i])) index = i;
    if (index >= messages.size()) index = 0;
    return messages.isEmpty() ? QJsonObject{} : messages.at(index).toObject();
}

namespace {
// QVariantMap is sorted by key, so the order is stable: counts of 3 for "b" and 2 for "a" give "a
// 2, b 3". The total is added to `sum`, not assigned, so the caller must start it at 0.
QString counts_text(const QVariantMap& counts, int* sum) {
    QStringList parts;
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        parts << QString("%1 %2").arg(it.key()).arg(it.value().toInt());
        if (sum) *sum += it.value().toInt();
    }
    return parts.isEmpty() ? QString("keine") : parts.join(", ");
}
} // namespace

// Keys missing from the map read as false, 0 or empty text, and a missing loop level as -100 dB.
// `played` is set to 0 here because the body then adds to it.
SoundReading::SoundReading(const QVariantMap& state)
    : running(state.value("running").toBool()), ended(state.value("ended").toBool()),
      muted(state.value("muted").toBool()), paused(state.value("paused").toBool()),
      ducking(state.value("ducking").toBool()), loop(state.value("loop").toBool()),
      loop_paused(state.value("loop_paused").toBool()), sting(state.value("sting").toBool()),
      voice_count(state.value("voice_count").toInt()), voices(state.value("voices").toInt()),
      voices_paused(state.value("voices_paused").toInt()), most_voices(state.value("most_voices").toInt()),
      loop_db(state.value("loop_db", -100.0).toDouble()), played(0), sting_name(state.value("sting_name").toString()) {
    played_text = counts_text(state.value("played").toMap(), &played);
    dropped_text = counts_text(state.value("dropped").toMap(), nullptr);
}

QString rate_text(double rate, const SoundReading& s) {
    return QString("%1 Klänge je Sekunde · gespielt %2 · verworfen %3 · höchstens %4 Stimmen zugleich")
        .arg(rate, 0, 'f', 1)
        .arg(s.played_text, s.dropped_text)
        .arg(s.most_voices);
}

bool level_within(double db, double other) {
    // Levels of -12.00 and -12.04 agree, -12.00 and -12.06 do not.
    return std::abs(db - other) < 0.05;
}

QString shot_tail(QSize bridge, QSize picture3d, double time, int round, const QString& render_info) {
    return QString(" · Brücke %1x%2, 3D-Bild %3x%4, Zeit %5, Runde %6 · %7")
        .arg(bridge.width())
        .arg(bridge.height())
        .arg(picture3d.width())
        .arg(picture3d.height())
        .arg(time, 0, 'f', 2)
        .arg(round)
        .arg(render_info);
}

QString overlay_bench_line(std::vector<double> ms) {
    const std::size_t n = ms.size(), mid = n / 2;
    double median = 0;
    if (n > 0) {
        std::nth_element(ms.begin(), ms.begin() + long(mid), ms.end());
        median = ms[mid];
        // After nth_element, everything before `mid` is no larger than ms[mid], so the largest of
        // that part is the other middle value. For 4, 1, 3, 2 these are 3 and 2, which gives 2.5.
        if (n % 2 == 0) median = (median + *std::max_element(ms.begin(), ms.begin() + long(mid))) / 2;
    }
    return QString("BENCH HUD und Marken: %1 Bilder, Median %2 ms je Bild").arg(n).arg(median, 0, 'f', 3);
}

QString camera_text(bool auto_camera, double yaw, double pitch, double dist, const QString& target) {
    return QString("regie %1 drehung %2 neigung %3 entfernung %4 ziel %5")
        .arg(auto_camera ? "true" : "false")
        .arg(yaw, 0, 'f', 2)
        .arg(pitch, 0, 'f', 2)
        .arg(dist, 0, 'f', 1)
        .arg(target);
}

} // namespace battle_test
