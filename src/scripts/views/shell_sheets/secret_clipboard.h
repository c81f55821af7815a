#pragma once
// Puts a secret (a two-factor set-up link) on the system clipboard marked for clipboard managers
// as a password ("x-kde-passwordManagerHint": "secret"), so they keep no history of it, and clears
// the clipboard CLEAR_AFTER seconds of frame time later if it still holds that text. One pending
// clear at a time: a newer secret replaces it. The clearing object belongs to the application;
// main thread only.
#include <QString>

namespace secret_clipboard {

constexpr double CLEAR_AFTER = 60.0;
inline const QString HINT_FORMAT = "x-kde-passwordManagerHint";

void put(const QString& text);

} // namespace secret_clipboard
