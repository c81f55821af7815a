#pragma once
// The resource tree: the `res/` folder beside the program, in the source tree, or installed.
//
// Paths are relative to the tree; a leading "res/" is accepted and dropped. A missing file is a
// value (false, an empty list, a null image), never an error. Pictures load on worker threads as
// QImage and are collected by polling `status` / `take` once a frame; loaded pictures and fonts are
// cached for the program's life. Main thread only, except the loads themselves.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>

class Resources {
public:
    enum class LoadStatus { None, Loading, Loaded, Failed };

    // The tree's folder; an empty text when none was found.
    static QString root();
    // Tests and tools point the tree elsewhere.
    static void set_root(const QString& folder);

    static QString normalize(const QString& path);
    static bool exists(const QString& path);
    // Absolute path of an existing file, or empty.
    static QString absolute(const QString& path);
    // Names in a folder (files and folders, sorted); empty when it cannot be opened.
    static QStringList list(const QString& folder);

    // Cached picture; null when missing or unreadable.
    static QImage image(const QString& path);
    // A picture's size read from its header (invalid when missing or unreadable), and the picture
    // read for one use at `size` (its own size when invalid), neither cached: for large pictures
    // shown briefly or much smaller than they are stored.
    static QSize image_size(const QString& path);
    static QImage read_image(const QString& path, QSize size = {});
    static QByteArray bytes(const QString& path);
    // Registers the font once and returns its family names (empty when missing).
    static QStringList font_families(const QString& path);

    // Background loads of pictures.
    static void request_image(const QString& path);
    static LoadStatus status(const QString& path);
    // Moves a finished background load into the cache and returns it (null when it failed).
    static QImage take(const QString& path);

    // `prefix` + key + `suffix` when the key holds only [a-z0-9_]; nothing otherwise. Every key from
    // the server or the catalogue reaches a path through this.
    static std::optional<QString> key_path(const QString& prefix, const QString& key, const QString& suffix = {});
};
