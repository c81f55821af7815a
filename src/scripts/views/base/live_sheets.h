#pragma once
// The program-wide store of live building sheets: loaded sheets by name, the one sheet whose
// background load is pending, and the names that failed to load. Only one sheet loads at a time
// across the program, on the resource loader's worker; a failed name is never asked for again.
//
// Lives for the program's life, shared by every base view; main thread only. Tests swap the
// loader for their own and clear the store.
#include "resources.h"

#include <QHash>
#include <QImage>
#include <QSet>
#include <QString>
#include <functional>

class LiveSheets {
public:
    struct Loader {
        std::function<void(const QString&)> request;
        std::function<Resources::LoadStatus(const QString&)> status;
        std::function<QImage(const QString&)> take;
    };

    static LiveSheets& instance();
    // Background loads through the resource tree.
    static Loader resource_loader();

    // The sheet at `path`, or a null picture while it waits, loads or failed: starts its load
    // when none is pending, and collects it once the load is done.
    QImage take_live_sheet(const QString& path);
    bool failed(const QString& path) const { return _failed.contains(path); }
    QString pending() const { return _pending; }

    // Loaded sheets by building key + look suffix.
    QImage loaded(const QString& name) const { return _loaded.value(name); }
    void store(const QString& name, const QImage& sheet) { _loaded.insert(name, sheet); }

    void set_loader(Loader loader) { _loader = std::move(loader); }
    void clear();

private:
    LiveSheets();

    Loader _loader;
    QHash<QString, QImage> _loaded;
    QString _pending;
    QSet<QString> _failed;
};
