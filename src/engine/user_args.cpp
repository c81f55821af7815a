/*
 * Keeps the arguments in one process-wide list, which set replaces and the lookups scan; before
 * set has run they find nothing.
 */
#include "user_args.h"

#include <QCoreApplication>

namespace {
// The local static is built on first use, so it doesn't depend on the initialisation order of
// other files.
QStringList& args() {
    static QStringList list;
    return list;
}
} // namespace

void UserArgs::set(const QStringList& list) {
    args().clear();
    for (const QString& a : list)
        if (a != "--") args().append(a);
}

void UserArgs::set_from_application() { set(QCoreApplication::arguments().mid(1)); }

const QStringList& UserArgs::all() { return args(); }

bool UserArgs::has(const QString& flag) { return args().contains(flag); }

// For --scene=a --scene=b and the prefix --scene= this gives a, and last_value gives b. A bare
// --scene= gives an empty text, not nullopt.
std::optional<QString> UserArgs::first_value(const QString& prefix) {
    for (const QString& a : args())
        if (a.startsWith(prefix)) return a.mid(prefix.size());
    return std::nullopt;
}

std::optional<QString> UserArgs::last_value(const QString& prefix) {
    for (auto it = args().crbegin(); it != args().crend(); ++it)
        if (it->startsWith(prefix)) return it->mid(prefix.size());
    return std::nullopt;
}

QStringList UserArgs::values(const QString& prefix) {
    QStringList out;
    for (const QString& a : args())
        if (a.startsWith(prefix)) out.append(a.mid(prefix.size()));
    return out;
}
