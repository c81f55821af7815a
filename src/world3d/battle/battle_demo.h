#pragma once
// Five fixed combat reports in the exact form of a combat message body, so the replay runs
// without a server: a small raid, a big battle, an attack on a bulwark, a draw and a capitulation.
// Static functions over constant tables; every call makes a new record. Any thread.
#include <QJsonObject>
#include <QString>
#include <array>

namespace Battle {

class Demo {
public:
    Demo() = delete;

    static const std::array<const char*, 5> NAMES;

    // "gross"/"groß"/"big", "bollwerk", "patt"/"draw", "kapitulation"/"surrender"; any other name
    // gives the small sample.
    static QJsonObject body(const QString& name);
    // A combat message record with this body.
    static QJsonObject message(const QString& name, int id = 1);
};

} // namespace Battle
