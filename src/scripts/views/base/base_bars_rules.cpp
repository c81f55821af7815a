/*
 * Turns the server's JSON for jobs, fleets and trade deliveries into the rows, texts and measures
 * of two bars. A queue job goes through QueueRow::read once, and queue_tick then derives its text
 * and progress from the row and the current time. Arrivals are gathered, filtered and sorted by
 * collect_arrivals, and arrival_clock words the countdown of one record. Times are seconds on one
 * clock, so `now` must come from the same clock as the parsed timestamps. No mutable state is kept
 * between calls.
 */
#include "base_bars_rules.h"

#include "json_read.h"
#include "ui_colors.h"
#include "ui_format.h"

#include <algorithm>
#include <cmath>

namespace base_bars_rules {

const QList<QueueKind> QUEUE_KINDS{
    {"building", QColor("#4dd8ff"), "Bau"},
    {"research", QColor("#ffd75e"), "Labor"},
    {"ship", QColor("#7fe8a0"), "Werft"},
    {"defense", QColor("#ff6b7a"), "Wehr"},
};

// The pointer leads into the constant QUEUE_KINDS list, so callers may keep it but must not delete
// it. An unknown kind gives nullptr and has to be checked, as queue_tick does.
const QueueKind* queue_kind(const QString& kind) {
    for (const QueueKind& k : QUEUE_KINDS)
        if (kind == k.kind) return &k;
    return nullptr;
}

// Takes 80 units off the height and gives each row 54. A height of 620 has room for (620 - 80) /
// 54 = 10 rows, so 14 jobs show 10. QUEUE_BAR_MAX acts as a lower bound for the room, not as a
// cap: a low rectangle still gets 6 rows if there are that many jobs, and a tall one up to 12.
int queue_rows_shown(int jobs, double free_height) {
    const int room = std::clamp(int(std::trunc((free_height - 80.0) / 54.0)), 3, 12);
    return std::min(jobs, std::max(QUEUE_BAR_MAX, room));
}

// Works like queue_rows_shown with 180 units taken off and 44 per row: a height of 532 has room
// for 8 rows. The result lies between ARRIVAL_BAR_MAX and 10 unless there are fewer records.
int arrival_rows_shown(int records, double free_height) {
    const int room = std::clamp(int(std::trunc((free_height - 180.0) / 44.0)), 3, 10);
    return std::min(records, std::max(ARRIVAL_BAR_MAX, room));
}

QString more_text(int remaining) {
    return QString("+%1 weitere").arg(remaining);
}

QString queue_title(const QJsonObject& job, const QString& name) {
    const QString kind = job["kind"].toString();
    // Ships and defense are ordered by number, so their title carries the amount; the other kinds
    // carry the level being built.
    if (kind == "ship" || kind == "defense") return QString("%1 ×%2").arg(name).arg(job["amount"].toInt());
    QString title = QString("%1 %2").arg(name).arg(job["target_level"].toInt());
    // Strands count from zero in the JSON and from one on screen: strand 1 reads "S2", while
    // strand 0 or a missing field adds nothing.
    if (const int strand = job["strand"].toInt(); strand > 0) title += QString(" · S%1").arg(strand + 1);
    return title;
}

QueueRow QueueRow::read(const QJsonObject& job) {
    QueueRow r;
    r.kind = job["kind"].toString();
    r.start = ui_format::parse_time(job["started_at"].toString());
    r.finish = ui_format::parse_time(job["finish_at"].toString());
    // A missing unit time or amount becomes 0, which makes queue_tick fall back to progress over
    // the whole job.
    r.unit = job["unit_seconds"].toDouble(0);
    r.amount = job["amount"].toInt(0);
    return r;
}

// Yields one of three forms: waiting with empty progress before the start, units done with the
// progress of the current unit, or the remaining time with the progress of the whole job.
QueueTick queue_tick(const QueueRow& row, double now) {
    const QueueKind* kind = queue_kind(row.kind);
    const QString kurz = kind ? kind->kurz : "";
    if (now < row.start) return {QString("%1 · wartet").arg(kurz), 0.0};
    const QString remaining = ui_format::fmt_duration(row.finish - now);
    const bool units = row.kind == "ship" || row.kind == "defense";
    if (units && row.unit > 0 && row.amount > 0) {
        // With 100 seconds a unit, 5 units and 250 seconds gone, this gives done = 2 and share =
        // 0.5, so the text reads 2/5 and the bar is half full. The clamp keeps the count at the
        // amount once the time is over.
        const int done = std::clamp(ui_format::floor_int((now - row.start) / row.unit), 0, row.amount);
        const double share = std::clamp(std::fmod(now - row.start, row.unit) / row.unit, 0.0, 1.0);
        return {QString("%1 %2/%3 · %4").arg(kurz).arg(done).arg(row.amount).arg(remaining), share};
    }
    // The divisor is at least one second, so a job whose finish equals its start doesn't divide by
    // zero. A job from 1000 to 1400 stands at 0.25 when now is 1100.
    return {QString("%1 · %2").arg(kurz, remaining),
            std::clamp((now - row.start) / std::max(row.finish - row.start, 1.0), 0.0, 1.0)};
}

QString arrival_mission_label(const QString& mission) {
    static const QHash<QString, QString> labels{{"transport", "Transport"},
                                                {"deploy", "Verlegung"},
                                                {"trade", "Lieferung"},
                                                {"colonise", "Besiedlung"},
                                                {"recycle", "Trümmerabbau"}};
    return labels.value(mission, "Anflug");
}

QString arrival_cargo(const QJsonObject& entry) {
    static const QHash<QString, QString> names{
        {"metal", "Metall"}, {"crystal", "Kristall"}, {"deuterium", "Deuterium"}};
    // A positive `amount` names a single resource through `get_kind` and takes precedence; only
    // without it are the separate resource fields read.
    if (const double amount = entry["amount"].toDouble(0); amount > 0)
        return QString("%1 %2").arg(ui_format::fmt_number(amount),
                                    names.value(entry["get_kind"].toString(), "Rohstoff"));
    QStringList parts;
    // The fixed key list sets the order of the parts, since a QHash has no dependable order to
    // iterate in.
    for (const char* key : {"metal", "crystal", "deuterium"})
        if (const double v = entry[key].toDouble(0); v > 0)
            parts.append(QString("%1 %2").arg(ui_format::fmt_number(v), names[key]));
    return parts.isEmpty() ? "Lieferung" : parts.join(' ');
}

// Merges three sources into one list: foreign fleets, the player's fleets and scheduled
// deliveries. The planets only serve to look up names. Entries that aren't objects are skipped,
// and filtering by time and sorting come last, over the whole list.
QList<Arrival> collect_arrivals(const QJsonArray& incoming, const QJsonArray& fleets,
                                const QJsonArray& planets, const QJsonArray& arrivals, double now,
                                const std::function<QString(int, int)>& coord_text) {
    QList<Arrival> out;
    for (const QJsonValue& v : incoming) {
        if (!v.isObject()) continue;
        const QJsonObject f = v.toObject();
        const QJsonObject origin = f["origin"].isObject() ? f["origin"].toObject() : QJsonObject{};
        const QJsonObject ships = f["ships"].isObject() ? f["ships"].toObject() : QJsonObject{};
        QString size;
        // A given total wins over adding up the ship types; without any ship data the size stays
        // empty and the title stands alone.
        if (ships.contains("total")) {
            size = QString(" · %1 Schiffe").arg(as_count(ships["total"]));
        } else if (!ships.isEmpty()) {
            qint64 sum = 0; // of counts held to COUNT_MAX each
            for (const QJsonValue& n : ships)
                sum += as_count(n);
            size = QString(" · %1 Schiffe").arg(sum);
        }
        const bool attack = f["mission"].toString() == "attack";
        Arrival a;
        a.zeit = ui_format::parse_time(f["arrive_at"].toString());
        a.farbe = attack ? UiColors::DANGER : UiColors::WARN;
        a.titel = QString("%1 aus %2")
                      .arg(attack ? "Angriff" : "Spionage",
                           coord_text(origin["system"].toInt(), origin["position"].toInt()));
        a.zusatz = size;
        a.warnung = attack;
        out.append(a);
    }
    // Both lookups must be filled before the loops below: outbound fleets find their target by
    // coordinates, deliveries find theirs by planet id.
    QHash<QString, QString> by_coords, by_id;
    for (const QJsonValue& v : planets) {
        const QJsonObject p = v.toObject();
        const QString name = p["name"].toString("Kolonie");
        by_coords.insert(
            QString("%1:%2:%3").arg(p["galaxy"].toInt()).arg(p["system"].toInt()).arg(p["position"].toInt()),
            name);
        by_id.insert(QString::number(p["id"].toInteger()), name);
    }
    for (const QJsonValue& v : fleets) {
        if (!v.isObject()) continue;
        const QJsonObject f = v.toObject();
        Arrival a;
        a.farbe = UiColors::OK;
        if (f["state"].toString() == "returning") {
            const QJsonObject origin = f["origin"].toObject();
            a.zeit = ui_format::parse_time(f["return_at"].toString());
            a.titel = QString("Rückkehr nach %1")
                          .arg(coord_text(origin["system"].toInt(), origin["position"].toInt()));
        } else {
            const QJsonObject t = f["target"].toObject();
            const QString at = QString("%1:%2:%3")
                                   .arg(t["galaxy"].toInt())
                                   .arg(t["system"].toInt())
                                   .arg(t["position"].toInt());
            // Outbound fleets are listed only if they head for one of the given planets; those
            // bound elsewhere show up once they are returning.
            if (!by_coords.contains(at)) continue;
            a.zeit = ui_format::parse_time(f["arrive_at"].toString());
            a.titel = QString("%1 → %2").arg(arrival_mission_label(f["mission"].toString()), by_coords[at]);
        }
        // A time of zero or less can't be placed in the countdown order, so the entry is dropped.
        if (a.zeit <= 0) continue;
        out.append(a);
    }
    for (const QJsonValue& v : arrivals) {
        if (!v.isObject()) continue;
        const QJsonObject e = v.toObject();
        Arrival a;
        a.zeit = ui_format::parse_time(e["arrive_at"].toString());
        if (a.zeit <= 0) continue;
        // A planet id that isn't in the list still gives a row, under the general name "Kolonie".
        a.titel = QString("%1 → %2").arg(e["kind"].toString() == "federation" ? "Föderation" : "Handelsroute",
                                         by_id.value(QString::number(e["planet_id"].toInteger()), "Kolonie"));
        a.zusatz = " · " + arrival_cargo(e);
        a.farbe = UiColors::ACCENT_WARM;
        out.append(a);
    }
    // Arrivals stay for just under a minute after their time, during which arrival_clock shows
    // "jetzt". With now = 1000, a time of 940 goes and 941 stays.
    out.removeIf([now](const Arrival& a) { return a.zeit <= now - 60.0; });
    // The stable sort keeps equal times in the order they were gathered: foreign fleets, then own
    // fleets, then deliveries.
    std::stable_sort(out.begin(), out.end(),
                     [](const Arrival& a, const Arrival& b) { return a.zeit < b.zeit; });
    return out;
}

QString arrival_clock(const Arrival& record, double now) {
    const QString when =
        record.zeit <= now ? QString("jetzt") : "in " + ui_format::fmt_duration(record.zeit - now);
    return when + record.zusatz;
}

// A scene 390 wide gives 120.9; the limits take hold below about 348 and above about 484.
double queue_bar_min_width(double scene_width) {
    return std::clamp(scene_width * 0.31, 108.0, 150.0);
}

// A scene 390 wide gives 171.6; the limits take hold below about 341 and above about 486.
double arrival_bar_min_width(double scene_width) {
    return std::clamp(scene_width * 0.44, 150.0, 214.0);
}

// Starts 24 below the free rectangle's top and moves down until it clears the lowest chip by 8.
// With a top of 50 and a chip ending at 90, the bar starts at 98 instead of 74.
double arrival_bar_top(const QRectF& free, const QList<double>& chip_bottoms) {
    double top = free.top() + 24.0;
    for (const double bottom : chip_bottoms)
        top = std::max(top, bottom + 8.0);
    return top;
}

} // namespace base_bars_rules
