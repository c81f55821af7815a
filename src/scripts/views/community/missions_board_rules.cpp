/*
 * Decides what the missions board shows, from raw JSON and without touching a widget. Missing or
 * mistyped fields fall back to zero, false or empty text, so a partial target still yields a card.
 * For each target `bounty_of`, `points_line` and `foot_of` are independent readings of the same
 * object. A simulation reply passes through `simulation_of` first; its winner and round count then
 * feed `verdict`, its report `loss_line` and `shows_debris`.
 */
#include "missions_board_rules.h"

#include "ui_colors.h"
#include "ui_format.h"
#include "ui_parts_rules.h"

#include <QJsonArray>
#include <algorithm>
#include <cmath>

namespace missions_board_rules {

namespace {
// Missing parts count as 0, so a result above 0 means there is something to pay or count.
double triple_sum(const QJsonValue& v) {
    if (!v.isObject()) return 0;
    return v["metal"].toDouble() + v["crystal"].toDouble() + v["deuterium"].toDouble();
}
} // namespace

ChestLook chest_look(const QJsonObject& chest) {
    const int at = chest.value("at").toInt();
    const double hours = chest.value("reward_hours").toDouble();
    const QString suffix =
        hours > 0 ? QString::fromUtf8(" · ") + ui_parts_rules::yield_hours_text(hours, true) : QString();
    // Taken wins over reached, so an emptied chest cannot be clicked again. Its text also drops
    // the hours.
    if (chest.value("taken").toBool()) return {QString::fromUtf8("✓ %1").arg(at), UiColors::TEXT_DIM, false};
    if (chest.value("reached").toBool())
        return {QString("Kiste bei %1 holen%2").arg(at).arg(suffix), UiColors::ACCENT_WARM, true};
    return {QString("bei %1%2").arg(at).arg(suffix), UiColors::TEXT_DIM, false};
}

QString coords_text(const QJsonValue& coords) {
    const QJsonObject c = coords.toObject();
    return QString("[%1:%2:%3]").arg(c["galaxy"].toInt()).arg(c["system"].toInt()).arg(c["position"].toInt());
}

QString facts_line(const QJsonObject& target, double now) {
    QString text = "Distanz " + ui_format::fmt_number(target.value("distance").toDouble());
    const QString expires = target.value("expires_at").toString();
    // No expiry gives 0 and a past one a negative number; both leave the line at the distance
    // alone.
    const double left = expires.isEmpty() ? 0 : ui_format::parse_time(expires) - now;
    if (left > 0) text += QString::fromUtf8(" · läuft ab in ") + ui_format::fmt_duration(left);
    return text;
}

Bounty bounty_of(const QJsonObject& target) {
    // Checked before the threat's own bounty, since a target may carry both and the payout is the
    // one to show.
    if (triple_sum(target.value("bounty_payout")) > 0) return Bounty::payout;
    if (triple_sum(target.value("threat").toObject().value("bounty")) > 0) return Bounty::taken_today;
    return Bounty::none;
}

Line points_line(const QJsonObject& target, bool cap_reached) {
    // A target already done keeps its points line even with the cap reached; the warning is for
    // those still open.
    if (cap_reached && !target.value("done").toBool())
        return {"Heute ohne Tagespunkte und Bonus (Tagesgrenze erreicht)", UiColors::WARN};
    QString text = QString("+%1 Punkte").arg(target.value("points").toInt());
    const QString bonus = target.value("reward_name").toString();
    if (!bonus.isEmpty()) text += QString::fromUtf8(" · Bonus: ") + bonus;
    return {text, UiColors::ENERGY};
}

Foot foot_of(const QJsonObject& target) {
    const bool claimed = target.value("claimed").toBool();
    // The order matters: done but unclaimed comes before everything, and `gone` is looked at last,
    // so it merely takes away the planning.
    if (target.value("done").toBool() && !claimed) return Foot::claim;
    if (claimed && target.value("capped").toBool()) return Foot::capped;
    if (claimed) return Foot::claimed;
    if (!target.value("gone").toBool()) return Foot::plan;
    return Foot::none;
}

QList<QJsonObject> sorted_targets(const QJsonValue& missions) {
    QList<QJsonObject> out;
    for (const QJsonValue& v : missions.toArray())
        if (v.isObject()) out.append(v.toObject());
    // Distances 12.9 and 12.1 both compare as 12 and, the sort being stable, keep the server's
    // order.
    std::stable_sort(out.begin(), out.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return std::trunc(a.value("distance").toDouble()) < std::trunc(b.value("distance").toDouble());
    });
    return out;
}

Simulation simulation_of(const QJsonValue& reply) {
    Simulation s;
    if (reply.isObject()) {
        const QJsonObject o = reply.toObject();
        // Accepts a report wrapped in "report" as well as a reply that is the report itself.
        s.report = o.value("report").isObject() ? o.value("report").toObject() : o;
    }
    s.winner = s.report.value("winner").toString();
    // The number of rounds is the length of the list; anything but an array gives 0.
    s.rounds = s.report.value("rounds").isArray() ? int(s.report.value("rounds").toArray().size()) : 0;
    s.loss_value = triple_sum(s.report.value("attacker_loss_value"));
    return s;
}

Line verdict(const QString& winner, int rounds) {
    const QString tail = QString(" nach %1 Runden").arg(rounds);
    if (winner == "attacker") return {"Sieg" + tail, UiColors::OK};
    if (winner == "defender") return {"Niederlage" + tail, UiColors::DANGER};
    return {"Unentschieden" + tail, UiColors::WARN};
}

QString loss_line(const QString& label, const QJsonValue& tally,
                  const std::function<QString(const QString&)>& name) {
    QStringList parts;
    const QJsonObject t = tally.toObject();
    for (const char* group : {"ships", "defenses"}) {
        const QJsonValue units = t.value(group);
        if (!units.isObject()) continue;
        const QJsonObject o = units.toObject();
        for (auto i = o.begin(); i != o.end(); ++i)
            if (i.value().toInt() > 0)
                parts.append(QString::fromUtf8("%1 × %2").arg(i.value().toInt()).arg(name(i.key())));
    }
    return label + ": " + (parts.isEmpty() ? QString("keine") : parts.join(", "));
}

bool shows_debris(const QJsonValue& debris) {
    if (!debris.isObject()) return false;
    // Each part is cut before adding: 0.6 metal and 0.6 crystal give 0, not 1.2. Deuterium does
    // not count.
    return std::trunc(debris["metal"].toDouble()) + std::trunc(debris["crystal"].toDouble()) > 0;
}

double dialog_width(double screen_width) {
    // The dialog is 600 wide from a screen of 616 upwards; below that the margins stay at 8, so
    // 500 gives 484.
    return screen_width - 2 * std::max(8.0, (screen_width - 600) / 2);
}

} // namespace missions_board_rules
