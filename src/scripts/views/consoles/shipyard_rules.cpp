/*
 * Works out the shipyard console's numbers and texts from plain arguments, without reading the
 * game state. Costs are read from JSON at the start of a calculation, and the amount limits build
 * on each other: the affordable count feeds the amount range, whose upper end bounds the chosen
 * amount.
 */
#include "shipyard_rules.h"

#include "json_read.h"
#include "queue_item.h"
#include "resource_triple.h"

#include <algorithm>
#include <cmath>

namespace shipyard_rules {

// Metal 3000 and crystal 1000 at shipyard 1, nanite 0, universe 1 give 4000 / 5000 = 0.8 hours, or
// 2880 seconds; a `fast` of 0.5 halves that. The floor of 0.001 prevents a division by zero.
double unit_seconds(const QJsonObject& unit_cost, const Yard& y) {
    const ResourceTriple c = ResourceTriple::read(unit_cost);
    const double hours = (c.metal + c.crystal) /
                         (2500.0 * (1 + y.shipyard) * std::pow(2.0, y.nanite) * std::max(y.universe, 0.001));
    return std::max(hours * 3600.0 * y.fast, 1.0);
}

// The scarcest resource decides: stocks of 10000 and 2500 against costs of 3000 and 1000 give
// min(3, 2) = 2. Costs of zero are skipped, so a free unit yields the cap.
int affordable_amount(const QJsonObject& unit_cost, double metal, double crystal, double deuterium) {
    const ResourceTriple c = ResourceTriple::read(unit_cost);
    double count = AFFORDABLE_CAP;
    const double stocks[] = {metal, crystal, deuterium};
    const double costs[] = {c.metal, c.crystal, c.deuterium};
    for (int i = 0; i < 3; ++i)
        if (costs[i] > 0) count = std::min(count, std::floor(std::max(stocks[i], 0.0) / costs[i]));
    return int(count);
}

// With 7 affordable, a limit of 5 and 3 owned, the slider ends at 2. It ends at 1 when nothing is
// affordable, which keeps its range valid.
AmountRange amount_range(int affordable, int max_count, int owned) {
    AmountRange r;
    r.slider_max = std::max(affordable, 1);
    if (max_count > 0) {
        r.limited = true;
        if (owned >= max_count) {
            r.at_limit = true;
            return r;
        }
        r.slider_max = std::min(r.slider_max, max_count - owned);
    }
    return r;
}

QString limit_line(int max_count, int owned) {
    return QString("Baulimit: %1 je Planet — %2/%3 gebaut").arg(max_count).arg(owned).arg(max_count);
}

int clamp_amount(int amount, int slider_max) {
    return std::clamp(amount, 1, std::max(slider_max, 1));
}

QString queue_signature(const QList<QJsonObject>& items) {
    QString sig;
    for (const QJsonObject& o : items) {
        sig += QString("%1|%2|%3|%4;")
                   .arg(jint(o, "id"))
                   .arg(jint(o, "amount"))
                   .arg(jtext(o, "started_at"), jtext(o, "finish_at"));
    }
    return sig;
}

// Counts jobs, not units: one order for 50 ships adds 1.
QString yard_stamp(const QList<QJsonObject>& items, const QString& key) {
    int n = 0;
    for (const QJsonObject& o : items) {
        const QueueItem q = QueueItem::read(o);
        n += q.is_unit_job() && q.item_key == key;
    }
    return QString::number(n);
}

QString waiting_note(int waiting) {
    if (waiting <= 0) return {};
    const QString head = waiting == 1 ? QString("1 weiterer Bauplan wartet")
                                      : QString("%1 weitere Baupläne warten").arg(waiting);
    return head + " auf Freischaltung — die Voraussetzungen zeigt der Technikbaum im Labor.";
}

bool split_beside(double width) {
    return width >= SPLIT_WIDTH;
}

// One column per 240 units: 760 gives 3, while 300 still gives 2.
int grid_columns(double width) {
    return std::clamp(int(std::floor(width / 240.0)), 2, 4);
}

QString picture_path(const QString& mode, const QString& key) {
    return mode == "defense" ? "defense/def_" + key + ".png" : "ships/ship_" + key + ".png";
}

qint64 hull(const QJsonObject& unit_cost) {
    const ResourceTriple c = ResourceTriple::read(unit_cost);
    return qint64((c.metal + c.crystal) / 10.0);
}

} // namespace shipyard_rules
