/*
 * Reads the three keys independently, so one missing part leaves the others intact.
 */
#include "coords.h"

#include "json_read.h"

Coords Coords::read(const QJsonObject& o, qint64 missing) {
    return {jint(o, "galaxy", missing), jint(o, "system", missing), jint(o, "position", missing)};
}
