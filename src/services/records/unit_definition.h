#pragma once
// Reader of a unit definition of the game catalogue (an entry of `buildings`, `researches`,
// `ships` or `defenses`) and of its prerequisites. Plain values; any thread. Only the fields read
// so far are here.
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

// One prerequisite: a building or research key and the level it needs.
struct Requirement {
    QString key;      // empty when absent
    qint64 level = 0; // 0 when absent or not a number

    // The prerequisites of a `requires` value in order; empty when it is not a list, and entries
    // that are not objects are skipped.
    static QList<Requirement> read_list(const QJsonValue& requirements);
};

struct UnitDefinition {
    QString key;  // catalogue key; empty when absent
    QString name; // display name; empty when absent (readers show the key instead)

    static UnitDefinition read(const QJsonObject& o);
};
