/*
 * Turns galaxy JSON into records for a slot, a map entry and a sensor scan. Parts that can be
 * missing as a whole, such as loot, threat and bounty, become optionals, so their absence stays
 * distinct from amounts of 0.
 */
#include "slot_record.h"

#include "json_read.h"

namespace {
std::optional<ResourceTriple> triple_if_object(const QJsonValue& v) {
    if (!v.isObject()) return std::nullopt;
    return ResourceTriple::read(v.toObject());
}
} // namespace

SlotRecord SlotRecord::read(const QJsonObject& o) {
    SlotRecord s;
    s.position = jint(o, "position");
    s.planet_id = jint(o, "planet_id");
    // Records the presence of the key even when its value is null, a case that the text in `owner`
    // cannot show.
    s.has_owner = o.contains("owner");
    s.owner = jtext(o, "owner");
    s.is_self = jbool(o, "is_self");
    s.inactive = jbool(o, "inactive");
    s.mode = jtext(o, "mode");
    s.is_federation = jbool(o, "is_federation");
    s.is_alien = jbool(o, "is_alien");
    s.alien_level = jint(o, "alien_level", 1);
    s.loot_preview = triple_if_object(o.value("loot_preview"));
    // A threat without a bounty object is still a threat; only its `bounty` stays unset.
    if (o.value("threat").isObject()) {
        const QJsonObject t = o.value("threat").toObject();
        s.threat = SlotThreat{jnum(t, "power"), jnum(t, "recommended"), triple_if_object(t.value("bounty")),
                              jint(t, "bounty_daily", 1)};
    }
    s.debris_metal = jnum(o, "debris_metal");
    s.debris_crystal = jnum(o, "debris_crystal");
    // Needs both kind flags, so it must follow their reads. A slot flagged as both counts as a
    // federation outpost.
    const QString fallback = s.is_federation ? "Außenposten" : s.is_alien ? "Xarr-Nest" : "Planet";
    s.planet_name = jtext(o, "planet_name", fallback);
    return s;
}

SystemEntry SystemEntry::read(const QJsonObject& o) {
    return {jint(o, "system"), jint(o, "planets"), jbool(o, "own"),
            jbool(o, "alien"), jbool(o, "federation"), jbool(o, "debris")};
}

ScanResult ScanResult::read(const QJsonObject& o) {
    ScanResult r;
    for (const QJsonValue& v : jarr(o, "revealed"))
        r.revealed.append(as_count(v)); // beyond an int: past every map, never wrapped onto a system
    r.total = jint(o, "total");
    r.radius = jint(o, "radius");
    r.espionage = jint(o, "espionage");
    return r;
}
