/*
 * Fills the struct by position, so the reads must stay in the order of its fields.
 */
#include "overview.h"

#include "json_read.h"

Overview Overview::read(const QJsonObject& o) {
    return {jobj(o, "planet"),   jarr(o, "planets"),     jarr(o, "queue"),
            jobj(o, "account"),  jarr(o, "fleets"),      jarr(o, "incoming"),
            jobj(o, "research"), jcount(o, "unread"), jcount(o, "inventory")};
}
