/*
 * Turns a bounty reply into plain entries and supplies the texts and the number that a card or
 * slider shows. `entries` settles the defaults once, so `name_line` and `count_line` can work on
 * typed fields without looking at JSON again.
 */
#include "bounty_rules.h"

#include "ui_colors.h"
#include "ui_format.h"

#include <QJsonArray>
#include <algorithm>
#include <cmath>

namespace bounty_rules {

QList<Entry> entries(const QJsonValue& reply) {
    QList<Entry> out;
    for (const QJsonValue& v : reply.toObject().value("bounties").toArray()) {
        if (!v.isObject()) continue;
        const QJsonObject o = v.toObject();
        Entry e;
        e.target = o.value("target").toString("?");
        e.on_me = o.value("on_me").toBool(false);
        e.placed_by_me = o.value("placed_by_me").toBool(false);
        e.reward = o.value("reward").toObject();
        e.count = o.value("count").toInt(0);
        e.oldest_at = o.value("oldest_at").toString();
        out.append(e);
    }
    return out;
}

bool any_on_me(const QList<Entry>& list) {
    return std::any_of(list.begin(), list.end(), [](const Entry& e) { return e.on_me; });
}

NameLine name_line(const Entry& e) {
    // Tested first: an entry that is both on the player and placed by them gets the warning line.
    if (e.on_me) return {e.target + "  (das bist du!)", UiColors::DANGER};
    if (e.placed_by_me) return {e.target + QString::fromUtf8("  · von dir mitausgesetzt"), UiColors::TEXT};
    return {e.target, UiColors::TEXT};
}

QString count_line(const Entry& e, const QString& age) {
    return QString::fromUtf8("%1 Aussetzer · seit %2").arg(e.count).arg(age);
}

int slider_maximum(double stock) {
    // A stock of 42.9 gives 100, one of 2500.7 gives 2500.
    return std::max(100, ui_format::floor_int(stock));
}

} // namespace bounty_rules
