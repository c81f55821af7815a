#pragma once
// The look of the backdrop planet for the battle's coordinates: a seed, one of three kinds
// (green world with water and clouds, dry world with city lights, icy world) with its colours
// and switches, and the colour of its air. Plain functions over hash01; any thread.
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QVector2D>
#include <QVector3D>
#include <variant>

namespace Battle {

struct PlanetLook {
    qint64 key = 60;
    double pick = 0;
    int kind = 2;
    QVector2D seed;
    // Shader parameters this look sets (reals or colours); the others keep what they had.
    QHash<QString, std::variant<double, QVector3D>> params;
    QVector3D air;
};

// key = system × 31 + position × 7 + galaxy, with system 1, position 4 and galaxy 1 when absent.
qint64 planet_key(const QJsonObject& coords);
PlanetLook planet_look(const QJsonObject& coords);

} // namespace Battle
