/*
 * Copies catalogue JSON into plain fields, each key read on its own with its own fallback.
 */
#include "catalogue_entry.h"

#include "json_read.h"

CatalogueEntry CatalogueEntry::read(const QJsonObject& o) {
    CatalogueEntry e;
    e.desc = jtext(o, "desc");
    e.base = jobj(o, "base");
    e.factor = jnum(o, "factor", 1.5);
    e.max_level = jint(o, "max_level");
    e.max_count = jint(o, "max_count");
    e.attack = jint(o, "attack");
    e.shield = jint(o, "shield");
    // A missing speed and a speed of 0 both leave `speed` at 0, so this flag records which it was.
    e.has_speed = o.value("speed").isDouble();
    e.speed = jnum(o, "speed");
    e.capacity = jnum(o, "capacity");
    e.requirements = o.value("requires");
    return e;
}

double universe_speed(const QJsonObject& gamedata) {
    return jnum(jobj(gamedata, "speed"), "universe", 1.0);
}
