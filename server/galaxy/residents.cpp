/*
 * Works out who and what occupies a system from its coordinates alone, with nothing stored. seed
 * turns galaxy, system and a salt into one number, in_system and debris_in reduce it with pick,
 * and further traits come from mixing that number with small offsets. Changing a constant, an
 * offset, a name list or the number of positions passed in therefore moves or renames residents
 * that players already know.
 */
#include "residents.h"

#include <QStringList>

namespace residents {

namespace {
// A fixed mix of the numbers (splitmix64), so the layout never depends on the run.
quint64 mix(quint64 x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

quint64 seed(int galaxy, int system, int salt) {
    // The salt keeps residents (1) and debris (2) on separate rolls for the same system.
    return mix(quint64(galaxy) * 1000003ULL + quint64(system) * 101ULL + quint64(salt));
}

// Gives 0 to below - 1; a bound of zero or less counts as 1 and yields 0.
int pick(quint64 value, int below) {
    return int(value % quint64(std::max(below, 1)));
}

const QStringList RIVALS = {"Kassia Venn", "Orlo Tarrant", "Mira Solvik", "Dax Herrow", "Ysolde Kray",
                            "Bram Ostrander", "Nika Faelan", "Tovin Ashgard", "Leda Quorne", "Ruun Maddox",
                            "Sera Ilvane", "Jorek Pallis"};
const QStringList WORLDS = {"Novara", "Kethis", "Aurum", "Velmar", "Tirros", "Calyx", "Brennhal", "Osko",
                            "Lumen", "Harrow", "Zephra", "Mordane"};
} // namespace

// One roll of 0 to 99 decides: 0 to 2 is an outpost alone, 3 to 9 a nest plus settlers, 10 to 44
// settlers only, 45 and up nobody.
QList<Resident> in_system(int galaxy, int system, int positions) {
    QList<Resident> out;
    const quint64 roll = seed(galaxy, system, 1);
    const int chance = pick(roll, 100);
    // Galaxy 2, system 7, position 5 gives 50000000 + 2007 * 16 + 5 = 50032117. Ids stay distinct
    // while positions are below 16 and systems below 1000.
    const auto id_of = [&](int position) { return ID_BASE + (galaxy * 1000 + system) * 16 + position; };
    if (chance < 3) {
        Resident post;
        post.kind = Resident::federation;
        post.position = 1 + pick(mix(roll), positions);
        post.planet_id = id_of(post.position);
        post.name = "Außenposten " + WORLDS[pick(mix(roll + 1), int(WORLDS.size()))];
        post.owner = "Galaktische Föderation";
        out.append(post);
        return out;
    }
    if (chance < 10) {
        Resident nest;
        nest.kind = Resident::nest;
        nest.position = 1 + pick(mix(roll), positions);
        nest.planet_id = id_of(nest.position);
        nest.level = 1 + pick(mix(roll + 2), 10);
        nest.name = "Xarr-Nest";
        nest.owner = "Xarr";
        out.append(nest);
    }
    if (chance >= 45) return out;
    const int settlers = 1 + pick(mix(roll + 3), 3);
    for (int i = 0; i < settlers; ++i) {
        const quint64 r = mix(roll + 10 + i);
        const int position = 1 + pick(r, positions);
        // A settler that draws a held position is dropped, not moved, so three may shrink to one.
        if (std::any_of(out.begin(), out.end(), [&](const Resident& o) { return o.position == position; })) continue;
        Resident rival;
        rival.position = position;
        rival.planet_id = id_of(position);
        rival.owner = RIVALS[pick(mix(r + 1), int(RIVALS.size()))];
        rival.name = WORLDS[pick(mix(r + 2), int(WORLDS.size()))] + " " + QString::number(1 + pick(mix(r + 3), 9));
        rival.mode = pick(mix(r + 4), 4) == 0 ? "pve" : "pvp";
        rival.inactive = pick(mix(r + 5), 6) == 0;
        out.append(rival);
    }
    return out;
}

QList<Debris> debris_in(int galaxy, int system, int positions) {
    const quint64 roll = seed(galaxy, system, 2);
    if (pick(roll, 100) >= 8) return {};
    const int scale = 1 + pick(mix(roll + 1), 20);
    return {Debris{1 + pick(mix(roll), positions), 1000 * scale, 400 * scale}};
}

QJsonObject nest_threat(int level) {
    // Power grows with the square of the level, bounty and loot only linearly: level 5 has power
    // 37500 but a bounty of 10000 metal.
    const double power = 1500.0 * level * level;
    return QJsonObject{{"power", power},
                       {"recommended", power * 1.4},
                       {"bounty", QJsonObject{{"metal", 2000 * level}, {"crystal", 1000 * level}, {"deuterium", 300 * level}}},
                       {"bounty_daily", level >= 6 ? 3 : 1}};
}

QJsonObject nest_loot(int level) {
    return QJsonObject{{"metal", 1200 * level}, {"crystal", 800 * level}, {"deuterium", 250 * level}};
}

} // namespace residents
