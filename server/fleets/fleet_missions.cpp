// What a fleet order may do and what its mission does at the target: the combat outlook and the
// fight, colonies and raid bases, terraforming, debris and exploring probes.
#include "combat_rule.h"
#include "world.h"

#include <QJsonArray>
#include <algorithm>
#include <cmath>

using namespace GameRules;

namespace {
// Compared with the fields the planet would have after the next level, so a step that would pass
// 900 is refused.
constexpr int TERRAFORM_FIELDS_MAX = 900;
// Carries all three keys, so readers of an empty cargo or loot need no check for missing ones.
const QJsonObject NO_CARGO{{"metal", 0}, {"crystal", 0}, {"deuterium", 0}};
} // namespace

// Attack and shield add up per unit, for ships and defences alike: 10 units with attack 50 and
// shield 10 give 600. Negative counts add nothing.
double World::fleet_power(const QHash<QString, int>& units) const {
    double power = 0;
    for (auto i = units.begin(); i != units.end(); ++i) {
        const QJsonObject d = _catalogue.entry(i.key());
        power += (d["attack"].toDouble() + d["shield"].toDouble()) * std::max(i.value(), 0);
    }
    return power;
}

// Ships standing on the planet defend it together with its defences.
double World::defence_power(const Planet& p) const {
    return fleet_power(p.ships) + fleet_power(p.defenses);
}

// Estimates the fight with the same power sums that fight() uses. A needed power of 0 means there
// is no planet, the planet is the caller's own or it is undefended; the ratio then stays 0 with no
// advice.
QJsonObject World::fleet_outlook(double power, const Planet* target, int account) const {
    const double needed = target && target->owner != account ? defence_power(*target) : 0;
    QJsonObject outlook{{"power", power}, {"needed", needed}, {"ratio", 0}, {"advice", ""}};
    // Also keeps the division below from dividing by zero.
    if (needed <= 0) return outlook;
    const double ratio = power / needed;
    outlook["ratio"] = ratio;
    // The limit of 1.0 agrees with combat_rule::resolve, where a tie goes to the attacker. A power
    // of 800 against 1000 gives 0.8 and the middle text.
    outlook["advice"] = ratio >= 1.0   ? "Deine Flotte ist der Verteidigung gewachsen."
                        : ratio >= 0.7 ? "Knapp: ohne mehr Schiffe verliert die Flotte den Kampf."
                                       : "Zu schwach gegen die Verteidigung des Ziels.";
    return outlook;
}

// Used for the preview, for the price at launch and again on arrival. Callers tell success by an
// empty "error"; in a refusal the cost and the field numbers are missing.
QJsonObject World::terraform_preview(const Planet* target) const {
    if (!target) return {{"error", "An diesem Ziel liegt kein Planet"}};
    const int level = target->buildings.value("terraformer");
    const int before = fields_max(level), after = fields_max(level + 1);
    if (after > TERRAFORM_FIELDS_MAX) return {{"error", "Der Planet hat schon die größte Fläche"}};
    // The price grows with the level being built: from level 2 to 3 it is 75000 metal, 45000
    // crystal and 15000 deuterium.
    const QJsonObject cost{{"metal", 25000.0 * (level + 1)},
                           {"crystal", 15000.0 * (level + 1)},
                           {"deuterium", 5000.0 * (level + 1)}};
    return {{"cost", cost}, {"error", ""}, {"before", before}, {"after", after}};
}

// Returns the reason for a refusal, or an empty string when the mission may go on. fleet_order
// asks before launch, and settle_mission asks again when a colonising or raid base fleet arrives.
QString World::mission_refusal(int account, const QString& mission, const QHash<QString, int>& ships,
                               const Planet* target, bool send) const {
    const auto only = [&](const QStringList& keys) {
        // Looks at the kinds alone, not at their counts, so an entry with a count of 0 would also
        // refuse the mission. fleet_order puts only positive counts into the list.
        for (auto i = ships.begin(); i != ships.end(); ++i)
            if (!keys.contains(i.key())) return false;
        return true;
    };
    // An attack on an empty position passes, because settle_mission then tries fight_nest there.
    if (mission == "attack" && target && target->owner == account)
        return "Eigene Planeten lassen sich nicht angreifen";
    if (mission == "recycle" && !only({"recycler", "mega_recycler"}))
        return "Trümmerfelder lassen sich nur mit Recyclern bergen";
    if (mission == "colonise" || mission == "raid_base") {
        if (target) return "Diese Position ist schon besetzt";
        // Every planet of the account counts towards the limit, raid bases included, since
        // found_colony stores them as ordinary planets.
        int owned = 0;
        for (const Planet& p : _state.planets)
            owned += p.owner == account;
        if (owned >= PLANET_LIMIT) return "Planetenlimit erreicht";
        if (mission == "colonise" && ships.value("colony_ship") < 1)
            return "Ein Kolonieschiff muss mitfliegen";
        if (mission == "raid_base" && ships.value("mothership") < 1)
            return "Eine Raidbasis braucht ein Mutterschiff";
    }
    // A terraforming preview without a voyager still shows the result; only the send needs one.
    if (mission == "terraform" && send && ships.value("voyager") < 1) return "Eine Voyager muss mitfliegen";
    return {};
}

// Expects a free position and at least one `consumed` ship in the fleet; settle_mission checks
// both before the call. The rest of the fleet stays in f.
void World::found_colony(Fleet& f, const QString& name, const QString& consumed) {
    Planet colony;
    colony.id = _state.next_id++;
    colony.owner = f.account;
    colony.name = name;
    colony.coords = f.target;
    // Each position further out is 12 degrees colder: 128 at position 1, 20 at position 10.
    colony.temp_max = 140 - 12 * f.target.position;
    colony.updated_ms = now();
    for (const QJsonValue& b : _catalogue.list("buildings")) {
        const QString key = b["key"].toString();
        // Every building of the catalogue gets its entry at level 0, and those with strands start
        // with a single strand at 0.
        colony.buildings[key] = 0;
        if (has_strands(key)) colony.strands[key] = {0};
    }
    // The cargo is credited before the insert, which stores a copy; a later change to the local
    // colony would not reach the world.
    refund(colony, f.cargo);
    _state.planets.insert(colony.id, colony);
    // Emptied because the colony now holds it; come_home would otherwise credit the same cargo
    // again at the origin.
    f.cargo = NO_CARGO;
    if (--f.ships[consumed] <= 0) f.ships.remove(consumed);
}

// Fights the battle, changes both sides in place and mails the reports. The steps depend on their
// order: powers and copies first, then the losses, then the loot, then the report from what is
// left.
void World::fight(Fleet& f, Planet& target, const QString& place) {
    // Both powers are taken before any unit is removed and are reused in the report.
    const double attack = fleet_power(f.ships);
    const double defence = defence_power(target);
    const combat_rule::Outcome battle = combat_rule::resolve(attack, defence);
    const QString defender = _state.accounts.value(target.owner).username;
    // Copies from before the losses, as the report needs both the start and the remainder of each
    // side.
    const QHash<QString, int> ships_before = f.ships, target_ships_before = target.ships,
                              target_defenses_before = target.defenses;
    QJsonObject loot = NO_CARGO;
    QString outcome;
    if (battle.attacker_wins) {
        // The attacker wins, loses the defence's share of its ships and takes half of the stocks
        // that fit into the hold that is left.
        combat_rule::thin(f.ships, battle.attacker_loss_share);
        target.ships.clear();
        target.defenses.clear();
        // Runs before the stocks are read, so the halves below are taken from the accrued amounts.
        accrue(target);
        // Counted after the losses, so ships that were shot down carry nothing. The whole hold is
        // free, as cargo_of gives an attack no cargo.
        double room = 0;
        for (auto i = f.ships.begin(); i != f.ships.end(); ++i)
            room += _catalogue.entry(i.key())["capacity"].toDouble() * i.value();
        // Metal fills the hold first, then crystal, then deuterium. With room for 1000 and stocks
        // of 1200, 1000 and 800, the fleet takes 600 metal, 400 crystal and no deuterium.
        for (auto [key, stock] : {std::pair{"metal", &target.metal}, std::pair{"crystal", &target.crystal},
                                  std::pair{"deuterium", &target.deuterium}}) {
            const double take = std::floor(std::min(*stock / 2, room));
            *stock -= take;
            room -= take;
            loot[key] = take;
        }
        f.cargo = loot;
        outcome = QString("Sieg. Beute: %1 Metall, %2 Kristall, %3 Deuterium.")
                      .arg(loot["metal"].toDouble())
                      .arg(loot["crystal"].toDouble())
                      .arg(loot["deuterium"].toDouble());
    } else {
        // Each kind is rounded down on its own, so small groups can come through whole: 3 units at
        // a share of 0.3 lose none.
        combat_rule::thin(target.ships, battle.defender_loss_share);
        combat_rule::thin(target.defenses, battle.defender_loss_share);
        f.ships.clear();
        f.cargo = NO_CARGO;
        outcome = "Niederlage. Die Flotte wurde vernichtet.";
    }
    // What each side lost: the count before the battle less what is left.
    const auto losses = [](const QHash<QString, int>& before, const QHash<QString, int>& after) {
        QJsonObject lost;
        // A kind that thin() erased reads as 0 in `after`, so it shows as lost in full. Kinds
        // without losses are left out.
        for (auto i = before.begin(); i != before.end(); ++i)
            if (const int n = i.value() - after.value(i.key()); n > 0) lost[i.key()] = n;
        return lost;
    };
    using combat_rule::present, combat_rule::total;
    // Must stay the same test as in combat_rule::resolve, or the report could name another winner
    // than the battle had.
    const bool won = attack >= defence;
    // Built after both branches have changed the units, so "remain" and "units_left" show the
    // survivors while "start" comes from the copies. The battle is always reported as one round.
    const QJsonObject report{
        {"winner", won ? "attacker" : "defender"},
        {"rounds", QJsonArray{QJsonObject{{"round", 1},
                                          {"attack", attack},
                                          {"defence", defence},
                                          {"attacker_units_left", total(f.ships)},
                                          {"defender_units_left", total(target.ships) + total(target.defenses)}}}},
        {"loot", loot},
        {"attacker_start", QJsonObject{{"ships", present(ships_before)}}},
        {"attacker_remain", QJsonObject{{"ships", present(f.ships)}}},
        {"defender_start",
         QJsonObject{{"ships", present(target_ships_before)}, {"defenses", present(target_defenses_before)}}},
        {"defender_remain", QJsonObject{{"ships", present(target.ships)}, {"defenses", present(target.defenses)}}},
        {"attacker_losses", QJsonObject{{"ships", losses(ships_before, f.ships)}}},
        {"defender_losses", QJsonObject{{"ships", losses(target_ships_before, target.ships)},
                                        {"defenses", losses(target_defenses_before, target.defenses)}}}};
    const QJsonObject body{{"attacker", _state.accounts.value(f.account).username},
                           {"defender", defender},
                           {"coords", QJsonObject{{"galaxy", f.target.galaxy},
                                                  {"system", f.target.system},
                                                  {"position", f.target.position}}},
                           {"text", QString("Kampfkraft %1 gegen %2. %3").arg(attack).arg(defence).arg(outcome)},
                           {"report", report}};
    // A victory with loot carries a loot pack of a tenth of it, claimed from the mailbox.
    QJsonObject pack;
    // Rounded down per resource: 605 metal gives 60, and an amount below 10 gives no entry. The
    // pack comes on top of the loot, which stays whole in the hold.
    for (const char* key : {"metal", "crystal", "deuterium"})
        if (const double share = std::floor(loot[key].toDouble() / 10); share > 0) pack[key] = share;
    const QJsonObject reward =
        pack.isEmpty() ? QJsonObject{} : QJsonObject{{"kind", "resource_pack"}, {"name", "Beutepaket"}, {"amount", pack}};
    // The reward goes with the attacker's message alone; the defender gets the same body without
    // it.
    add_message(f.account, "combat", "Kampfbericht " + place, body, reward);
    if (target.owner != f.account) add_message(target.owner, "combat", "Angriff auf " + place, body);
    // Tests the ships, not the winner: in a tie above zero the attacker wins with a loss share of
    // 1 and has no ship left either. Such a fleet is due back now instead of after the flight
    // home.
    if (f.ships.isEmpty()) {
        f.state = "returning";
        f.return_ms = now();
    }
}

// What the report tells grows with the probes: one shows the owner and the stocks, two add ships
// and defences, three add buildings.
QJsonObject World::spy_report(const Fleet& f, Planet& target) {
    accrue(target);
    const int probes = f.ships.value("espionage_probe");
    QJsonObject report{{"owner", _state.accounts.value(target.owner).username},
                       {"planet", target.name},
                       {"target", QJsonObject{{"galaxy", target.coords.galaxy},
                                              {"system", target.coords.system},
                                              {"position", target.coords.position}}},
                       {"resources", QJsonObject{{"metal", std::floor(target.metal)},
                                                 {"crystal", std::floor(target.crystal)},
                                                 {"deuterium", std::floor(target.deuterium)}}}};
    // With too few probes the keys are missing, which differs from an empty list on a planet that
    // has nothing.
    if (probes >= 2) {
        report["ships"] = combat_rule::present(target.ships);
        report["defenses"] = combat_rule::present(target.defenses);
    }
    if (probes >= 3) report["buildings"] = combat_rule::present(target.buildings);
    return report;
}

// Returns true when the mission is dealt with, even when it failed and just a message went out.
// False tells arrive() to go on with its own cases, such as spying.
bool World::settle_mission(Fleet& f, Planet* target, const QString& place) {
    if (f.mission == "attack") {
        if (target)
            fight(f, *target, place);
        else if (!fight_nest(f, place))
            add_message(f.account, "combat", "Kein Ziel " + place, "An dieser Stelle liegt kein Planet.");
        return true;
    }
    if (f.mission == "colonise" || f.mission == "raid_base") {
        const bool base = f.mission == "raid_base";
        // Asked again because the position may have been taken, or the planet limit reached, while
        // the fleet was under way. The target is tested first, so the refusal check can be given a
        // null planet.
        if (target || !mission_refusal(f.account, f.mission, f.ships, nullptr, true).isEmpty()) {
            add_message(f.account, "fleet", base ? "Keine Raidbasis" : "Kolonisierung gescheitert",
                        "Die Position " + place + " lässt sich nicht besiedeln; die Flotte kehrt um.");
            return true;
        }
        // No planet pointer is held at this point, as target is null here, so the insert in
        // found_colony cannot leave one dangling.
        found_colony(f, base ? "Raidbasis" : "Kolonie", base ? "mothership" : "colony_ship");
        add_message(f.account, "colony", base ? "Raidbasis gegründet" : "Kolonie gegründet",
                    "Auf " + place + " steht jetzt " + (base ? "eine Raidbasis." : "eine neue Kolonie."));
        return true;
    }
    if (f.mission == "terraform") {
        // Computed anew on arrival, since the planet or its level may have changed during the
        // flight. The price in it is not charged again.
        const QJsonObject result = terraform_preview(target);
        if (!target || !result["error"].toString().isEmpty()) {
            add_message(f.account, "fleet", "Terraformen gescheitert", result["error"].toString());
            return true;
        }
        // "after" in the result was worked out for exactly this next level, so the message below
        // gives the new size.
        ++target->buildings["terraformer"];
        // The cost flew along and is used up; the voyager with it.
        if (--f.ships["voyager"] <= 0) f.ships.remove("voyager");
        add_message(
            f.account, "fleet", "Terraformen abgeschlossen " + place,
            QString("Der Planet %1 hat jetzt %2 Felder.").arg(target->name).arg(result["after"].toInt()));
        return true;
    }
    if (f.mission == "recycle") {
        add_message(f.account, "fleet", "Recycling " + place, "An dieser Stelle lag kein Trümmerfeld.");
        return true;
    }
    if (f.mission == "explore") {
        add_message(f.account, "fleet", "Sonde angekommen " + place,
                    "Die Sonde steht auf " + place + " und erweitert dort die Sensorreichweite.");
        return true;
    }
    if (f.mission == "save") {
        add_message(f.account, "fleet", "Saveflug im Orbit", "Die Flotte kreist sicher über " + place + ".");
        return true;
    }
    // Reached by spying, and by transports and trades that found no planet.
    return false;
}
