/*
 * Turns command-line words into options and options into a sorted list of timed steps, with no
 * widget involved. Bad values are dropped silently and leave the default in place. The scene asks
 * the timetable on each frame what has fallen due and formats its camera prints here.
 */
#include "galaxy_test_rules.h"

#include <algorithm>

namespace galaxy_test {

namespace {
constexpr int WORD_COLUMN = 16;

// Searched from the back, so the last one wins: "--wait=3 --wait=6" gives "6". A bare prefix gives
// an empty string, not an absent value.
std::optional<QString> last_value(const QStringList& args, const QString& prefix) {
    for (auto it = args.crbegin(); it != args.crend(); ++it)
        if (it->startsWith(prefix)) return it->mid(prefix.size());
    return std::nullopt;
}
} // namespace

Options read_options(const QStringList& args) {
    Options o;
    o.shot = last_value(args, "--shot=").value_or(QString());
    if (const auto v = last_value(args, "--tap=")) {
        const QStringList xy = v->split(',');
        bool okx = false, oky = false;
        const double x = xy.value(0).toDouble(&okx), y = xy.value(1).toDouble(&oky);
        // "120,80" is taken; "120", "120,80,1" and "a,80" leave the tap unset.
        if (xy.size() == 2 && okx && oky) o.tap = QPointF(x, y);
    }
    // Text that is no number becomes 0, which the scene treats as not asked for.
    o.open = last_value(args, "--open=").value_or("0").toInt();
    o.select = last_value(args, "--select=").value_or("0").toInt();
    o.center = last_value(args, "--center=").value_or("0").toInt();
    if (const auto v = last_value(args, "--dist=")) {
        bool ok = false;
        const double d = v->toDouble(&ok);
        if (ok && d > 0) o.dist = d;
    }
    if (const auto v = last_value(args, "--wait=")) {
        bool ok = false;
        const double w = v->toDouble(&ok);
        if (ok && w >= 0) o.wait = w;
    }
    o.back = args.contains("--back");
    o.next = args.contains("--next");
    o.gesture = args.contains("--gesture");
    o.bare_bridge = last_value(args, "--view=") == QString("bridge");
    if (const auto v = last_value(args, "--fenster=")) {
        const QStringList wh = v->split('x');
        const int w = wh.value(0).toInt(), h = wh.value(1).toInt();
        // "800x600" is taken, "32x600" is ignored because a side is below 64.
        if (wh.size() == 2 && w >= 64 && h >= 64 && w <= 8192 && h <= 8192) o.window = QSize(w, h);
    }
    return o;
}

Timetable::Timetable(const Options& o) {
    _entries = {
        {0.7, Step::Camera}, {1.0, Step::Open}, {3.4, Step::Select}, {3.4, Step::Back}, {3.4, Step::Next}};
    if (!o.shot.isEmpty()) {
        // With the default wait of 4.5 the tap falls at 3.3, before steps added earlier, hence the
        // sort below. A wait under 1.2 makes the time negative, and the tap is due on the first
        // frame.
        if (o.tap) _entries.push_back({o.wait - 1.2, Step::Tap});
        _entries.push_back({o.wait, Step::Shot});
    }
    // Stable, so the three steps at 3.4 keep their order: select, back, next. A shot at 3.4 comes
    // after them.
    std::stable_sort(_entries.begin(), _entries.end(),
                     [](const Entry& a, const Entry& b) { return a.at < b.at; });
}

// A frame that jumps from 0.6 to 1.1 gets both the camera and the open step.
std::vector<Step> Timetable::due(double time) {
    std::vector<Step> out;
    for (Entry& e : _entries) {
        if (e.done || e.at > time) continue;
        e.done = true;
        out.push_back(e.step);
    }
    return out;
}

QString camera_text(const QVector3D& t, double distance, double yaw) {
    return QString("ziel (%1, %2, %3) entfernung %4 drehung %5")
        .arg(t.x(), 0, 'f', 1)
        .arg(t.y(), 0, 'f', 1)
        .arg(t.z(), 0, 'f', 1)
        .arg(distance, 0, 'f', 1)
        .arg(yaw, 0, 'f', 2);
}

QString gesture_line(const QString& word, const QString& camera) {
    // "GESTE gespreizt" has 15 characters and so still gets one blank; a longer word is not cut.
    return word.leftJustified(WORD_COLUMN) + camera;
}

} // namespace galaxy_test
