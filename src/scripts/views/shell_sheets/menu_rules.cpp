/*
 * Turns the JSON records of rank, play mode and abandon reply into German display texts and plain
 * values, reading nothing but its arguments. Missing JSON fields fall back to defaults, so an
 * empty record still yields a complete result. The current time comes in as `now`, so the lock
 * calculation depends on no clock of its own.
 */
#include "menu_rules.h"

#include "ui_format.h"

#include <QJsonValue>
#include <algorithm>
#include <cmath>

namespace menu_rules {

QString rank_heading(const QJsonObject& rank) {
    return QString("Rang %1 — %2").arg(QString::number(rank["rank"].toInt(1)), rank["title"].toString());
}

QString skill_button_text(const QJsonObject& rank) {
    const int free = rank["free_points"].toInt();
    return free <= 0 ? QString("Kommandantenbaum") : QString("Kommandantenbaum (%1 frei)").arg(free);
}

PlayModeBlock play_mode_block(const QJsonObject& play_mode, double now) {
    using ui_format::fmt_number;
    PlayModeBlock b;
    b.mode = play_mode["mode"].toString("pvp");
    const double changeable = ui_format::parse_time(play_mode["changeable_at"].toString());
    // A parsed time of 0 or less, or one already past, gives no lock. With changeable 1000, now
    // 940 locks for 60 seconds, while now 1200 would give -200 and the max makes it 0.
    b.lock = changeable > 0 ? std::max(0.0, changeable - now) : 0.0;
    // Reads b.mode and b.lock, so both must be set before the first call. The active mode keeps
    // enabled false; the other one can be pressed only when no lock runs.
    const auto button = [&b](const QString& mode, const QString& text) {
        PlayModeButton out{mode, text, false};
        if (b.mode == mode)
            out.text += "  (aktiv)";
        else
            out.enabled = b.lock <= 0;
        return out;
    };
    b.pvp = button("pvp", "PVP");
    b.pve = button("pve", "PVE");
    const QJsonObject inflow = play_mode["inflow"].toObject();
    const int hours = inflow["hours"].toInt();
    b.inflow_hint =
        QString("Empfangsgrenze im PVE-Modus: Von anderen Spielern nimmt dein Konto je Tag nur den "
                "Gegenwert von %1 eigener Förderung an (Transporte und Handelsrouten). Was darüber "
                "liegt, fliegt zum Absender zurück. Senden und die Börse bleiben frei.")
            .arg(hours > 0 ? QString("%1 Stunden").arg(hours) : QString("einigen Stunden"));
    b.inflow_panel = b.mode == "pve" && !inflow.isEmpty();
    // The floor of 1 keeps the sheet's division received / limit defined when the record has no
    // limit, and stops 0 received from counting as full.
    b.limit = std::max(inflow["limit"].toDouble(), 1.0);
    b.received = inflow["received"].toDouble();
    b.inflow_full = b.received >= b.limit;
    b.received_text = QString("%1 von %2").arg(fmt_number(b.received), fmt_number(b.limit));
    if (b.lock > 0) b.lock_line = "Wechsel wieder möglich in " + ui_format::fmt_duration(b.lock);
    return b;
}

QString mode_changed_notice(const QString& mode) {
    return "Spielmodus gewechselt: " + mode.toUpper();
}

QString colonies_text(int count) {
    return QString("%1 Kolonien").arg(count);
}

QString planet_line(const QString& coords, bool home) {
    return QString("[%1]%2").arg(coords, home ? QString("  ·  Heimat") : QString());
}

AbandonRow::AbandonRow(QString label)
    : _label(std::move(label)),
      _tap(QString("%1 aufgeben").arg(_label), "Wirklich aufgeben? Nochmal tippen", false) {}

QString abandon_notice(const QString& label, const QJsonObject& reply) {
    using ui_format::fmt_number;
    const QJsonObject refund = reply["refund"].toObject();
    // A reply without a rate counts as 0.1 and shows 10 %. Rounding comes before the integer
    // conversion because 0.29 * 100 lands just under 29 in floating point and would otherwise show
    // 28.
    return QString("%1 aufgegeben — zurück kamen %2 Metall, %3 Kristall, %4 Deuterium (%5 %)")
        .arg(label, fmt_number(refund["metal"].toDouble()), fmt_number(refund["crystal"].toDouble()),
             fmt_number(refund["deuterium"].toDouble()),
             QString::number(ui_format::floor_int64(std::round(reply["rate"].toDouble(0.1) * 100))));
}

int abandon_home(const QJsonObject& reply) {
    return reply["home_planet"].toInt();
}

} // namespace menu_rules
