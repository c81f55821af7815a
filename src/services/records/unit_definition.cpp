/*
 * Reads a unit's key and name, and separately its list of prerequisites.
 */
#include "unit_definition.h"

#include "json_read.h"

QList<Requirement> Requirement::read_list(const QJsonValue& requirements) {
    QList<Requirement> out;
    for (const QJsonValue& entry : as_arr(requirements)) {
        // Only non-objects drop out; an object without a key is kept with an empty key.
        if (!entry.isObject()) continue;
        const QJsonObject o = entry.toObject();
        out.append({jtext(o, "key"), jint(o, "level")});
    }
    return out;
}

UnitDefinition UnitDefinition::read(const QJsonObject& o) {
    return {jtext(o, "key"), jtext(o, "name")};
}
