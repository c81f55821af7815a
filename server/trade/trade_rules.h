#pragma once
// The rules of the exchange: office limits, anchor values and the band of public offers, the
// federation's terms, partial payments, route fees and the averages of the price board. Pure
// functions; any thread.
#include <QJsonArray>
#include <QString>
#include <QStringList>

namespace trade_rules {

inline const QStringList KINDS = {"metal", "crystal", "deuterium"};
bool is_kind(const QString& kind);

// Own offers and routes a trade office of that level allows.
int max_offers(int office_level);
int max_routes(int office_level);

// The fixed value of one unit: metal 1, crystal 1.5, deuterium 3 (0 for any other kind).
double anchor(const QString& kind);
// Want value over offer value; 0 when the offer is worth nothing.
double band_quotient(const QString& offer_kind, double offer_amount, const QString& want_kind,
                     double want_amount);
// Public offers must lie between 70 % and 130 % of the anchor value.
bool in_band(double quotient);

constexpr double FEDERATION_MARKUP = 0.25;
constexpr double FEDERATION_MIN = 100;
// What the federation pays for `amount` of the give kind: floor(amount × give ÷ get ÷ (1 + markup)),
// 0 when the markup is -1 or below.
double federation_yield(double amount, const QString& give, const QString& get,
                        double markup = FEDERATION_MARKUP);
// Game seconds a federation delivery takes over that many distance units: 5 to 60 minutes.
double federation_seconds(int distance);

// What a payment of `pay` buys from an offer of `offer_amount` for `want_amount`.
double partial_get(double offer_amount, double want_amount, double pay);

// Deuterium a route charges per delivery: 0.5 % of the load's anchor value in deuterium, growing
// with the distance.
double route_fee(double metal, double crystal, double deuterium, int distance);

constexpr double MIN_VOLUME = 1000;
constexpr int WINDOW_DAYS = 7;
// The price board from deal records (`offer_kind`, `want_kind`, `offer_amount`, `want_amount`,
// `executed_ms`): per pair, the volume-weighted price of deals of at least MIN_VOLUME within the
// window before `now_ms`.
QJsonArray price_board(const QJsonArray& deals, qint64 now_ms);

} // namespace trade_rules
