/*
 * Forwards registration and lookup by path to ClassRegistry and keeps one shared set of paths
 * already warned about, so repeated failures stay quiet.
 */
#include "view_registry.h"

#include "class_registry.h"
#include "console.h"
#include "resources.h"
#include "ui.h"

namespace {
// Built on first use, so it is ready even for a call made during static initialisation.
QSet<QString>& reported() {
    static QSet<QString> paths;
    return paths;
}
} // namespace

void ViewRegistry::add(const QString& path, Factory factory) {
    ClassRegistry::add(path, std::move(factory));
    // Re-arms the warning: a path that failed, was added and then removed warns again on its next
    // failed lookup.
    reported().remove(path);
}

void ViewRegistry::remove(const QString& path) { ClassRegistry::remove(path); }

bool ViewRegistry::has(const QString& path) { return ClassRegistry::has(path); }

QWidget* ViewRegistry::make(const QString& path) {
    QWidget* made = ClassRegistry::create(path);
    if (!made) report_once(path, "ist nicht registriert");
    return made;
}

void ViewRegistry::report_once(const QString& path, const QString& what) {
    // Keyed by path alone: after a wrong-type warning, removing the path and looking it up again
    // prints nothing.
    if (reported().contains(path)) return;
    reported().insert(path);
    console_warning(QString("Ansicht %1 %2").arg(path, what));
}

bool ViewRegistry::bridge_present(const QString& bridge, const QString& world) {
    const QString ext = SceneFiles::EXTENSION;
    return ClassRegistry::has(bridge) && Resources::exists(bridge + ext) && Resources::exists(world + ext);
}

bool ViewRegistry::three_d_gate(const QString& bridge, const QString& world) {
    // The cheap test first: deciding 3D makes a GL context.
    return bridge_present(bridge, world) && UI::instance().use_3d();
}
