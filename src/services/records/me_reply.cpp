/*
 * Splits the account reply into its sections, from which `Limits` and `Features` then take single
 * values.
 */
#include "me_reply.h"

#include "json_read.h"

#include <algorithm>

MeReply MeReply::read(const QJsonObject& o) {
    MeReply me{jobj(o, "limits"), jobj(o, "features"), jobj(o, "colonisation"),
               jobj(o, "mode"),   jarr(o, "arrivals"), std::nullopt};
    // Left unset otherwise, so an absent rank stays distinct from an empty rank object.
    if (o.value("rank").isObject()) me.rank = jobj(o, "rank");
    return me;
}

Limits Limits::read(const QJsonObject& limits) {
    // A listed 0 is raised to 1 too, not only an absent value.
    return {std::max(1, jcount(limits, "queue_slots", 1))};
}

Features Features::read(const QJsonObject& features) {
    Features f;
    for (auto it = features.begin(); it != features.end(); ++it)
        if (as_bool(it.value())) f.active.insert(it.key());
    return f;
}
