#pragma once
// The demo universe: a fixed, seeded galaxy of 10,000 systems in the shapes of the server's galaxy
// records (map entries, the revealed list, the view of one system, four moving fleets), around a
// home system and a colony system of the player, so the galaxy world runs without a server.
// Stateless: every call computes its result anew from the same seeds. Any thread.
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

class GalaxyDemo {
public:
    static constexpr int COLS = 100;
    static constexpr int COUNT = 10000;
    static constexpr int GALAXY = 1;
    static constexpr int OWN_SYSTEM = 5638;
    static constexpr int COLONY_SYSTEM = 5144;
    static constexpr int OWN_POSITION = 4;

    static const QStringList& player_names();
    static const QStringList& planet_names();
    static inline const QString OWN_PLAYER = QStringLiteral("Kessandor");
    static inline const QString HOME_PLANET = QStringLiteral("Velmara");
    static inline const QString OWN_COLONY = QStringLiteral("Neu Velmara");
    static inline const QString ALIEN_NEST = QStringLiteral("Xarr-Brutstock");
    static inline const QString FED_OUTPOST = QStringLiteral("Wacht Aurel");
    static inline const QString ALIEN_OWNER = QStringLiteral("Xarr");
    static inline const QString FED_OWNER = QStringLiteral("Föderation");

    // Map entries ascending by `system`.
    static QJsonArray systems();
    // Ascending revealed system numbers.
    static QJsonArray revealed();
    // The four fleets, times relative to `now`.
    static QJsonArray fleets(const QDateTime& now = QDateTime::currentDateTimeUtc());
    // The view of one system; `entry` is its map entry.
    static QJsonObject system(int system_no, const QJsonObject& entry = {}, bool is_revealed = true);
    // Grid numbering with wrap-around in both directions.
    static int system_at(int x, int y);
};
