/*
 * Reads the command line into a set of options, starting from the struct's defaults. Arguments are
 * taken in order, so a later valid one replaces an earlier one of its kind, except that the keys
 * of `--bau=` add up. Unknown arguments are passed over.
 */
#include "colony_options.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

// The pattern is anchored at the start and stops at the first character that doesn't fit:
// "12.5abc" gives 12.5, "3e" gives 3 and "abc" gives 0.
double leading_number(const QString& text) {
    static const QRegularExpression number(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)"));
    const QRegularExpressionMatch m = number.match(text);
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0.0;
}

// The clamp works on the double, before the cast, because converting a double outside int's range
// is undefined. "-2.9" gives -2.
int leading_int(const QString& text) {
    return int(std::clamp(std::trunc(leading_number(text)), double(std::numeric_limits<int>::min()),
                          double(std::numeric_limits<int>::max())));
}

ColonyOptions ColonyOptions::parse(const QStringList& args) {
    ColonyOptions o;
    for (const QString& arg : args) {
        // Gives the text after the prefix, which may be empty and still counts as given; nullopt
        // means another option. The `=` belongs to the prefix and keeps `--bau=` from catching
        // `--bau-zeit=`.
        auto value = [&](const char* prefix) -> std::optional<QString> {
            const QString p = QLatin1String(prefix);
            if (arg.startsWith(p)) return arg.mid(p.size());
            return std::nullopt;
        };
        if (auto v = value("--shot="))
            o.shot = *v;
        else if (auto v = value("--frames="))
            o.frames = leading_int(*v);
        else if (auto v = value("--yaw="))
            o.yaw = leading_number(*v);
        else if (auto v = value("--pitch="))
            o.pitch = leading_number(*v);
        else if (auto v = value("--dist="))
            o.dist = leading_number(*v);
        else if (auto v = value("--pan=")) {
            // The comma separates the parts, so decimals need a point: "1,5,2" has three parts and
            // is ignored.
            const QStringList parts = v->split(QLatin1Char(','));
            if (parts.size() == 2)
                o.pan = QVector2D(float(leading_number(parts[0])), float(leading_number(parts[1])));
        } else if (auto v = value("--demo="))
            o.demo = *v;
        else if (auto v = value("--welt="))
            o.welt = *v;
        else if (auto v = value("--stern="))
            o.stern = *v;
        else if (auto v = value("--sonne=")) {
            const QStringList parts = v->split(QLatin1Char(','));
            // Only the height is limited: "2,400" gives 5 and 400.
            if (parts.size() == 2)
                o.sonne =
                    std::pair{std::clamp(leading_number(parts[0]), 5.0, 89.0), leading_number(parts[1])};
        } else if (auto v = value("--ort=")) {
            // Empty parts are kept by the split, so "1::7" has three parts and gives 1, 0, 7.
            const QStringList parts = v->split(QLatin1Char(':'));
            if (parts.size() == 3)
                o.ort = std::array<int, 3>{leading_int(parts[0]), leading_int(parts[1]), leading_int(parts[2])};
        } else if (auto v = value("--klasse="))
            o.klasse = *v;
        else if (auto v = value("--bau-zeit="))
            o.bau_zeit = leading_number(*v);
        else if (auto v = value("--bau-ende="))
            o.bau_ende = leading_number(*v);
        else if (auto v = value("--bau-nah="))
            o.bau_nah = leading_number(*v);
        else if (arg == QLatin1String("--bau-nah"))
            o.bau_nah = 46.0;
        else if (auto v = value("--bau=")) {
            // Empty pieces are dropped, so "a,,b" adds two keys; repeated keys stay in the list.
            for (const QString& key : v->split(QLatin1Char(',')))
                if (!key.isEmpty()) o.bau << key;
        } else if (arg == QLatin1String("--bau-sofort"))
            o.bau_sofort = true;
        else if (arg == QLatin1String("--bau-neu"))
            o.bau_neu = true;
        else if (arg == QLatin1String("--bau-kran"))
            o.bau_kran = true;
        else if (arg == QLatin1String("--bau-spur"))
            o.bau_spur = true;
        else if (auto v = value("--lod="))
            o.lod = leading_number(*v);
        else if (auto v = value("--schatten="))
            o.schatten = leading_int(*v);
        else if (arg == QLatin1String("--ohne-lampen"))
            o.ohne_lampen = true;
    }
    return o;
}
