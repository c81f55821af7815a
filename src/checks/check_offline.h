#pragma once
// Points the server link at the loopback address on port 1, where nothing answers, with no
// session: a request a screen makes fails at once instead of reaching a server.
#include <QString>

inline const QString OFFLINE_HOST = QStringLiteral("http://127.0.0.1:1");

void check_offline();
