#pragma once
// The rules of the trade sheets as plain functions: number texts, the federation's terms and
// yield, the comparison chips, offer scores and ranking, the partial accept, delivery texts, the
// own-offer form's model, the routes' blocker and sums and the history's own deals. Pure
// functions; any thread. Times are Unix seconds.
#include <QColor>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace trade_sheet_rules {

// Rounds to the nearest whole number, halves away from zero.
int round_half_away(double value);
// "%.2f" of the value.
QString two_decimals(double value);

// A text in a colour role.
struct Line {
    QString text;
    QColor tone;
    bool operator==(const Line& o) const { return text == o.text && tone == o.tone; }
};

// ---- Federation ----
struct Federation {
    bool present = false;
    QString name = "Galaktische Föderation";
    double markup = 0.25;
    double min_amount = 100;
    int wanted = 0;
    QJsonObject values;
    QJsonArray orders;
};
// The board's `federation` block; not present when it is not an object.
Federation federation_of(const QJsonObject& board);
// Get units per give unit: give value ÷ get value ÷ (1 + markup); 0 when the markup is −1 or
// below (no deal).
double federation_rate(const Federation& f, const QString& give, const QString& get);
double federation_yield(const Federation& f, const QString& give, const QString& get, double amount);
// "Lieferung in %s" with the time left, or "Lieferung trifft ein …" once it has passed.
QString order_time_text(const QString& deliver_at, double now);

// The search pair after picking `kind` on one side: when both sides are then equal, the other
// side takes the first kind that differs.
struct SearchPair {
    QString give = "metal", get = "crystal";
    bool operator==(const SearchPair& o) const { return give == o.give && get == o.get; }
};
SearchPair pick(SearchPair pair, bool give_side, const QString& kind);

// The exchange-rate tile's rate for the search pair; 0 when none is known.
double exchange_rate(const QJsonArray& prices, const QString& give, const QString& get);

// ---- Player offers ----
// The comparison chip of an offer; empty text when there is nothing to compare with.
Line comparison_chip(const QJsonObject& offer, const QJsonArray& prices, const Federation& f);
// 2 when the offer sells the get kind, plus 1 when it wants the give kind.
int match_score(const QJsonObject& offer, const QString& give, const QString& get);
// Positions of `offers` in their ranked order: own first, higher score, lower ratio, lower id.
QList<int> ranked(const QList<QJsonObject>& offers, const QString& give, const QString& get);
// The object entries of a list.
QList<QJsonObject> objects_of(const QJsonValue& list);

struct Partial {
    int maximum = 0; // below 1: nothing to pay with
    int step = 1;
};
Partial partial_range(double want_amount, double stock);
double partial_get(double offer_amount, double want_amount, double pay);
// "Transport gestartet — Lieferung in %s, zurück in %s" or "Handel abgeschlossen — Transport unterwegs".
QString delivery_text(const QJsonValue& receipt, double now);

// ---- Own-offer form ----
double anchor(const QString& kind);
class OfferForm {
public:
    explicit OfferForm(const QHash<QString, double>& stock);
    QString offer_kind() const { return _offer_kind; }
    QString want_kind() const { return _want_kind; }
    int offer_amount() const { return _offer_amount; }
    int want_amount() const { return _want_amount; }
    QString recipient() const { return _recipient; }
    int offer_maximum() const;
    int want_maximum() const;
    static int step_for(int maximum);

    void pick_offer(const QString& kind);
    void pick_want(const QString& kind); // the offer kind cannot be picked
    // The same name again returns to a public offer.
    void choose_recipient(const QString& name);
    void set_offer_amount(int amount);
    void set_want_amount(int amount);
    // The band line: direct, in band, or the warning; empty text for an offer worth nothing.
    Line band_line() const;

private:
    void hold();
    QHash<QString, double> _stock;
    QString _offer_kind = "metal", _want_kind = "crystal", _recipient;
    int _offer_amount = 0, _want_amount = 0;
};

// ---- Routes and history ----
struct RouteSums {
    int routes = 0; // every entry, objects or not
    int active = 0;
    qint64 delivered = 0, missed = 0; // sums of counts, each held to 0..COUNT_MAX
};
RouteSums route_sums(const QJsonValue& routes);
// The first blocker that applies; empty text when none does.
Line route_blocker(int office_level, int routes, int max_routes, int planets);
bool own_deal(const QJsonObject& record, const QString& username);

} // namespace trade_sheet_rules
