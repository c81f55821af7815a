#pragma once
// Reader of coordinates: an object of `galaxy`, `system` and `position`, as fleets, targets and
// combat events carry them (the planet record holds the same three keys flat). Plain values; any
// thread.
#include <QJsonObject>

struct Coords {
    qint64 galaxy = 0;
    qint64 system = 0;
    qint64 position = 0;

    // Each part: the key's whole number; `missing` when absent or not a number. Most readers fill
    // 0; the send-fleet dialog's target fills 1.
    static Coords read(const QJsonObject& o, qint64 missing = 0);
};
