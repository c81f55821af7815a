/*
 * Derives what the research console and technology tree display: durations, next levels, queue
 * states, labels and groupings. The research functions share one facts struct, in which queued
 * jobs count towards the next level and the cap. The tree functions walk the JSON nodes directly
 * and skip entries that are not objects. Nothing is stored between calls.
 */
#include "research_rules.h"

#include "json_read.h"
#include "resource_triple.h"
#include "ui_format.h"

#include <algorithm>
#include <cmath>

namespace research_rules {

double research_seconds(const QJsonObject& cost, const Infrastructure& in) {
    const ResourceTriple c = ResourceTriple::read(cost);
    // Metal and crystal alone set the time. A cost of 4000 with lab 1 and universe 1 takes 4000 /
    // 2000 = 2 hours; the 0.001 floor guards against a universe factor of zero.
    const double hours = (c.metal + c.crystal) / (1000.0 * (1 + in.lab) * std::max(in.universe, 0.001));
    // University level 1 halves the time, each further level takes off another tenth, and from
    // level 5 it stays at 0.1. With level 2 and a fast factor of 1, those 2 hours become 2880
    // seconds.
    const double u = in.university <= 0 ? 1.0 : std::max(6 - in.university, 1) / 10.0;
    return std::max(hours * 3600.0 * u * in.fast, 1.0);
}

int next_level(const ResearchFacts& f) {
    int highest = 0;
    for (const ResearchJob& j : f.jobs)
        highest = std::max(highest, j.target_level);
    // Queued levels count as reached: level 3 with jobs for 4 and 5 gives 6.
    return std::max(f.level, highest) + 1;
}

bool running(const ResearchFacts& f) {
    return !f.jobs.isEmpty();
}

ResearchJob running_job(const ResearchFacts& f) {
    // Takes the last job in the list, or a default one when the list is empty, because last()
    // needs an entry.
    return f.jobs.isEmpty() ? ResearchJob{} : f.jobs.last();
}

bool maxed(const ResearchFacts& f) {
    // A maximum of 0 or less means no cap. As next_level() includes the queue, level 4 of 5 with a
    // job for 5 already counts as maxed.
    return f.max_level > 0 && next_level(f) > f.max_level;
}

bool queue_full(const ResearchFacts& f) {
    return f.queue_count >= f.queue_slots;
}

QString stamp(const ResearchFacts& f) {
    return QString("%1/%2").arg(f.level).arg(f.jobs.size());
}

QString shorten(const QString& text, int limit) {
    if (text.size() <= limit) return text;
    QString cut = text.left(limit);
    const qsizetype space = cut.lastIndexOf(' ');
    // Cuts at a word boundary only if more than 20 characters remain; otherwise the word is split.
    // The ellipsis comes on top of the limit.
    if (space > 20) cut = cut.left(space);
    return cut + "…";
}

QString hidden_note(int hidden) {
    if (hidden <= 0) return {};
    const QString head = hidden == 1 ? QString("1 weitere Technologie wartet")
                                     : QString("%1 weitere Technologien warten").arg(hidden);
    return head + " auf Freischaltung — den Weg dorthin zeigt der Reiter „Technik“.";
}

int grid_columns(double width) {
    // One column per 330 units, held to 2 or 3: a width of 300 still gives 2, and 990 or more
    // gives 3.
    return std::clamp(int(std::floor(width / 330.0)), 2, 3);
}

QString countdown_text(const ResearchJob& job, double now) {
    // A job whose start lies ahead is still queued behind another, so it gets no countdown.
    if (now < job.started_at) return "wartet";
    return ui_format::fmt_duration(job.finish_at - now);
}

QString kind_label(const QString& kind) {
    if (kind == "building") return "Gebäude";
    if (kind == "research") return "Forschung";
    if (kind == "ship") return "Schiff";
    if (kind == "defense") return "Verteidigung";
    return kind;
}

QString fingerprint(const QString& filter, const QJsonArray& tree) {
    QStringList parts;
    for (const QJsonValue& v : tree) {
        if (!v.isObject()) continue;
        const QJsonObject n = v.toObject();
        // Only key, amount held and unlocked state enter the text, so a change to another field,
        // such as the cost, leaves the fingerprint equal.
        parts.append(
            QString("%1:%2:%3").arg(jtext(n, "key")).arg(jint(n, "have")).arg(jbool(n, "unlocked") ? 1 : 0));
    }
    return filter + parts.join("|");
}

QMap<int, QList<QJsonObject>> group_by_tier(const QJsonArray& tree, const QString& filter) {
    // The map iterates in ascending tier order, and nodes within a tier keep their order from the
    // tree.
    QMap<int, QList<QJsonObject>> tiers;
    for (const QJsonValue& v : tree) {
        if (!v.isObject()) continue;
        const QJsonObject n = v.toObject();
        if (!filter.isEmpty() && jtext(n, "kind") != filter) continue;
        tiers[jcount(n, "tier")].append(n); // a tier beyond an int stays far, never wraps to 0
    }
    return tiers;
}

QString tier_header(int tier, int count) {
    if (tier == 0) return "Ebene 0  ·  sofort verfügbar";
    return QString("Ebene %1  ·  %2 Einträge").arg(tier).arg(count);
}

QMap<QString, QStringList> opens_map(const QJsonArray& tree) {
    QMap<QString, QStringList> opens;
    for (const QJsonValue& v : tree) {
        if (!v.isObject()) continue;
        const QJsonObject n = v.toObject();
        // Turns the requirement links around: if a node requires key A, its name is listed under
        // A. A key that nothing requires has no entry.
        for (const QJsonValue& r : jarr(n, "requires")) {
            const QString key = jtext(as_obj(r), "key");
            if (r.isObject() && !key.isEmpty()) opens[key].append(jtext(n, "name"));
        }
    }
    return opens;
}

bool is_unit_kind(const QString& kind) {
    return kind == "ship" || kind == "defense";
}

QString badge_text(const QJsonObject& node) {
    const qint64 have = jint(node, "have");
    // Holding something outranks the unlocked flag; badge_tone() tests in the same order, so text
    // and colour agree.
    if (have > 0) {
        if (is_unit_kind(jtext(node, "kind")))
            return QString("%1 Stück").arg(ui_format::fmt_number(double(have)));
        return QString("Stufe %1").arg(have);
    }
    return jbool(node, "unlocked") ? "baubereit" : "gesperrt";
}

BadgeTone badge_tone(const QJsonObject& node) {
    if (jint(node, "have") > 0) return BadgeTone::held;
    return jbool(node, "unlocked") ? BadgeTone::ready : BadgeTone::locked;
}

QString cost_label(const QString& kind) {
    return (kind == "building" || kind == "research" ? QString("Nächste Stufe") : QString("Kosten")) + ":";
}

QString points_text(const QJsonObject& node) {
    const QString suffix = is_unit_kind(jtext(node, "kind")) ? "je Einheit" : "für die nächste Stufe";
    return QString("+%1 Punkte %2").arg(ui_format::fmt_number(jnum(node, "points")), suffix);
}

QString requirement_mark(const QJsonObject& requirement) {
    return jbool(requirement, "met") ? "✓" : "✗";
}

QString requirement_text(const QJsonObject& r) {
    QString text = QString("%1 Stufe %2").arg(jtext(r, "name")).arg(jint(r, "level"));
    if (!jbool(r, "met")) text += QString("  (hast %1)").arg(jint(r, "have"));
    return text;
}

int tree_columns(double width) {
    // Same 330-unit columns as grid_columns(), but narrow widths may drop to a single column.
    return std::clamp(int(std::floor(width / 330.0)), 1, 3);
}

} // namespace research_rules
