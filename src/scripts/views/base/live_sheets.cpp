/*
 * Loads live sheets one at a time by polling: callers repeat take_live_sheet() with the same path
 * until it returns a picture or failed() reports the path.
 */
#include "live_sheets.h"

LiveSheets& LiveSheets::instance() {
    static LiveSheets store;
    return store;
}

LiveSheets::Loader LiveSheets::resource_loader() {
    return {[](const QString& p) { Resources::request_image(p); },
            [](const QString& p) { return Resources::status(p); },
            [](const QString& p) { return Resources::take(p); }};
}

LiveSheets::LiveSheets() : _loader(resource_loader()) {}

QImage LiveSheets::take_live_sheet(const QString& path) {
    if (_failed.contains(path)) return {};
    if (_pending.isEmpty()) {
        _pending = path;
        _loader.request(path);
        return {};
    }
    if (_pending != path) return {};
    if (_loader.status(path) == Resources::LoadStatus::Loading) return {};
    // The slot is freed before the result is checked, so a failed load does not block the next
    // path.
    _pending.clear();
    const QImage sheet = _loader.take(path);
    if (sheet.isNull()) _failed.insert(path);
    return sheet;
}

void LiveSheets::clear() {
    _loaded.clear();
    _pending.clear();
    _failed.clear();
}
