/*
 * Converts single JSON values to plain types, giving the caller's fallback, or an empty object or
 * array, when the type does not match.
 */
#include "json_read.h"

#include <algorithm>
#include <cmath>

qint64 as_int(const QJsonValue& v, qint64 fallback) {
    if (!v.isDouble()) return fallback;
    const double d = v.toDouble();
    // The bound lies just below 2^63 (about 9.22e18): casting a double outside the qint64 range is
    // undefined.
    if (!std::isfinite(d) || std::fabs(d) >= 9.2e18) return fallback;
    return qint64(std::trunc(d));
}

int as_count(const QJsonValue& v, int fallback) {
    // The fallback is clamped too; -5 becomes 0.
    return int(std::clamp<qint64>(as_int(v, fallback), 0, COUNT_MAX));
}

double as_num(const QJsonValue& v, double fallback) {
    if (!v.isDouble()) return fallback;
    const double d = v.toDouble();
    return std::isfinite(d) ? d : fallback;
}

QString as_text(const QJsonValue& v, const QString& fallback) { return v.isString() ? v.toString() : fallback; }

bool as_bool(const QJsonValue& v, bool fallback) { return v.isBool() ? v.toBool() : fallback; }

QJsonObject as_obj(const QJsonValue& v) { return v.toObject(); }

QJsonArray as_arr(const QJsonValue& v) { return v.toArray(); }
