/*
 * Builds complete combat messages as JSON from a fixed table of invented battles. A name or alias
 * selects one Sample, report_of expands it into the full report, body adds place and players, and
 * message wraps that body in an inbox entry. The table holds start counts and losses, and what
 * remains is computed from them, so the two cannot drift apart. Nothing here changes at run time:
 * the same name gives the same report.
 */
#include "battle_demo.h"

#include <QJsonArray>
#include <vector>

namespace Battle {

// Each name belongs to a row in samples() and is understood by sample_named, so a new battle needs
// an entry in all three places.
const std::array<const char*, 5> Demo::NAMES{"klein", "gross", "bollwerk", "patt", "kapitulation"};

namespace {

using Counts = std::vector<std::pair<const char*, double>>;

// One round row: attacker fire, defender fire, attacker absorbed, defender absorbed, attacker
// units left, defender units left.
using RoundRow = std::array<double, 6>;

// One battle in compact form. The table fills it with designated initializers, which must follow
// the order of declaration, so moving a field means reordering the rows as well. Fields with a
// default may be left out of a row.
struct Sample {
    const char* name;
    // Galaxy, system and position.
    std::array<double, 3> place;
    const char* attacker;
    const char* defender;
    Counts attacker_ships{};
    Counts defender_ships{};
    Counts defender_defenses{};
    const char* winner;
    double seed;
    // When set, the start counts serve as the losses and attacker_losses is ignored.
    bool attacker_loses_all = false;
    Counts attacker_losses{};
    // Covers ships and defenses together, and both defender loss lists are then ignored.
    bool defender_loses_all = false;
    Counts defender_ship_losses{};
    Counts defender_defense_losses{};
    // Metal, crystal and deuterium.
    std::array<double, 3> loot;
    // Metal and crystal; report_of writes the deuterium as 0.
    std::array<double, 2> debris;
    // Part of the lost defenses, listed separately and not added to what remains. In klein all 14
    // rocket launchers are lost and 9 repaired, yet defender_remain holds none.
    Counts repaired_defense{};
    // The surrendered battle has neither losses nor rounds, so its sides remain as they started
    // and the report carries an empty rounds array.
    bool surrendered = false;
    std::vector<RoundRow> rounds{};
};

// Invented players.
constexpr const char* RAIDER = "Velmar";
constexpr const char* SMALL_HOLDER = "Quinto42";
// Defends in gross and bollwerk but attacks in patt and kapitulation, so this player appears on
// both sides.
constexpr const char* WARDEN = "Solvena";
constexpr const char* BESIEGER = "Brandolin";
constexpr const char* DRAW_HOLDER = "Ysolt";
constexpr const char* YIELDER = "Marek";

// clang-format off
const std::vector<Sample>& samples() {
    // Where a battle has rounds, the units left in the last row equal the start minus the losses,
    // and edits must keep that. In klein the attacker starts with 40 + 6 + 4 = 50 units, loses 17
    // + 2 = 19 and ends with 31. In patt the defender starts with 90 ships and 31 defenses, loses
    // 58 and 15, and ends with 48. Shield domes count as units too.
    static const std::vector<Sample> table{
        {.name = "klein", .place = {1, 5638, 6}, .attacker = RAIDER, .defender = SMALL_HOLDER,
         .attacker_ships = {{"light_fighter", 40}, {"heavy_fighter", 6}, {"small_cargo", 4}},
         .defender_ships = {{"small_cargo", 2}, {"solar_satellite", 4}},
         .defender_defenses = {{"rocket_launcher", 14}, {"light_laser", 8}, {"heavy_laser", 2},
                               {"small_shield_dome", 1}},
         .winner = "attacker", .seed = 48151623,
         .attacker_losses = {{"light_fighter", 17}, {"heavy_fighter", 2}},
         .defender_loses_all = true,
         .loot = {48200, 21400, 6100}, .debris = {20100, 11100},
         .repaired_defense = {{"rocket_launcher", 9}, {"light_laser", 5}, {"heavy_laser", 1}},
         .rounds = {{3770, 2620, 420, 1890, 44, 21}, {3350, 1810, 380, 1240, 39, 12},
                    {3020, 1040, 300, 720, 34, 4}, {2730, 350, 150, 180, 31, 0}}},
        {.name = "gross", .place = {1, 3857, 4}, .attacker = RAIDER, .defender = WARDEN,
         .attacker_ships = {{"light_fighter", 420}, {"heavy_fighter", 140}, {"storm_drone", 300}, {"cruiser", 64},
                            {"battleship", 30}, {"battlecruiser", 14}, {"bomber", 12}, {"destroyer", 8},
                            {"mothership", 1}, {"large_cargo", 40}, {"recycler", 6}},
         .defender_ships = {{"light_fighter", 310}, {"heavy_fighter", 90}, {"cruiser", 40}, {"battleship", 16},
                            {"battlecruiser", 6}, {"destroyer", 4}, {"carrier", 2}, {"small_cargo", 12}},
         .defender_defenses = {{"rocket_launcher", 180}, {"light_laser", 120}, {"heavy_laser", 40},
                               {"gauss_cannon", 14}, {"ion_cannon", 20}, {"plasma_turret", 8}, {"emp", 3},
                               {"tesla_coil", 2}, {"small_shield_dome", 1}, {"large_shield_dome", 1}},
         .winner = "attacker", .seed = 918273645,
         .attacker_losses = {{"light_fighter", 268}, {"heavy_fighter", 61}, {"storm_drone", 233}, {"cruiser", 22},
                             {"battleship", 9}, {"battlecruiser", 3}, {"bomber", 4}, {"destroyer", 1},
                             {"large_cargo", 6}},
         .defender_loses_all = true,
         .loot = {1842000, 1317000, 604000}, .debris = {1163000, 742000},
         .repaired_defense = {{"rocket_launcher", 124}, {"light_laser", 85}, {"heavy_laser", 27},
                              {"gauss_cannon", 10}, {"ion_cannon", 13}, {"plasma_turret", 6}, {"emp", 2},
                              {"tesla_coil", 1}},
         .rounds = {{315400, 200700, 61200, 88400, 912, 702}, {296800, 171300, 55900, 71600, 801, 531},
                    {281500, 133900, 47300, 52800, 688, 367}, {268200, 92400, 36100, 33500, 590, 219},
                    {257900, 51800, 22700, 17900, 498, 96}, {249300, 19600, 9400, 5200, 428, 0}}},
        {.name = "bollwerk", .place = {1, 4412, 9}, .attacker = BESIEGER, .defender = WARDEN,
         .attacker_ships = {{"heavy_fighter", 60}, {"cruiser", 30}, {"battleship", 8}, {"bomber", 6}},
         .defender_defenses = {{"rocket_launcher", 200}, {"heavy_laser", 60}, {"gauss_cannon", 30},
                               {"ion_cannon", 24}, {"plasma_turret", 12}, {"tesla_coil", 4},
                               {"small_shield_dome", 1}, {"large_shield_dome", 1}},
         .winner = "defender", .seed = 20261118,
         .attacker_loses_all = true,
         .defender_defense_losses = {{"rocket_launcher", 58}, {"heavy_laser", 9}, {"gauss_cannon", 2}},
         .loot = {0, 0, 0}, .debris = {398000, 196000},
         .repaired_defense = {{"rocket_launcher", 41}, {"heavy_laser", 6}, {"gauss_cannon", 1}},
         .rounds = {{41900, 121600, 6200, 23800, 61, 301}, {24700, 113900, 3300, 14600, 22, 274},
                    {9100, 108800, 900, 5700, 0, 263}}},
        {.name = "patt", .place = {1, 5712, 3}, .attacker = WARDEN, .defender = DRAW_HOLDER,
         .attacker_ships = {{"light_fighter", 80}, {"cruiser", 20}, {"battleship", 12}, {"battlecruiser", 4}},
         .defender_ships = {{"light_fighter", 60}, {"cruiser", 12}, {"battleship", 10}, {"battlecruiser", 8}},
         .defender_defenses = {{"heavy_laser", 20}, {"ion_cannon", 10}, {"large_shield_dome", 1}},
         .winner = "draw", .seed = 777001,
         .attacker_losses = {{"light_fighter", 52}, {"cruiser", 9}, {"battleship", 4}, {"battlecruiser", 1}},
         .defender_ship_losses = {{"light_fighter", 47}, {"cruiser", 6}, {"battleship", 3}, {"battlecruiser", 2}},
         .defender_defense_losses = {{"heavy_laser", 12}, {"ion_cannon", 3}},
         .loot = {0, 0, 0}, .debris = {226000, 97000},
         .rounds = {{30200, 33900, 8200, 12100, 104, 106}, {27800, 31200, 7400, 11300, 93, 92},
                    {25100, 28700, 6600, 10400, 82, 79}, {23000, 26500, 5900, 9600, 71, 67},
                    {21300, 24600, 5100, 8900, 60, 56}, {19900, 23100, 4400, 8300, 50, 48}}},
        {.name = "kapitulation", .place = {1, 5639, 5}, .attacker = WARDEN, .defender = YIELDER,
         .attacker_ships = {{"battleship", 20}, {"cruiser", 30}, {"light_fighter", 60}, {"large_cargo", 25}},
         .defender_ships = {{"light_fighter", 12}, {"small_cargo", 6}},
         .defender_defenses = {{"rocket_launcher", 10}, {"light_laser", 4}},
         .winner = "attacker", .seed = 424242,
         .loot = {96400, 71800, 23500}, .debris = {0, 0},
         .surrendered = true},
    };
    return table;
}
// clang-format on

const Sample& sample_named(const QString& name) {
    // The table is static, so the returned reference stays valid after the call.
    const std::vector<Sample>& all = samples();
    auto find = [&](const char* key) -> const Sample& {
        for (const Sample& s : all)
            if (qstrcmp(s.name, key) == 0) return s;
        // Falls back to the first row, which is klein, so the table must not be empty.
        return all.front();
    };
    // Aliases are compared exactly, including case. A name that matches nothing, an empty one
    // included, ends at klein, so callers get a battle and no error.
    if (name == u"gross" || name == QString::fromUtf8("groß") || name == u"big") return find("gross");
    if (name == u"bollwerk") return find("bollwerk");
    if (name == u"patt" || name == u"draw") return find("patt");
    if (name == u"kapitulation" || name == u"surrender") return find("kapitulation");
    return find("klein");
}

// Unit counts as reals, the way the server writes them.
QJsonObject floats(const Counts& counts) {
    QJsonObject out;
    for (const auto& [key, n] : counts)
        out.insert(QLatin1String(key), n);
    return out;
}

// Start minus losses, keeping only positive rests.
QJsonObject minus(const QJsonObject& start, const QJsonObject& losses) {
    // Walks the start counts, so a loss of a kind that was not there is ignored. A kind without
    // losses reads as 0 and stays whole: in klein 40 light fighters less 17 leave 23, and the 4
    // small cargos remain. A side that lost everything gives an empty object.
    QJsonObject out;
    for (auto it = start.begin(); it != start.end(); ++it) {
        const double rest = it.value().toDouble() - losses.value(it.key()).toDouble();
        if (rest > 0) out.insert(it.key(), rest);
    }
    return out;
}

// Takes JSON values and not objects, so that the attacker, who has no defenses, can be given null.
// The key is still present, and a defender without defenses left has an empty object there
// instead.
QJsonObject side_record(const QJsonValue& ships, const QJsonValue& defenses) {
    return QJsonObject{{"ships", ships}, {"defenses", defenses}};
}

QJsonObject resources(double metal, double crystal, double deuterium) {
    return QJsonObject{{"metal", metal}, {"crystal", crystal}, {"deuterium", deuterium}};
}

// Expands one sample into the full report. Start and losses are worked out first, because the
// remaining units are derived from both. The loss values are written as 0 and the techs are the
// same for each sample.
QJsonObject report_of(const Sample& s) {
    const QJsonObject a_ships = floats(s.attacker_ships);
    const QJsonObject d_ships = floats(s.defender_ships);
    const QJsonObject d_defs = floats(s.defender_defenses);
    // A total loss copies the start counts, so the subtraction below leaves nothing over.
    const QJsonObject a_lost = s.attacker_loses_all ? a_ships : floats(s.attacker_losses);
    const QJsonObject d_lost_ships = s.defender_loses_all ? d_ships : floats(s.defender_ship_losses);
    const QJsonObject d_lost_defs = s.defender_loses_all ? d_defs : floats(s.defender_defense_losses);

    QJsonArray rounds;
    // Rounds are numbered from 1 in the order of the rows, and the columns of a row are read by
    // position.
    for (std::size_t i = 0; i < s.rounds.size(); ++i) {
        const RoundRow& row = s.rounds[i];
        rounds.append(QJsonObject{
            {"round", double(i + 1)},
            {"attacker_firepower", row[0]},
            {"defender_firepower", row[1]},
            {"attacker_shields_absorbed", row[2]},
            {"defender_shields_absorbed", row[3]},
            {"attacker_units_left", row[4]},
            {"defender_units_left", row[5]},
        });
    }
    QJsonObject report{
        {"rounds", rounds},
        {"winner", QLatin1String(s.winner)},
        {"attacker_start", side_record(a_ships, QJsonValue::Null)},
        {"defender_start", side_record(d_ships, d_defs)},
        {"attacker_remain", side_record(minus(a_ships, a_lost), QJsonValue::Null)},
        {"defender_remain", side_record(minus(d_ships, d_lost_ships), minus(d_defs, d_lost_defs))},
        {"attacker_losses", side_record(a_lost, QJsonValue::Null)},
        {"defender_losses", side_record(d_lost_ships, d_lost_defs)},
        {"attacker_loss_value", resources(0, 0, 0)},
        {"defender_loss_value", resources(0, 0, 0)},
        {"debris", resources(s.debris[0], s.debris[1], 0)},
        {"loot", resources(s.loot[0], s.loot[1], s.loot[2])},
        {"seed", s.seed},
        {"attacker_techs", QJsonObject{{"weapons", 9.0}, {"shielding", 8.0}, {"armour", 8.0}}},
        {"defender_techs", QJsonObject{{"weapons", 7.0}, {"shielding", 8.0}, {"armour", 7.0}}},
        {"wave", 1.0},
    };
    // These two keys are left out when they do not apply, so a reader has to take a missing key as
    // nothing repaired or no surrender. patt, for example, has no repaired_defense.
    if (!s.repaired_defense.empty()) report.insert("repaired_defense", floats(s.repaired_defense));
    if (s.surrendered) report.insert("surrendered", true);
    return report;
}

} // namespace

// The message content without its envelope. The coordinates stay numbers here, while message
// writes them into its subject as text.
QJsonObject Demo::body(const QString& name) {
    const Sample& s = sample_named(name);
    return QJsonObject{
        {"coords", QJsonObject{{"galaxy", s.place[0]}, {"system", s.place[1]}, {"position", s.place[2]}}},
        {"attacker", QLatin1String(s.attacker)},
        {"defender", QLatin1String(s.defender)},
        {"report", report_of(s)},
    };
}

QJsonObject Demo::message(const QString& name, int id) {
    const Sample& s = sample_named(name);
    // The coordinates are stored as reals and cast to whole numbers for the text, so klein reads
    // [1:5638:6]. The two player names go in with a single arg call, so a percent sign in the
    // first could not be taken for the second's placeholder.
    const QString subject = QString::fromUtf8("Kampfbericht [%1:%2:%3] — %4 gegen %5")
                                .arg(int(s.place[0]))
                                .arg(int(s.place[1]))
                                .arg(int(s.place[2]))
                                .arg(QLatin1String(s.attacker), QLatin1String(s.defender));
    // The id comes from the caller, and the other fields are constant or follow from the name.
    // body looks the sample up again by the same name, so subject and report describe the same
    // battle.
    return QJsonObject{
        {"id", id},           {"type", "combat"},   {"read", false}, {"created_at", "2026-11-18T03:12:00Z"},
        {"subject", subject}, {"body", body(name)},
    };
}

} // namespace Battle
