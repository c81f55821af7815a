#include "resources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFuture>
#include <QHash>
#include <QImageReader>
#include <QPromise>
#include <QRegularExpression>
#include <QThreadPool>

#ifndef ORBANEL_SOURCE_RES
#define ORBANEL_SOURCE_RES ""
#endif

namespace {
constexpr int LOADER_THREADS = 2;

QString& root_override() {
    static QString folder;
    return folder;
}

QHash<QString, QImage>& image_cache() {
    static QHash<QString, QImage> cache;
    return cache;
}

QHash<QString, QFuture<QImage>>& pending() {
    static QHash<QString, QFuture<QImage>> table;
    return table;
}

// Two loaders are enough to keep up with the frame loop; each further thread keeps a malloc arena
// of its own that holds on to the memory of the pictures it decoded.
QThreadPool& load_pool() {
    static QThreadPool pool;
    // The initializer of this static runs once, so the limit is set at first use and not on each
    // call.
    static const bool sized = (pool.setMaxThreadCount(LOADER_THREADS), true);
    Q_UNUSED(sized);
    return pool;
}

QHash<QString, QStringList>& font_cache() {
    static QHash<QString, QStringList> cache;
    return cache;
}

QString find_root() {
    const QString app = QCoreApplication::applicationDirPath();
    const QStringList candidates = {app + "/res", app + "/../res", app + "/../share/orbanel/res",
                                    QString(ORBANEL_SOURCE_RES)};
    // The order is the preference: the first candidate that is a folder wins.
    for (const QString& c : candidates)
        if (!c.isEmpty() && QFileInfo(c).isDir()) return QDir(c).canonicalPath();
    return {};
}
} // namespace

QString Resources::root() {
    if (!root_override().isEmpty()) return root_override();
    // The search runs once and its result is kept, even when nothing was found. The override is
    // looked at on each call, so it can still be set later.
    static const QString found = find_root();
    return found;
}

void Resources::set_root(const QString& folder) {
    root_override() = folder;
    // Keys are relative to the root, so a picture cached from the old folder would otherwise be
    // returned for the same path in the new one.
    image_cache().clear();
}

QString Resources::normalize(const QString& path) {
    QString p = path;
    if (p.startsWith("res://")) p = p.mid(6);
    else if (p.startsWith("res/")) p = p.mid(4);
    while (p.startsWith('/')) p = p.mid(1);
    // Folds inner steps, so "a/../b.png" becomes "b.png". A ".." that leads above the tree stays
    // at the front, where absolute looks for it.
    return QDir::cleanPath(p);
}

QString Resources::absolute(const QString& path) {
    const QString base = root();
    const QString rel = normalize(path);
    // A name that merely begins with two dots is refused as well.
    if (base.isEmpty() || rel.startsWith("..")) return {};
    const QString full = base + "/" + rel;
    return QFileInfo::exists(full) ? full : QString();
}

bool Resources::exists(const QString& path) { return !absolute(path).isEmpty(); }

QStringList Resources::list(const QString& folder) {
    const QString full = absolute(folder);
    if (full.isEmpty()) return {};
    return QDir(full).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
}

QImage Resources::image(const QString& path) {
    const QString key = normalize(path);
    if (auto it = image_cache().constFind(key); it != image_cache().constEnd()) return *it;
    const QString full = absolute(key);
    QImage img = full.isEmpty() ? QImage() : QImage(full);
    // Only a picture that loaded is cached, so a missing file is tried again on the next call.
    if (!img.isNull()) image_cache().insert(key, img);
    return img;
}

QSize Resources::image_size(const QString& path) {
    const QString full = absolute(path);
    return full.isEmpty() ? QSize() : QImageReader(full).size();
}

QImage Resources::read_image(const QString& path, QSize size) {
    const QString full = absolute(path);
    if (full.isEmpty()) return {};
    QImageReader reader(full);
    // The picture is fitted to exactly this size, whatever its own proportions.
    if (size.isValid() && !size.isEmpty()) reader.setScaledSize(size);
    return reader.read();
}

QByteArray Resources::bytes(const QString& path) {
    const QString full = absolute(path);
    if (full.isEmpty()) return {};
    QFile file(full);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

QStringList Resources::font_families(const QString& path) {
    const QString key = normalize(path);
    if (auto it = font_cache().constFind(key); it != font_cache().constEnd()) return *it;
    const QString full = absolute(key);
    QStringList families;
    if (!full.isEmpty()) {
        const int id = QFontDatabase::addApplicationFont(full);
        if (id >= 0) families = QFontDatabase::applicationFontFamilies(id);
    }
    // An empty result is cached too, unlike a failed picture: a font that could not be loaded is
    // not tried again.
    font_cache().insert(key, families);
    return families;
}

void Resources::request_image(const QString& path) {
    const QString key = normalize(path);
    // A finished load counts as pending until take collects it, so a failed one cannot be
    // requested again before that.
    if (image_cache().contains(key) || pending().contains(key)) return;
    // Resolved here because absolute reads the shared root; the worker gets a finished string.
    const QString full = absolute(key);
    // QPromise can only be moved, while the pool stores the task in a copyable std::function,
    // hence the shared pointer.
    auto promise = std::make_shared<QPromise<QImage>>();
    QFuture<QImage> future = promise->future();
    promise->start();
    pending().insert(key, future);
    load_pool().start([promise, full] {
        promise->addResult(full.isEmpty() ? QImage() : QImage(full));
        promise->finish();
    });
}

Resources::LoadStatus Resources::status(const QString& path) {
    const QString key = normalize(path);
    if (image_cache().contains(key)) return LoadStatus::Loaded;
    auto it = pending().constFind(key);
    if (it == pending().constEnd()) return LoadStatus::None;
    if (!it->isFinished()) return LoadStatus::Loading;
    // A missing or unreadable file arrives as a null picture, which is what counts as Failed.
    return it->resultCount() > 0 && !it->result().isNull() ? LoadStatus::Loaded : LoadStatus::Failed;
}

QImage Resources::take(const QString& path) {
    const QString key = normalize(path);
    auto it = pending().find(key);
    if (it != pending().end() && it->isFinished()) {
        const QImage img = it->resultCount() > 0 ? it->result() : QImage();
        // A failed load is removed as well, so status returns to None and request_image may try
        // again.
        pending().erase(it);
        if (!img.isNull()) image_cache().insert(key, img);
        return img;
    }
    // Reached when nothing is pending or the load is still running; gives the cached picture, or a
    // null one.
    return image_cache().value(key);
}

std::optional<QString> Resources::key_path(const QString& prefix, const QString& key, const QString& suffix) {
    // "ship_2" passes, while "Ship", "a/b" and an empty key give nullopt.
    static const QRegularExpression safe("^[a-z0-9_]+$");
    if (!safe.match(key).hasMatch()) return std::nullopt;
    return prefix + key + suffix;
}
