/*
 * Reads a profile record into a typed struct and derives the sheet's texts from it. `read` applies
 * the defaults, and the text functions then branch on its fields, chiefly `me`, `is_npc` and
 * whether a text is empty. `since` takes the current time as an argument and so reads no clock.
 */
#include "profile_rules.h"

#include "ui_format.h"

#include <cmath>

namespace profile_rules {

Profile read(const QJsonValue& reply) {
    const QJsonObject o = reply.toObject();
    Profile p;
    p.me = o.value("me").toBool(false);
    p.is_npc = o.value("is_npc").toBool(false);
    p.online = o.value("online").toBool(false);
    p.avatar_id = o.value("avatar_id").toInt(0);
    p.username = o.value("username").toString("Unbekannt");
    p.title = o.value("title").toString();
    p.rank = o.value("rank").toInt(0);
    p.rank_high = o.value("rank_high").toInt(0);
    p.alliance = o.value("alliance").toString();
    p.alliance_tag = o.value("alliance_tag").toString();
    p.alliance_role = o.value("alliance_role").toString();
    p.motto = o.value("motto").toString();
    p.points = o.value("points").toDouble(0);
    p.planets = o.value("planets").toInt(0);
    // Keeps a record without the field apart from one with 0 points; the number alone could not
    // tell them.
    p.has_achievement_points = o.contains("achievement_points");
    p.achievement_points = o.value("achievement_points").toInt(0);
    p.nests_cleared = o.value("nests_cleared").toInt(0);
    p.raids_won = o.value("raids_won").toInt(0);
    p.joined_at = o.value("joined_at").toString();
    return p;
}

QString sheet_title(const Profile& p) {
    return p.me ? "Mein Profil" : "Profil";
}

QString subtitle(const Profile& p) {
    if (p.me) return "Deine Visitenkarte: So sehen dich andere Kommandanten.";
    if (p.is_npc) return "Kein Spieler: eine Auskunft, keine Visitenkarte.";
    return "Wertung, Rang und Laufbahn dieses Kommandanten.";
}

QString rank_chip(const Profile& p) {
    const QString rank = QString("Rang %1").arg(p.rank);
    // Both texts go into one `arg` call, so a "%2" inside a title is not replaced in turn.
    return p.title.isEmpty() ? rank : QString::fromUtf8("%1 · %2").arg(p.title, rank);
}

QString role_text(const QString& role) {
    if (role == "leader") return QString::fromUtf8("Anführer");
    if (role == "member") return "Mitglied";
    return role;
}

QString alliance_line(const Profile& p) {
    // A player without an alliance is told so, while an NPC gets no line at all.
    if (p.alliance.isEmpty()) return p.is_npc ? QString() : "Ohne Allianz";
    const QString suffix =
        p.alliance_role.isEmpty() ? QString() : QString::fromUtf8(" · ") + role_text(p.alliance_role);
    return QString("[%1] %2%3").arg(p.alliance_tag, p.alliance, suffix);
}

QString since(const QString& iso, double now) {
    if (iso.size() < 10) return QString::fromUtf8("–");
    // Cuts by position: "2024-03-05T10:00" becomes "05.03.2024".
    const QString date = iso.mid(8, 2) + "." + iso.mid(5, 2) + "." + iso.left(4);
    // Counts full spans of 86400 seconds, not calendar days: 36 hours give 1 "Tag", 23 hours give
    // "heute", as does a time in the future.
    const qint64 days = qint64((now - ui_format::parse_time(iso)) / 86400);
    if (days < 1) return date + QString::fromUtf8(" · heute");
    return QString::fromUtf8("%1 · %2 %3").arg(date).arg(days).arg(days == 1 ? "Tag" : "Tage");
}

bool is_avatar(int id) {
    return id >= 1 && id <= AVATAR_COUNT;
}

} // namespace profile_rules
