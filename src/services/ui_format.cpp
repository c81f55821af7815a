/*
 * Turns amounts and durations into short German display text, timestamps into Unix seconds, and
 * doubles into bounded integers. Timestamp reading splits the text, converts each piece strictly
 * and joins them through a day count. It answers 0 for text it cannot split or convert, the same
 * value as the epoch itself.
 */
#include "ui_format.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace ui_format {

QString fmt_number(double value) {
    const char* sign = value < 0 ? "-" : "";
    const double v = std::fabs(value);
    // The form is chosen before rounding, so 999,999 reads "1000.0k".
    if (v >= 1e9) return QString::asprintf("%s%.2f Mrd", sign, v / 1e9);
    if (v >= 1e6) return QString::asprintf("%s%.2f Mio", sign, v / 1e6);
    if (v >= 1e4) return QString::asprintf("%s%.1fk", sign, v / 1e3);
    // Below 10,000 the fraction is cut, not rounded: 9999.9 reads "9999".
    return QString::asprintf("%s%lld", sign, static_cast<long long>(v));
}

QString fmt_duration(double seconds) {
    // The negated test also catches NaN, which fails every comparison.
    if (!(seconds > 0)) return "fertig";
    // The cap keeps the cast in range, even for infinity.
    const long long s = static_cast<long long>(std::min(seconds, 9.0e15));
    const long long d = s / 86400, h = (s % 86400) / 3600, m = (s % 3600) / 60, r = s % 60;
    // Only the larger parts are shown: 93,784 seconds read "1t 02h 03m", without the remaining 4
    // seconds.
    if (d > 0) return QString::asprintf("%lldt %02lldh %02lldm", d, h, m);
    if (h > 0) return QString::asprintf("%lldh %02lldm %02llds", h, m, r);
    if (m > 0) return QString::asprintf("%lldm %02llds", m, r);
    return QString::asprintf("%llds", r);
}

namespace {

std::optional<long long> whole(const QString& piece) {
    bool ok = false;
    const long long n = piece.toLongLong(&ok, 10);
    if (!ok) return std::nullopt;
    return n;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
long long days_from_civil(long long y, long long m, long long d) {
    // Years are counted from March, so a leap day comes last; January and February belong to the
    // year before.
    y -= m <= 2;
    // Division truncates towards zero, so the 399 makes negative years round down to their
    // 400-year era.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

} // namespace

double parse_time(const QString& text) {
    if (text.isEmpty()) return 0;
    const QStringList halves = text.split('T');
    if (halves.size() != 2) return 0;
    const QString date = halves[0];
    QString clock = halves[1];

    long long offset = 0;
    if (clock.endsWith('Z')) {
        clock.chop(1);
    } else {
        // Only the clock part is searched, so the date's hyphens are not taken for a zone sign.
        // Without a zone the time counts as UTC.
        const int sign_at = std::max(clock.lastIndexOf('+'), clock.lastIndexOf('-'));
        if (sign_at > 0) {
            const QStringList zone = clock.mid(sign_at + 1).split(':');
            const auto hours = whole(zone[0]);
            const auto minutes = zone.size() > 1 ? whole(zone[1]) : std::optional<long long>(0);
            if (!hours || !minutes) return 0;
            offset = *hours * 3600 + *minutes * 60;
            if (clock[sign_at] == '-') offset = -offset;
            clock = clock.left(sign_at);
        }
    }

    const QStringList ymd = date.split('-');
    // The fraction is dropped after the zone has been removed; cutting at the dot earlier would
    // lose the zone.
    const int dot = clock.indexOf('.');
    const QStringList hms = (dot >= 0 ? clock.left(dot) : clock).split(':');
    if (ymd.size() != 3 || hms.size() != 3) return 0;
    long long f[6];
    for (int i = 0; i < 6; ++i) {
        const auto n = whole(i < 3 ? ymd[i] : hms[i - 3]);
        if (!n) return 0;
        f[i] = *n;
    }
    const long long days = days_from_civil(f[0], f[1], f[2]);
    // Local time minus offset gives UTC: 12:00:00+02:00 becomes 10:00:00.
    return double(days * 86400 + f[3] * 3600 + f[4] * 60 + f[5] - offset);
}

int floor_int(double value) {
    // NaN would pass through the clamp, so it is caught first. Flooring takes -1.5 to -2, and 3e9
    // ends at the largest int.
    if (std::isnan(value)) return 0;
    return int(std::clamp(std::floor(value), double(std::numeric_limits<int>::min()),
                          double(std::numeric_limits<int>::max())));
}

qint64 floor_int64(double value) {
    constexpr double LIMIT = 9.2e18; // below 2^63, the bound a double makes of qint64's largest
    if (std::isnan(value)) return 0;
    return qint64(std::clamp(std::floor(value), -LIMIT, LIMIT));
}

} // namespace ui_format
