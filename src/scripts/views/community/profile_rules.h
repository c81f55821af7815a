#pragma once
// The rules of the profile sheet: the record's fields with their defaults, the head texts, the
// rank chip, the alliance line, the joined text and the avatar ids. Pure functions; any thread.
#include <QJsonObject>
#include <QString>

namespace profile_rules {

inline constexpr int AVATAR_COUNT = 24;
inline constexpr int MOTTO_LIMIT = 140;

struct Profile {
    bool me = false;
    bool is_npc = false;
    bool online = false;
    int avatar_id = 0;
    QString username = "Unbekannt";
    QString title;
    int rank = 0;
    int rank_high = 0;
    QString alliance, alliance_tag, alliance_role;
    QString motto;
    double points = 0;
    int planets = 0;
    bool has_achievement_points = false;
    int achievement_points = 0;
    int nests_cleared = 0;
    int raids_won = 0;
    QString joined_at;
};
// A reply that is not an object reads as an empty one.
Profile read(const QJsonValue& reply);

QString sheet_title(const Profile& p);
QString subtitle(const Profile& p);
// "Rang %d", or "%s · Rang %d" with the title.
QString rank_chip(const Profile& p);
// "Anführer", "Mitglied" or the role text itself.
QString role_text(const QString& role);
// "[tag] name · role"; "Ohne Allianz" for a player without one; empty for a party without one.
QString alliance_line(const Profile& p);
// "–" for a text shorter than 10; else "dd.mm.yyyy · heute" or "dd.mm.yyyy · %d Tag(e)".
QString since(const QString& iso, double now);
// Whether an id names one of the pictures (1 to 24).
bool is_avatar(int id);

} // namespace profile_rules
