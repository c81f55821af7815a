/*
 * Expands a compact table of series into the flat achievement list, lists the skills, and works
 * out commander points and reset prices. Both lists are built on first use and then stay unchanged
 * for the life of the program, so pointers into them may be kept. The stage functions read the
 * position that the expansion wrote into each achievement. The rest are pure calculations that
 * touch no account; callers pass in ranks and points and store the results themselves.
 */
#include "progression_rules.h"

#include <QHash>
#include <algorithm>

namespace ProgressionRules {

namespace {
// One row of the table, which becomes one achievement per threshold. The %1 in title and descr is
// replaced by the threshold. Rows without a reward leave the last fields empty.
struct SeriesSpec {
    QString kind, target_key, group, title, descr;
    QList<double> thresholds;
    QString reward_kind, reward_name; // on the last stage
    QJsonObject reward;
};

// Ids are handed out by position: the metal mine stages are 1 to 3, the crystal mine 4 to 6, and
// so on up to 25. Accounts store these ids, so a series or threshold inserted in the middle would
// turn earned achievements into different ones. New series belong at the end.
QList<Achievement> build_catalogue() {
    const QList<SeriesSpec> series{
        {"building", "metal_mine", "build", "Metallmine Stufe %1", "Baue die Metallmine auf Stufe %1 aus.", {1, 5, 10},
         "resource_pack", "Rohstoffkiste", {{"metal", 5000}, {"crystal", 2500}}},
        {"building", "crystal_mine", "build", "Kristallmine Stufe %1", "Baue die Kristallmine auf Stufe %1 aus.", {1, 5, 10}},
        {"buildings_total", "", "build", "Baumeister %1", "Erreiche zusammen %1 Gebäudestufen.", {10, 50, 150},
         "build_boost", "Baubeschleuniger", {{"percent", 20}}},
        {"research_total", "", "research", "Forscher %1", "Erreiche zusammen %1 Forschungsstufen.", {1, 10, 30}},
        {"fleet_total", "", "fleet", "Flottenbau %1", "Baue %1 Schiffe.", {1, 25, 100},
         "fleet_gift", "Schiffspaket", {{"ships", QJsonObject{{"light_fighter", 5}}}}},
        {"defense_total", "", "defense", "Verteidiger %1", "Baue %1 Verteidigungsanlagen.", {1, 20, 100}},
        {"raids", "", "combat", "Angreifer %1", "Schließe %1 Angriffe ab.", {1, 10}},
        {"planets", "", "explore", "Siedler %1", "Besitze %1 Planeten.", {3, 6}},
        {"rank", "", "build", "Aufsteiger %1", "Erreiche Rang %1.", {2, 5, 10}},
    };
    QList<Achievement> out;
    int id = 1;
    for (const SeriesSpec& s : series) {
        for (int i = 0; i < s.thresholds.size(); ++i) {
            Achievement a;
            a.id = id++;
            a.kind = s.kind;
            a.target_key = s.target_key;
            a.group = s.group;
            a.threshold = s.thresholds[i];
            a.sort_order = i;
            // The threshold is a double, and the default format drops the decimals of whole
            // numbers: 50 becomes "50". It keeps six digits, so 1000000 would read "1e+06".
            const QString n = QString::number(s.thresholds[i]);
            a.title = s.title.arg(n);
            a.descr = s.descr.arg(n);
            // Points grow with the square of the stage: 10, 40, 90. A series of three gives 140
            // and one of two gives 50, which makes 1080 for the whole catalogue, just enough for
            // the 10 commander points they can give.
            a.points = 10 * (i + 1) * (i + 1);
            // Only the last stage carries the reward; an empty reward_kind on the others tells
            // World::progress to grant nothing.
            if (i == s.thresholds.size() - 1 && !s.reward_kind.isEmpty()) {
                a.reward_kind = s.reward_kind;
                a.reward_name = s.reward_name;
                a.reward = s.reward;
            }
            out.append(a);
        }
    }
    return out;
}

// The rows follow the field order of Skill: after the name come max_level, cost and
// needs_in_branch. All three are plain ints, so swapped numbers would compile without complaint.
// The keys are stored in the accounts' records, so a renamed key loses its learned levels.
QList<Skill> build_skills() {
    return {
        {"build_speed", "build", "Baumeister", 5, 1, 0, QString::fromUtf8("−2 % Bauzeit"), "Gebäude entstehen schneller."},
        {"research_speed", "build", "Forschergeist", 5, 1, 0, QString::fromUtf8("−2 % Forschungszeit"), "Forschung geht schneller."},
        {"yard_speed", "build", "Werftmeister", 5, 1, 3, QString::fromUtf8("−2 % Bauzeit in der Werft"), "Schiffe laufen schneller vom Stapel."},
        {"queue_slots", "build", "Planer", 1, 2, 3, QString::fromUtf8("+1 Platz in der Bauschlange"), "Mehr Aufträge auf einmal."},
        {"parallel_builds", "build", "Doppelschicht", 1, 2, 6, QString::fromUtf8("+1 gleichzeitiger Bau"), "Zwei Gebäude zugleich."},
        {"cargo", "trade", "Frachtmeister", 5, 1, 0, QString::fromUtf8("+5 % Laderaum"), "Frachter fassen mehr."},
        {"route_slots", "trade", "Routenplaner", 3, 1, 0, QString::fromUtf8("+1 Handelsroute"), "Mehr Routen zugleich."},
        {"route_fee", "trade", "Verhandler", 3, 1, 3, QString::fromUtf8("−5 % Routengebühr"), "Günstigere Routen."},
        {"fuel", "trade", "Sparflug", 5, 1, 3, QString::fromUtf8("−3 % Treibstoff"), "Flüge brauchen weniger Deuterium."},
        {"federation", "trade", "Föderationskontakte", 1, 2, 6, QString::fromUtf8("bessere Föderationskurse"), "Der Föderationshandel wird günstiger."},
        {"market_edge", "trade", "Marktgespür", 3, 1, 6, QString::fromUtf8("+2 % Handelsertrag"), "Mehr aus jedem Handel."},
        {"weapons", "war", "Waffenmeister", 5, 1, 0, QString::fromUtf8("+2 % Angriff"), "Schiffe treffen härter."},
        {"shields", "war", "Schildtechniker", 5, 1, 0, QString::fromUtf8("+2 % Schilde"), "Schilde halten mehr aus."},
        {"armour", "war", "Panzerung", 5, 1, 3, QString::fromUtf8("+2 % Hülle"), "Rümpfe halten mehr aus."},
        {"loot", "war", "Plünderer", 3, 1, 3, QString::fromUtf8("+5 % Beute"), "Mehr Beute aus Angriffen."},
        {"salvage", "war", "Bergung", 3, 2, 6, QString::fromUtf8("+5 % Trümmer"), "Mehr aus Trümmerfeldern."},
    };
}
} // namespace

const QList<Achievement>& achievements() {
    static const QList<Achievement> list = build_catalogue();
    return list;
}

// The expansion numbers sort_order from 0 within each series, so it doubles as the stage.
int stage_of(const Achievement& a) {
    return a.sort_order;
}

// A series is known by kind and target_key together. Both mine series share the kind "building",
// and without the key each would count 6 stages instead of 3.
int stages_of(const Achievement& a) {
    int n = 0;
    for (const Achievement& other : achievements())
        n += other.kind == a.kind && other.target_key == a.target_key;
    return n;
}

// Each rank above the first gives one point: rank 5 gives 4, while rank 1 and anything lower give
// 0.
int rank_points(int rank) {
    return std::max(rank - 1, 0);
}

QString group_name(const QString& key) {
    static const QHash<QString, QString> names = {{"build", "Aufbau"},         {"research", "Forschung"},
                                                  {"fleet", "Flotte"},         {"defense", "Verteidigung"},
                                                  {"combat", "Kampf"},         {"explore", "Erkundung"},
                                                  {"trade", "Handel"},         {"community", "Gemeinschaft"}};
    return names.value(key, key);
}

// Whole division, so a started hundred gives nothing yet: 99 points give 0 and 250 give 2. From
// 1000 points on the cap of 10 holds.
int achievement_commander_points(int achievement_points) {
    return std::min(achievement_points / ACHIEVEMENT_POINTS_PER_POINT, ACHIEVEMENT_POINTS_MAX);
}

const QList<Skill>& skills() {
    static const QList<Skill> list = build_skills();
    return list;
}

// The result points into the static list and isn't owned by the caller. An unknown key gives a
// null pointer, which must be tested.
const Skill* skill(const QString& key) {
    for (const Skill& s : skills())
        if (s.key == key) return &s;
    return nullptr;
}

QJsonObject reset_cost(int spent, int rank) {
    // A rank below 1 is charged as rank 1, so that it can't make the reset free. 3 points at rank
    // 2 cost 6000 metal, 3000 crystal and 1500 deuterium.
    const int r = std::max(rank, 1);
    return {{"metal", 1000.0 * r * spent}, {"crystal", 500.0 * r * spent}, {"deuterium", 250.0 * r * spent}};
}

} // namespace ProgressionRules
