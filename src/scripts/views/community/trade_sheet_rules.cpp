/*
 * Computes the figures and German texts that the trade sheets show, from JSON blocks and amounts
 * passed in by the caller. The free functions keep nothing between calls: federation terms are
 * read once into a struct, and the rate, yield and comparison functions then work from it. The
 * own-offer form is the one stateful part. Its setters change a kind, an amount or the recipient
 * and then clamp both amounts again, so its getters and the band line see values within the
 * current limits.
 */
#include "trade_sheet_rules.h"

#include "json_read.h"
#include "social_kit_rules.h"
#include "ui_colors.h"
#include "ui_format.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace trade_sheet_rules {

int round_half_away(double value) {
    return ui_format::floor_int(std::round(value)); // halves away from zero, held in an int
}

QString two_decimals(double value) {
    return QString::asprintf("%.2f", value);
}

Federation federation_of(const QJsonObject& board) {
    // The struct's own defaults double as fallbacks, so a block without a markup keeps 0.25 and
    // one without a minimum keeps 100.
    Federation f;
    const QJsonValue v = board.value("federation");
    if (!v.isObject()) return f;
    const QJsonObject o = v.toObject();
    f.present = true;
    f.name = o.value("name").toString(f.name);
    f.markup = o.value("markup").toDouble(f.markup);
    f.min_amount = o.value("min_amount").toDouble(f.min_amount);
    f.wanted = o.value("wanted").toInt(0);
    f.values = o.value("values").toObject();
    f.orders = o.value("orders").toArray();
    return f;
}

double federation_rate(const Federation& f, const QString& give, const QString& get) {
    // A markup of −1 would make the divisor below zero, and anything lower would turn the rate
    // negative.
    if (f.markup <= -1) return 0;
    const double give_value = f.values.value(give).toDouble(1.0);
    // A kind without a listed value counts as 1.0, and the 0.001 floor prevents division by zero.
    // With give value 1, get value 2 and markup 0.25 the rate is 1 / 2 / 1.25 = 0.4.
    const double get_value = std::max(f.values.value(get).toDouble(1.0), 0.001);
    return give_value / get_value / (1 + f.markup);
}

double federation_yield(const Federation& f, const QString& give, const QString& get, double amount) {
    // The small addition keeps a product that lands a hair under a whole number, such as
    // 2.9999999999, from losing a unit to the floor.
    return std::max(0.0, std::floor(amount * federation_rate(f, give, get) + 1e-9));
}

QString order_time_text(const QString& deliver_at, double now) {
    const double left = ui_format::parse_time(deliver_at) - now;
    if (left <= 0) return QString::fromUtf8("Lieferung trifft ein …");
    return "Lieferung in " + ui_format::fmt_duration(left);
}

SearchPair pick(SearchPair pair, bool give_side, const QString& kind) {
    (give_side ? pair.give : pair.get) = kind;
    // A reference into the by-value copy, so the swap below changes the returned pair and not the
    // caller's.
    QString& other = give_side ? pair.get : pair.give;
    if (other == kind)
        for (const QString& k : social_kit_rules::TRADE_KINDS)
            if (k != kind) {
                other = k;
                break;
            }
    return pair;
}

double exchange_rate(const QJsonArray& prices, const QString& give, const QString& get) {
    // Asks for the opposite direction first and inverts it, so a price of 4 becomes a rate of
    // 0.25; the direct direction is the fallback.
    const double p = social_kit_rules::market_price(prices, get, give);
    if (p > 0) return 1 / p;
    return social_kit_rules::market_price(prices, give, get);
}

Line comparison_chip(const QJsonObject& offer, const QJsonArray& prices, const Federation& f) {
    const QString sold = offer.value("offer_kind").toString(), paid = offer.value("want_kind").toString();
    double market = social_kit_rules::market_price(prices, sold, paid);
    QString reference = QString::fromUtf8("Börse");
    // The federation stands in when the exchange has no price. Requiring a positive paid value
    // guards the division; a sold kind without a value leaves the market at 0 and ends in the
    // empty line below.
    if (market <= 0 && f.values.value(paid).toDouble() > 0) {
        market = f.values.value(sold).toDouble() / f.values.value(paid).toDouble() * (1 + f.markup);
        reference = QString::fromUtf8("Föderation");
    }
    const double ratio = offer.value("ratio").toDouble();
    if (market <= 0 || ratio <= 0) return {};
    // A ratio of 2.2 against a market of 2.0 gives 10, shown as above the reference. Differences
    // that round to 0 share the neutral text.
    const int diff = round_half_away((ratio / market - 1) * 100);
    if (diff < 0) return {QString("%1 % unter %2").arg(-diff).arg(reference), UiColors::OK};
    if (diff > 0) return {QString("%1 % über %2").arg(diff).arg(reference), UiColors::WARN};
    return {"wie " + reference, UiColors::TEXT_DIM};
}

int match_score(const QJsonObject& offer, const QString& give, const QString& get) {
    // The weights make an offer that sells the sought kind (2) outrank one that merely accepts the
    // given kind (1); both together make 3.
    return (offer.value("offer_kind").toString() == get ? 2 : 0) +
           (offer.value("want_kind").toString() == give ? 1 : 0);
}

QList<int> ranked(const QList<QJsonObject>& offers, const QString& give, const QString& get) {
    QList<int> order(offers.size());
    // Sorts positions instead of the offers, so the result indexes the caller's unchanged list.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const QJsonObject &x = offers[a], &y = offers[b];
        const bool mx = x.value("mine").toBool(), my = y.value("mine").toBool();
        if (mx != my) return mx;
        const int sx = match_score(x, give, get), sy = match_score(y, give, get);
        if (sx != sy) return sx > sy;
        // A missing ratio reads as 0 and therefore sorts ahead of positive ones.
        const double rx = x.value("ratio").toDouble(), ry = y.value("ratio").toDouble();
        if (rx != ry) return rx < ry;
        return x.value("id").toInt() < y.value("id").toInt();
    });
    return order;
}

QList<QJsonObject> objects_of(const QJsonValue& list) {
    QList<QJsonObject> out;
    for (const QJsonValue& v : list.toArray())
        if (v.isObject()) out.append(v.toObject());
    return out;
}

Partial partial_range(double want_amount, double stock) {
    Partial p;
    p.maximum = ui_format::floor_int(std::min(want_amount, stock));
    // Splits the range into roughly 200 steps: a maximum of 50000 gives 250, while small maxima
    // are held at 1 so the step never becomes 0.
    p.step = std::max(1, int(std::round(p.maximum / 200.0)));
    return p;
}

double partial_get(double offer_amount, double want_amount, double pay) {
    // Pays out the proportional share, rounded down: paying 333 of 1000 wanted for 500 offered
    // gives 166. The lower bound of 1 protects the division.
    return std::floor(offer_amount * pay / std::max(want_amount, 1.0));
}

QString delivery_text(const QJsonValue& receipt, double now) {
    if (receipt.isObject()) {
        const double arrive = ui_format::parse_time(receipt["arrive_at"].toString());
        if (arrive > 0) {
            const double back = ui_format::parse_time(receipt["return_at"].toString());
            return QString::fromUtf8("Transport gestartet — Lieferung in %1, zurück in %2")
                .arg(ui_format::fmt_duration(std::max(0.0, arrive - now)),
                     ui_format::fmt_duration(std::max(0.0, back - now)));
        }
    }
    return QString::fromUtf8("Handel abgeschlossen — Transport unterwegs");
}

double anchor(const QString& kind) {
    if (kind == "metal") return 1.0;
    if (kind == "crystal") return 1.5;
    if (kind == "deuterium") return 3.0;
    // An unknown kind is worth 0, which is why want_maximum floors its divisor and band_line
    // checks the offered value first.
    return 0;
}

OfferForm::OfferForm(const QHash<QString, double>& stock) : _stock(stock) {
    // The offer amount must be set before hold(), because the limit on the wanted amount derives
    // from it. With 400 metal in stock the form starts at 400 metal for 346 crystal.
    _offer_amount = std::min(1000, offer_maximum());
    _want_amount = 1000;
    hold();
}

int OfferForm::offer_maximum() const {
    // The floor of 100 keeps the upper bound from falling below the lower one in hold(), which
    // std::clamp requires.
    return std::max(ui_format::floor_int(_stock.value(_offer_kind)), 100);
}

int OfferForm::want_maximum() const {
    // A public offer may ask up to 1.3 times the anchor value, the upper edge in band_line, and a
    // direct one up to 2.0 times. For 1000 metal that allows 866 or 1333 crystal.
    const double span = _recipient.isEmpty() ? 1.3 : 2.0;
    const double value = _offer_amount * anchor(_offer_kind) * span / std::max(anchor(_want_kind), 0.001);
    return std::max(ui_format::floor_int(value + 1e-9), 100);
}

int OfferForm::step_for(int maximum) {
    // Integer division rounds down to whole hundreds: 50000 / 200 = 250, then 2, then 200. The
    // order of the operations matters.
    return std::max(100, maximum / 200 / 100 * 100);
}

void OfferForm::hold() {
    // The offer is clamped first, since want_maximum() reads the clamped amount.
    _offer_amount = std::clamp(_offer_amount, 100, offer_maximum());
    _want_amount = std::clamp(_want_amount, 100, want_maximum());
}

void OfferForm::pick_offer(const QString& kind) {
    _offer_kind = kind;
    // Both kinds must differ, so a clash moves the wanted kind to crystal, or to metal when
    // crystal is now offered.
    if (_want_kind == kind) _want_kind = kind == "crystal" ? "metal" : "crystal";
    hold();
}

void OfferForm::pick_want(const QString& kind) {
    if (kind == _offer_kind) return;
    _want_kind = kind;
    hold();
}

void OfferForm::choose_recipient(const QString& name) {
    _recipient = _recipient == name ? QString() : name;
    // The recipient decides the span in want_maximum(), so going back to a public offer can lower
    // the wanted amount.
    hold();
}

void OfferForm::set_offer_amount(int amount) {
    _offer_amount = amount;
    hold();
}

void OfferForm::set_want_amount(int amount) {
    _want_amount = amount;
    hold();
}

Line OfferForm::band_line() const {
    if (!_recipient.isEmpty())
        return {
            QString("Direktangebot an %1: Das Kursband gilt nicht, nur ihr beide seht es.").arg(_recipient),
            UiColors::ACCENT_WARM};
    const double offered = _offer_amount * anchor(_offer_kind);
    if (offered <= 0) return {{}, UiColors::TEXT_DIM};
    // Asked value over offered value: 600 crystal for 1000 metal is 900 / 1000, or 90 %. Because
    // amounts have a minimum of 100, 100 metal against 100 crystal still reaches 150 % and warns.
    const double q = _want_amount * anchor(_want_kind) / offered;
    const QString percent = QString::asprintf("%.0f", q * 100);
    if (q < 0.7 || q > 1.3)
        return {QString::fromUtf8(
                    "Kurs %1 % des Ankerwerts: Öffentliche Angebote brauchen 70–130 % (Anker 3:2:1).")
                    .arg(percent),
                UiColors::WARN};
    return {QString("Kurs %1 % des Ankerwerts, im erlaubten Band.").arg(percent), UiColors::OK};
}

RouteSums route_sums(const QJsonValue& routes) {
    RouteSums s;
    for (const QJsonValue& v : routes.toArray()) {
        ++s.routes;
        if (!v.isObject()) continue;
        s.active += v["active"].toBool() ? 1 : 0;
        s.delivered += as_count(v["delivered"]);
        s.missed += as_count(v["missed"]);
    }
    return s;
}

Line route_blocker(int office_level, int routes, int max_routes, int planets) {
    // The order decides which reason is shown: a missing office is named before the limit, and the
    // limit before the lack of a second planet.
    if (office_level <= 0)
        return {"Ohne Handelskontor keine Routen. Jede Stufe erlaubt eine.", UiColors::WARN};
    if (routes >= max_routes)
        return {QString("Routenlimit erreicht (%1/%2). Kontor ausbauen schafft Platz.")
                    .arg(routes)
                    .arg(max_routes),
                UiColors::WARN};
    if (planets < 2)
        return {QString::fromUtf8("Für eine Route brauchst du eine zweite Kolonie als Ziel."),
                UiColors::TEXT_DIM};
    return {{}, UiColors::TEXT_DIM};
}

bool own_deal(const QJsonObject& record, const QString& username) {
    // Without the empty check, a record lacking a seller or buyer would read as an empty string
    // and match an empty username.
    return !username.isEmpty() &&
           (record.value("seller").toString() == username || record.value("buyer").toString() == username);
}

} // namespace trade_sheet_rules
