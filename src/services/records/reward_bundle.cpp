/*
 * Takes the resource amounts from the bundle's own top level, not from a nested object, and
 * flattens the `ships` map into a list.
 */
#include "reward_bundle.h"

#include "json_read.h"

RewardBundle RewardBundle::read(const QJsonObject& o) {
    RewardBundle b;
    b.resources = ResourceTriple::read(o);
    b.percent = jnum(o, "percent");
    b.hours = jnum(o, "hours");
    const QJsonObject ships = jobj(o, "ships");
    for (auto it = ships.begin(); it != ships.end(); ++it)
        b.ships.append({it.key(), as_int(it.value())});
    return b;
}
