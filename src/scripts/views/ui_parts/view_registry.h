#pragma once
// Views, screens and 3D bridges by path ("scripts/views/base_view", "world3d/colony_bridge"),
// handed out typed. Registration is explicit: `register_views()` (register_views.h) is called by
// the program and by the test mains that host views, since self-registering statics in static
// libraries are dropped by the linker.
//
// A path that is looked up and not registered, or whose object is not of the asked-for class, is
// reported once on the console and gives none. A made object has no parent: the caller owns it.
// Main thread only.
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>

class ViewRegistry {
public:
    using Factory = std::function<QWidget*()>;
    static void add(const QString& path, Factory factory);
    static void remove(const QString& path);
    static bool has(const QString& path);

    // A new instance of the path's class, or none (reported once).
    template <typename T> static T* create(const QString& path) {
        QWidget* made = make(path);
        if (!made) return nullptr;
        if (T* typed = dynamic_cast<T*>(made)) return typed;
        report_once(path, "ist nicht vom erwarteten Typ");
        delete made;
        return nullptr;
    }

    // Whether a 3D bridge is present: the bridge is registered and both its own scene file and its
    // world's scene file ("world3d/colony_bridge.scene", "world3d/colony_world.scene") exist in the
    // resource tree. Says nothing of the 3D switch.
    static bool bridge_present(const QString& bridge, const QString& world);
    // The 3D gate of a host: the 3D switch of `UI` is on and the bridge is present.
    static bool three_d_gate(const QString& bridge, const QString& world);

private:
    static QWidget* make(const QString& path);
    static void report_once(const QString& path, const QString& what);
};
