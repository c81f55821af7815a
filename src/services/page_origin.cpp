/*
 * Answers from one process-wide slot when it holds a value, otherwise from the browser's
 * `window.location.origin` in a web build, and otherwise with an empty string.
 */
#include "page_origin.h"

#ifdef Q_OS_WASM
#include <emscripten/val.h>
#endif

namespace {
std::optional<QString>& injected() {
    static std::optional<QString> origin;
    return origin;
}
} // namespace

QString PageOrigin::read() {
    // An injected empty string still counts as a value, so it hides the browser's answer.
    if (injected()) return *injected();
#ifdef Q_OS_WASM
    const emscripten::val origin = emscripten::val::global("window")["location"]["origin"];
    if (origin.isString()) return QString::fromStdString(origin.as<std::string>());
#endif
    return {};
}

void PageOrigin::inject(std::optional<QString> origin) {
    injected() = std::move(origin);
}
