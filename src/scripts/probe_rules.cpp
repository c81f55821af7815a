/*
 * Reads the probes' command-line values and makes altered copies of the skill and story JSON for
 * display. The JSON functions take their object by value or build a new one, so the caller's data
 * is not changed. Absent fields fall back to defaults, which lets a probe work with a sparse view.
 */
#include "probe_rules.h"

#include <QJsonArray>
#include <algorithm>

namespace probe_rules {

// The number after `#` counts from 1: "Bauen#3" becomes "bauen" with 2 matches to skip. A missing,
// zero or unreadable number gives 0, the first match.
TapQuery parse_tap(const QString& value) {
    const QString lower = value.toLower();
    const qsizetype hash = lower.indexOf('#');
    if (hash < 0) return {lower, 0};
    return {lower.left(hash), std::max(lower.mid(hash + 1).toInt() - 1, 0)};
}

// The last well-formed value wins. A malformed one such as "--wisch=0.8" still requests a swipe
// but keeps the span found so far, or the default 0.75 to 0.25. The fractions are not limited to
// 0..1.
std::optional<SwipeSpan> parse_swipe(const QStringList& args) {
    std::optional<SwipeSpan> span;
    for (const QString& arg : args) {
        if (arg == "--wisch") {
            if (!span) span = SwipeSpan{};
        } else if (arg.startsWith("--wisch=")) {
            if (!span) span = SwipeSpan{};
            const QStringList parts = arg.mid(8).split(',');
            bool from_ok = false, to_ok = false;
            const double from = parts.size() == 2 ? parts[0].trimmed().toDouble(&from_ok) : 0;
            const double to = parts.size() == 2 ? parts[1].trimmed().toDouble(&to_ok) : 0;
            if (from_ok && to_ok) span = SwipeSpan{from, to};
        }
    }
    return span;
}

// Never below 1: rank 5 gives 4, while rank 1 or an absent rank gives 1.
int previous_rank(const QJsonObject& rank) {
    return std::max(rank.value("rank").toInt(2) - 1, 1);
}

QString pve_block_text(int threshold) {
    return QString::fromUtf8(
               "im geschützten Modus nur bis unter %1 Punkte im Ast Krieg — für mehr in den PvP-Modus "
               "wechseln")
        .arg(threshold);
}

QJsonObject skills_pve(QJsonObject skills, int rank) {
    const int r = rank;
    skills["pve_mode"] = true;
    skills["reset_free"] = false;
    skills["resets"] = 1;
    // The figures must agree: the branches add up to 2 + 0 + 5 = 7, the same 7 is taken off
    // `earned`, and war's 5 lies just under the default threshold of 6.
    skills["spent"] = 7;
    skills["available"] = skills.value("earned").toInt(0) - 7;
    skills["spent_per_branch"] = QJsonObject{{"build", 2}, {"trade", 0}, {"war", 5}};
    // The cost grows with the rank: rank 3 gives 21000, 10500 and 4200.
    skills["reset_cost"] = QJsonObject{{"metal", 7000 * r}, {"crystal", 3500 * r}, {"deuterium", 1400 * r}};
    const QString blocked = pve_block_text(skills.value("war_lock_threshold").toInt(6));
    QJsonArray nodes = skills.value("nodes").toArray();
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        QJsonObject node = nodes[i].toObject();
        if (node.value("branch").toString() != "war") continue;
        node["learnable"] = false;
        node["blocked"] = blocked;
        // `node` is a copy, so it has to be stored back into the array, and the array back into
        // `skills` after the loop.
        nodes[i] = node;
    }
    skills["nodes"] = nodes;
    return skills;
}

QJsonObject story_finished(QJsonObject story) {
    story.remove("step");
    story["finished"] = true;
    story["done"] = story.value("total").toInt(35);
    story["chapters_done"] = story.value("chapters").toInt(7);
    return story;
}

// A story without a step object is returned unchanged. Otherwise the target is raised to at least
// 3 against a progress of 1, so the step always looks unfinished.
QJsonObject story_open(QJsonObject story) {
    if (!story.value("step").isObject()) return story;
    QJsonObject step = story.value("step").toObject();
    step["claimable"] = false;
    step["target"] = std::max(step.value("target").toInt(1), 3);
    step["progress"] = 1;
    story["step"] = step;
    return story;
}

// Uses the chronicle's last entry as the step just claimed. A chapter end adds the skill point and
// the bonus, and shows 4 reward hours in place of 1.
std::optional<QJsonObject> outro_preview(const QJsonObject& story, bool chapter_end) {
    const QJsonArray chronicle = story.value("chronicle").toArray();
    if (chronicle.isEmpty()) return std::nullopt;
    QJsonObject claim{
        {"step", chronicle.last()},
        {"story", story},
        {"chapter_done", chapter_end},
        {"skill_point", chapter_end},
        {"reward_kind", "resource_pack"},
        {"reward_name", "Rohstoffpaket"},
        {"reward", QJsonObject{{"metal", 8000}, {"crystal", 3800}, {"deuterium", 1100}}},
        {"reward_hours", chapter_end ? 4 : 1},
    };
    if (chapter_end) {
        claim["bonus_kind"] = "build_boost";
        claim["bonus_name"] = "Bauschub";
        claim["bonus"] = QJsonObject{{"percent", 50}};
    }
    return claim;
}

} // namespace probe_rules
