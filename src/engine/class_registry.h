#pragma once
// Factories by name: the root classes that scene files name, and beneath the kit's typed
// `ViewRegistry` the views reached by path ("scripts/views/galaxy_view", "world3d/colony_bridge").
// Registration is explicit, since self-registering statics in static libraries are dropped by
// the linker. Main thread only.
#include <QString>
#include <QWidget>
#include <functional>

class ClassRegistry {
public:
    using Factory = std::function<QWidget*()>;
    static void add(const QString& name, Factory factory);
    static void remove(const QString& name);
    static bool has(const QString& name);
    // A new instance without a parent, or nullptr when the name is unknown.
    static QWidget* create(const QString& name);
};

// Scene files: small text files in the resource tree ("*.scene") whose line `root=ClassName`
// names a registered class.
class SceneFiles {
public:
    static constexpr const char* EXTENSION = ".scene";
    // The root class a scene file names; empty when the file is missing or names none.
    static QString root_class(const QString& path);
    // A new instance of the scene's root (with the dynamic property `scene_path`), or nullptr.
    static QWidget* instantiate(const QString& path);
};
