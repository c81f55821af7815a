/*
 * Keeps one process-wide table from names to factories and builds scene roots through it: the
 * scene file is read for its root name, and that name is looked up in the table.
 */
#include "class_registry.h"

#include "resources.h"

#include <QHash>

namespace {
QHash<QString, ClassRegistry::Factory>& factories() {
    // Built on first use, so registration works however early it runs.
    static QHash<QString, ClassRegistry::Factory> table;
    return table;
}
} // namespace

// Adding a name again replaces its earlier factory.
void ClassRegistry::add(const QString& name, Factory factory) { factories().insert(name, std::move(factory)); }

void ClassRegistry::remove(const QString& name) { factories().remove(name); }

bool ClassRegistry::has(const QString& name) { return factories().contains(name); }

QWidget* ClassRegistry::create(const QString& name) {
    auto it = factories().constFind(name);
    return it == factories().constEnd() ? nullptr : (*it)();
}

QString SceneFiles::root_class(const QString& path) {
    if (!path.endsWith(EXTENSION)) return {};
    const QString text = QString::fromUtf8(Resources::bytes(path));
    for (const QString& raw : text.split('\n')) {
        const QString line = raw.trimmed();
        // The first matching line wins: "root= Foo" yields "Foo".
        if (line.startsWith("root=")) return line.mid(5).trimmed();
    }
    return {};
}

QWidget* SceneFiles::instantiate(const QString& path) {
    QWidget* w = ClassRegistry::create(root_class(path));
    if (w) w->setProperty("scene_path", Resources::normalize(path));
    return w;
}
