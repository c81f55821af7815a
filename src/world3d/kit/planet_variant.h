#pragma once
// The surface variant of a planet: the server gives a surface group ("class_m", "ice",
// "volcanic"), the planet's place picks one landscape of that group, so that neighbouring planets
// of one system differ and a planet seen from space matches its colony. Static and pure; any
// thread.
#include <QString>
#include <QStringList>
#include <cstdint>

struct PlanetPlace {
    int64_t galaxy = 0, system = 0, position = 0;
    bool is_zero() const { return galaxy == 0 && system == 0 && position == 0; }
};

class PlanetVariant {
public:
    // The groups, each an ordered list of its variants; the first is the group's own name.
    static const QStringList& group(const QString& surface);
    // Every variant that has a look row, in table order.
    static const QStringList& names();
    static bool is_variant(const QString& name) { return names().contains(name); }

    // A surface that is no group answers itself when it names a variant, else "class_m"; a place
    // of all zero answers the group's own name; otherwise the group's variants run in order
    // through the system's positions, starting at a place fixed by galaxy and system.
    static QString variant_for(const QString& surface, const PlanetPlace& where);
};
