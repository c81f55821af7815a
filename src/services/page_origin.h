#pragma once
// The origin ("https://host:port") of the web page the program runs in, read through the browser's
// script bridge. Empty outside a web build. Tests inject a value. Main thread only.
#include <QString>
#include <optional>

class PageOrigin {
public:
    static QString read();
    // Replaces what `read` answers; nothing goes back to the platform's answer.
    static void inject(std::optional<QString> origin);
};
