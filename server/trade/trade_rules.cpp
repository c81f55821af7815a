/*
 * Trade rules that convert resources to a common value through anchor, on which the offer band,
 * the federation's yield and the route fee build. Yields and partial payments round down, the
 * route fee rounds up. price_board works from past deals alone and leaves anchor out.
 */
#include "trade_rules.h"

#include <QJsonObject>
#include <QMap>
#include <algorithm>
#include <cmath>

namespace trade_rules {

bool is_kind(const QString& kind) {
    return KINDS.contains(kind);
}

int max_offers(int office_level) {
    return std::max(office_level, 0) * 2;
}

int max_routes(int office_level) {
    return std::max(office_level, 0);
}

double anchor(const QString& kind) {
    if (kind == "metal") return 1.0;
    if (kind == "crystal") return 1.5;
    if (kind == "deuterium") return 3.0;
    return 0;
}

// 1000 metal for 500 crystal gives 500 × 1.5 / 1000 = 0.75, inside the band; the 0 of a worthless
// offer falls outside it.
double band_quotient(const QString& offer_kind, double offer_amount, const QString& want_kind,
                     double want_amount) {
    const double offered = offer_amount * anchor(offer_kind);
    return offered > 0 ? want_amount * anchor(want_kind) / offered : 0;
}

bool in_band(double quotient) {
    // The slack keeps floating-point rounding from rejecting a quotient right at a limit.
    return quotient >= 0.7 - 1e-9 && quotient <= 1.3 + 1e-9;
}

double federation_yield(double amount, const QString& give, const QString& get, double markup) {
    if (markup <= -1) return 0;
    const double get_value = std::max(anchor(get), 0.001);
    // 1000 metal into crystal at markup 0.25: 1000 / 1.5 / 1.25 = 533.3, paid as 533.
    return std::floor(amount * anchor(give) / get_value / (1 + markup));
}

double federation_seconds(int distance) {
    return std::clamp(300.0 + distance * 2.0, 300.0, 3600.0);
}

double partial_get(double offer_amount, double want_amount, double pay) {
    return std::floor(offer_amount * pay / std::max(want_amount, 1.0));
}

double route_fee(double metal, double crystal, double deuterium, int distance) {
    const double value =
        metal * anchor("metal") + crystal * anchor("crystal") + deuterium * anchor("deuterium");
    // 10000 metal at distance 0 costs 50 / 3 = 16.7, charged as 17.
    return std::ceil(value * 0.005 / anchor("deuterium") * (1 + std::max(distance, 0) / 5000.0));
}

QJsonArray price_board(const QJsonArray& deals, qint64 now_ms) {
    struct Sum {
        double offered = 0, paid = 0;
        int trades = 0;
    };
    QMap<QString, Sum> sums;
    const qint64 since = now_ms - qint64(WINDOW_DAYS) * 24 * 3600 * 1000;
    for (const QJsonValue& v : deals) {
        const QJsonObject d = v.toObject();
        // The volume check also keeps each sum's offered above zero for the division below.
        if (d["offer_amount"].toDouble() < MIN_VOLUME || qint64(d["executed_ms"].toDouble()) < since)
            continue;
        Sum& s = sums[d["offer_kind"].toString() + "|" + d["want_kind"].toString()];
        s.offered += d["offer_amount"].toDouble();
        s.paid += d["want_amount"].toDouble();
        ++s.trades;
    }
    QJsonArray out;
    for (auto i = sums.begin(); i != sums.end(); ++i) {
        const QStringList pair = i.key().split('|');
        // Deals of 1000 for 500 and 3000 for 2100 give 2600 / 4000 = 0.65, not the plain mean 0.6.
        out.append(QJsonObject{{"offer_kind", pair[0]},
                               {"want_kind", pair[1]},
                               {"price", std::round(i->paid / i->offered * 10000) / 10000},
                               {"volume", i->offered},
                               {"trades", i->trades}});
    }
    return out;
}

} // namespace trade_rules
