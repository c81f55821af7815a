#pragma once
// The program's own arguments: what is left after Qt took its options, without the program name
// and without a `--` separator. Set once at start (tests set their own); main thread only.
#include <QStringList>
#include <optional>

class UserArgs {
public:
    static void set(const QStringList& args_without_program);
    // From QCoreApplication::arguments().
    static void set_from_application();
    static const QStringList& all();

    static bool has(const QString& flag);
    // The value after `prefix` (e.g. "--scene=") of the first or the last option that has it.
    static std::optional<QString> first_value(const QString& prefix);
    static std::optional<QString> last_value(const QString& prefix);
    static QStringList values(const QString& prefix);
};
