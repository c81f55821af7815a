/*
 * Turns the server's JSON reply into a View and answers the sheet's questions about it: which
 * records to list, in what order, and which texts and figures to show. read comes first and fills
 * the View; annotate then stamps derived keys into its records. recent relies on that step,
 * because its ordering reads `ach_at`, which counts as 0 until annotate has run. The open-record
 * path uses server fields only, so it also works on records straight from read.
 */
#include "achievements_sheet_rules.h"

#include "ui_colors.h"
#include "ui_format.h"
#include "ui_parts.h"

#include <algorithm>

namespace achievements_sheet_rules {

namespace {
QList<QJsonObject> objects(const QJsonValue& v) {
    QList<QJsonObject> out;
    for (const QJsonValue& e : v.toArray())
        if (e.isObject()) out.append(e.toObject());
    return out;
}
QString exact(qint64 v) {
    return UiParts::fmt_exact(v);
}
} // namespace

View read(const QJsonValue& reply) {
    const QJsonObject o = reply.toObject();
    View v;
    v.records = objects(o.value("achievements"));
    v.groups = objects(o.value("groups"));
    for (const QJsonValue& t : o.value("new").toArray())
        v.fresh.append(t.toString());
    v.points = o.value("points").toInt(0);
    v.per = o.value("points_per_skill_point").toInt(0);
    v.have = o.value("skill_points").toInt(0);
    v.most = o.value("skill_points_max").toInt(0);
    v.next = o.value("next_skill_point_at").toInt(0);
    // With 4 points in hand and 100 per point the next one falls at (4 + 1) × 100 = 500. A `per`
    // of 0 leaves 0 here, which head never uses because it returns before the progress figures.
    if (v.next <= 0) v.next = (v.have + 1) * v.per;
    if (v.groups.isEmpty() && !v.records.isEmpty()) {
        const int done = int(std::count_if(v.records.begin(), v.records.end(), earned));
        v.groups.append({{"key", ""},
                         {"name", "Alle Erfolge"},
                         {"total", int(v.records.size())},
                         {"earned", done},
                         {"points", v.points}});
    }
    return v;
}

void annotate(View& view, double now) {
    QHash<QString, QString> names;
    for (const QJsonObject& g : view.groups) {
        const QString key = g.value("key").toString();
        if (!key.isEmpty()) names.insert(key, g.value("name").toString());
    }
    for (QJsonObject& a : view.records) {
        const bool done = earned(a);
        const double at = done ? ui_format::parse_time(a.value("earned_at").toString()) : 0;
        a["ach_at"] = at;
        // A title listed in `fresh` is new whatever its age. Otherwise age decides: with now =
        // 200000, an `at` of 150000 is 50000 seconds old and new, while 100000 is past the 86400
        // limit. Open records are never new.
        a["ach_new"] = done && (view.fresh.contains(a.value("title").toString()) ||
                                (at > 0 && now - at < ACH_NEW_SECONDS));
        a["ach_group_name"] = names.value(a.value("group").toString());
    }
}

bool earned(const QJsonObject& a) {
    return a.value("earned").toBool(false);
}

double completion(const QJsonObject& a) {
    // The floor of 1 rules out a division by zero. The result is not capped, so progress 12 of 10
    // gives 1.2.
    const double threshold = std::max(1.0, a.value("threshold").toDouble(1));
    return a.value("progress").toDouble(0) / threshold;
}

bool closer(const QJsonObject& a, const QJsonObject& b) {
    const double ca = completion(a), cb = completion(b);
    if (ca != cb) return ca > cb;
    return a.value("sort_order").toInt(0) < b.value("sort_order").toInt(0);
}

bool later(const QJsonObject& a, const QJsonObject& b) {
    const double ta = a.value("ach_at").toDouble(0), tb = b.value("ach_at").toDouble(0);
    if (ta != tb) return ta > tb;
    return a.value("points").toInt(0) > b.value("points").toInt(0);
}

QList<QJsonObject> recent(const QList<QJsonObject>& records, int n) {
    QList<QJsonObject> done;
    for (const QJsonObject& a : records)
        if (earned(a)) done.append(a);
    // The sort is stable, so records equal in both time and points keep the server's order. Asking
    // for more than there are returns them all.
    std::stable_sort(done.begin(), done.end(), later);
    return done.mid(0, n);
}

QList<QJsonObject> next_open(const QList<QJsonObject>& records, int n) {
    QList<QJsonObject> open;
    for (const QJsonObject& a : records)
        if (!earned(a)) open.append(a);
    std::stable_sort(open.begin(), open.end(), closer);
    return open.mid(0, n);
}

QList<QJsonObject> members(const QJsonObject& group, const QList<QJsonObject>& records) {
    const QString key = group.value("key").toString();
    if (key.isEmpty()) return records;
    QList<QJsonObject> out;
    for (const QJsonObject& a : records)
        if (a.value("group").toString() == key) out.append(a);
    return out;
}

QString subtitle(const View& v) {
    if (v.per <= 0) return QString::fromUtf8("Jeder Erfolg zählt Punkte.");
    const QString head = QString("Je %1 Erfolgspunkte ein Kommandantenpunkt").arg(v.per);
    return v.most > 0 ? head + QString::fromUtf8(", höchstens %1.").arg(v.most) : head + ".";
}

Head head(const View& v) {
    Head h;
    h.total = int(v.records.size());
    h.earned = int(std::count_if(v.records.begin(), v.records.end(), earned));
    h.right = v.per > 0;
    if (!h.right) return h;
    // A `most` of 0 means no maximum is known, so the head then keeps showing progress however
    // many points are held.
    h.all_earned = v.most > 0 && v.have >= v.most;
    if (h.all_earned) {
        h.right_caption = "Kommandantenpunkte";
        h.right_value = QString("Alle %1 verdient").arg(v.most);
        return h;
    }
    h.right_caption = QString::fromUtf8("Nächster Punkt");
    h.right_value = QString("noch %1 P.").arg(exact(std::max(0, v.next - v.points)));
    h.bar = true;
    // The bar covers only the stretch to the next point: with next = 500, per = 100 and points =
    // 430 it is (430 - 400) / 100 = 0.3, beside "noch 70 P.". The clamp holds the bar within its
    // ends when points lie outside that stretch; `per` is above 0 after the early return.
    h.fill = std::clamp(double(v.points - (v.next - v.per)) / v.per, 0.0, 1.0);
    h.scale_left = exact(std::max(0, v.next - v.per));
    h.scale_right = v.most > 0
                        ? QString::fromUtf8("%1 · Kommandantenpunkt %2 von %3")
                              .arg(exact(v.next))
                              .arg(v.have + 1)
                              .arg(v.most)
                        : QString::fromUtf8("%1 · Kommandantenpunkt %2").arg(exact(v.next)).arg(v.have + 1);
    return h;
}

GroupLook group_look(const QString& key) {
    static const QHash<QString, GroupLook> looks = {
        {"build", {"colony", UiColors::ACCENT}},     {"research", {"research", UiParts::TONE_VIOLET}},
        {"fleet", {"fleet", UiColors::ACCENT}},      {"defense", {"alliance", UiColors::ACCENT}},
        {"trade", {"trade", UiColors::ACCENT_WARM}}, {"explore", {"spy", UiParts::TONE_VIOLET}},
        {"combat", {"combat", UiColors::ACCENT}},    {"community", {"profile", UiColors::ACCENT}}};
    // Unknown keys, and the empty key of the group made in read, get the medal.
    return looks.value(key, {"medal", UiColors::ACCENT});
}

bool complete(const QJsonObject& group) {
    return group.value("earned").toInt(0) >= group.value("total").toInt(0);
}

QString group_points(const QJsonObject& group) {
    const int points = group.value("points").toInt(0), all = group.value("points_total").toInt(0);
    return all > 0 ? QString("%1 von %2 P.").arg(exact(points), exact(all))
                   : QString("%1 P.").arg(exact(points));
}

} // namespace achievements_sheet_rules
