#pragma once
// The computer-run residents of the galaxy: rival settlers, Xarr nests, federation outposts and
// old debris fields, laid out by a fixed hash of galaxy and system so that every start of the
// server shows the same galaxy without storing it. Pure functions; any thread.
#include <QJsonObject>
#include <QList>
#include <QString>

namespace residents {

// Ids of computer-run planets lie above this, clear of the world's own ids.
constexpr int ID_BASE = 50000000;

struct Resident {
    enum Kind { rival, nest, federation };
    Kind kind = rival;
    int position = 1;
    int planet_id = 0;
    QString name;
    QString owner;
    QString mode;      // rivals: "pve" or "pvp"
    bool inactive = false;
    int level = 1;     // nests
};

struct Debris {
    int position = 1;
    int metal = 0;
    int crystal = 0;
};

// Who lives in a system of `positions` positions.
QList<Resident> in_system(int galaxy, int system, int positions);
QList<Debris> debris_in(int galaxy, int system, int positions);
// A nest's defence, recommended combat power, loot and clearing bounty.
QJsonObject nest_threat(int level);
QJsonObject nest_loot(int level);

} // namespace residents
