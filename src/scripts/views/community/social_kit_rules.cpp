/*
 * Plain calculations behind the sheets: age texts, slider values, price lookup and text length.
 * They keep no state and take the current time as an argument, so the caller decides which clock
 * counts. An unknown kind or a missing price gives a fallback value, not an error.
 */
#include "social_kit_rules.h"

#include "ui_format.h"

#include <QJsonObject>
#include <algorithm>
#include <cmath>

namespace social_kit_rules {

QString res_name(const QString& kind, const QString& fallback) {
    return RES_NAMES.value(kind, fallback);
}

double elapsed(const QString& iso, double now) {
    return now - ui_format::parse_time(iso);
}

QString trade_age(const QString& iso, double now) {
    if (iso.isEmpty()) return {};
    const double s = elapsed(iso, now);
    if (s < 90) return "eben";
    if (s < 3600) return QString("vor %1 Min").arg(qint64(s / 60));
    // Hours run up to 47, so the day text starts at "vor 2 Tagen" and never needs a singular.
    if (s < 172800) return QString("vor %1 Std").arg(qint64(s / 3600));
    return QString("vor %1 Tagen").arg(qint64(s / 86400));
}

QString ago(const QString& iso, double now) {
    const double s = elapsed(iso, now);
    if (s < 90) return "gerade eben";
    return "vor " + ui_format::fmt_duration(s);
}

int snap_to_step(int value, int minimum, int maximum, int step) {
    if (maximum <= minimum) return minimum;
    value = std::clamp(value, minimum, maximum);
    if (step <= 0) return value;
    const qint64 below = minimum + qint64(value - minimum) / step * step;
    // The last step may be shorter than the others. With minimum 10, maximum 25 and step 10, the
    // value 23 lies between 20 and 25 and goes to 25; a tie also goes up.
    const qint64 above = std::min<qint64>(below + step, maximum);
    return int(value - below < above - value ? below : above);
}

int slider_share_value(int minimum, int maximum, int step, double share) {
    double raw = maximum * share;
    // Multiples count from 0 here, not from the minimum as in snap_to_step: a maximum of 250 with
    // step 100 gives 100 for half and 200 for the full share.
    if (step > 0) raw = std::floor(raw / step) * step;
    return int(std::clamp(raw, double(minimum), double(std::max(minimum, maximum))));
}

double market_price(const QJsonArray& prices, const QString& offer_kind, const QString& want_kind) {
    for (const QJsonValue& v : prices) {
        if (!v.isObject()) continue;
        const QJsonObject p = v.toObject();
        if (p.value("offer_kind").toString() == offer_kind && p.value("want_kind").toString() == want_kind)
            return p.value("price").toDouble(0);
    }
    return 0;
}

int one_line_height(double font_size) {
    return int(std::ceil(font_size * 1.42)) + 1;
}

int char_count(const QString& text) {
    return int(text.toUcs4().size());
}

QString cut_to_chars(const QString& text, int limit) {
    const QList<uint> points = text.toUcs4();
    if (limit <= 0 || points.size() <= limit) return text;
    // Cutting whole code points never splits a surrogate pair, so an emoji stored as two QChars is
    // kept or dropped as one.
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), limit);
}

} // namespace social_kit_rules
