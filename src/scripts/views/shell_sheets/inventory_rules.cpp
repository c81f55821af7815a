/*
 * Turns inventory items and server replies from JSON into lists, texts and decisions, without
 * keeping any state between calls. The list passes through unredeemed(), group_items() and
 * sections() in that order. A boost passes through decide_boost() and, when several jobs are on
 * offer, through after_pick(). One category table decides both the headings and which kinds fall
 * back to the resource row.
 */
#include "inventory_rules.h"

#include "json_read.h"
#include "ui_colors.h"
#include "ui_format.h"

#include <QHash>
#include <QJsonDocument>
#include <cmath>

namespace inventory_rules {

namespace {
// A no-break space: detail_lines() puts it between a number and its percent sign, so word wrap
// cannot separate them.
const QString NBSP = QString(QChar(0x00a0));

struct Category {
    QString title;
    QStringList kinds;
};
// The order here is the order on screen. List a kind in one category only, since sections() scans
// all groups for each category and would show it twice. A kind missing here lands in the untitled
// last section and is described by the resource row.
const QList<Category> CATEGORIES = {
    {"Rohstoffe", {"resource_pack", "storage_refill"}},
    {"Beschleuniger", {"build_boost", "research_boost", "fleet_gift"}},
    {"Konto", {"peace_shield", "premium_time", "feature_unlock"}},
};

qint64 whole(const QJsonValue& v) {
    return as_int(v);
}
} // namespace

QString group_key(const QJsonObject& item) {
    // QJsonObject keeps its keys sorted, so equal amounts always write the same text.
    const QJsonObject amount = item.value("amount").toObject();
    const QString json = QString::fromUtf8(QJsonDocument(amount).toJson(QJsonDocument::Compact));
    // A build boost with 10 percent and no note gives `build_boost|{"percent":10}|`. Id and name
    // are not part of the key, so items that differ only in these share a group and appear under
    // the first one's name.
    return QStringList{item.value("kind").toString(), json, item.value("note").toString()}.join("|");
}

// A reply that is no object, or has no `items` array, gives an empty list, which looks the same as
// an empty inventory; callers must check the request's success first.
QList<QJsonObject> unredeemed(const QJsonValue& reply) {
    QList<QJsonObject> items;
    for (const QJsonValue& v : reply.toObject().value("items").toArray()) {
        if (!v.isObject()) continue;
        const QJsonValue redeemed = v.toObject().value("redeemed_at");
        // Undefined means the key is missing, null means it was sent empty; any other value counts
        // as redeemed.
        if (redeemed.isUndefined() || redeemed.isNull()) items.append(v.toObject());
    }
    return items;
}

QList<ItemGroup> group_items(const QList<QJsonObject>& items) {
    QList<ItemGroup> groups;
    // Maps a key to a position in `groups`. Positions stay valid when the list grows and moves its
    // elements, which pointers would not. Items A, B, A give A with count 2, then B with count 1.
    QHash<QString, qsizetype> index;
    for (const QJsonObject& item : items) {
        const QString key = group_key(item);
        const auto found = index.constFind(key);
        if (found != index.cend()) {
            ++groups[*found].count;
            continue;
        }
        // Must come before the append: the size at this moment is the index the new group is about
        // to get.
        index.insert(key, groups.size());
        groups.append({item, 1});
    }
    return groups;
}

QString category_of(const QString& kind) {
    for (const Category& c : CATEGORIES)
        if (c.kinds.contains(kind)) return c.title;
    return {};
}

QList<Section> sections(const QList<ItemGroup>& groups) {
    QList<Section> out;
    for (const Category& c : CATEGORIES) {
        Section s{c.title, {}};
        for (const ItemGroup& g : groups)
            if (c.kinds.contains(g.first.value("kind").toString())) s.groups.append(g);
        if (!s.groups.isEmpty()) out.append(s);
    }
    // Keeps its empty title, which tells the sheet to draw no heading.
    Section rest;
    for (const ItemGroup& g : groups)
        if (category_of(g.first.value("kind").toString()).isEmpty()) rest.groups.append(g);
    if (!rest.groups.isEmpty()) out.append(rest);
    return out;
}

QString row_title(const QJsonObject& item, int count) {
    QString name = item.value("name").toString();
    if (name.isEmpty()) name = "Gegenstand";
    return count > 1 ? QString("%1  ×%2").arg(name).arg(count) : name;
}

// Unknown kinds get the resource row because detail_lines() has no text for them. `storage_refill`
// shares a category with `resource_pack` but is described by a text line instead.
bool uses_resource_row(const QString& kind) {
    return kind == "resource_pack" || category_of(kind).isEmpty();
}

QString job_word(const QString& kind) {
    return kind == "research_boost" ? "Forschungsauftrag" : "Bauauftrag";
}

bool is_boost(const QString& kind) {
    return kind == "build_boost" || kind == "research_boost";
}

QStringList detail_lines(const QString& kind, const QJsonObject& amount, const NameOf& name_of) {
    if (kind == "storage_refill") return {"Füllt alle Lager auf 100 %"};
    if (is_boost(kind))
        return {QString("Verkürzt einen %1 deiner Wahl um %2%3% seiner Dauer")
                    .arg(job_word(kind))
                    .arg(whole(amount.value("percent")))
                    .arg(NBSP)};
    if (kind == "fleet_gift") {
        QStringList lines;
        // The ships come out in key order, as QJsonObject sorts its keys, not in the order the
        // server wrote them.
        const QJsonObject ships = amount.value("ships").toObject();
        for (auto s = ships.begin(); s != ships.end(); ++s)
            lines.append(QString("+%1 %2").arg(whole(s.value())).arg(name_of(s.key())));
        return lines;
    }
    if (kind == "peace_shield")
        return {QString("Schutzschild: %1 h nicht angreifbar").arg(whole(amount.value("hours")))};
    if (kind == "premium_time")
        return {QString("Erweiterung „%1“ für %2 h")
                    .arg(amount.value("feature").toString())
                    .arg(whole(amount.value("hours")))};
    if (kind == "feature_unlock")
        return {QString("Schaltet dauerhaft frei: %1").arg(amount.value("feature").toString())};
    return {};
}

// One stock below its cap is enough for false: full metal and crystal with deuterium at 900 of
// 1000 still allow a refill.
bool storage_full(double metal, double crystal, double deuterium, const QJsonObject& storage) {
    return metal >= storage.value("metal").toDouble() && crystal >= storage.value("crystal").toDouble() &&
           deuterium >= storage.value("deuterium").toDouble();
}

BoostDecision decide_boost(const RequestResult& reply, const QString& kind) {
    if (!reply.ok) {
        const bool says_why = reply.data.isObject() && reply.data.toObject().contains("error");
        // A 404 or 405 without an `error` field in its body does not count as a refusal: the
        // redeem goes ahead with queue id 0, meaning no particular job. With that field present,
        // or with any other status, the boost stops and the reply's error is shown.
        if ((reply.status == 404 || reply.status == 405) && !says_why)
            return {BoostDecision::go, 0, {}, {}, {}};
        return {BoostDecision::stop, 0, {}, reply.error, UiColors::DANGER};
    }
    // The number of targets picks the step: none stops with a hint that the item is kept, one goes
    // ahead with its queue id and no picker, two or more ask the player. A missing `targets` field
    // counts as none.
    const QJsonArray targets = reply.data.toObject().value("targets").toArray();
    if (targets.isEmpty())
        return {BoostDecision::stop,
                0,
                {},
                QString("Kein %1 in Arbeit. Der Schub bleibt im Inventar.").arg(job_word(kind)),
                UiColors::WARN};
    if (targets.size() == 1)
        return {BoostDecision::go, targets.first().toObject().value("queue_id").toInt(), {}, {}, {}};
    return {BoostDecision::pick, 0, targets, {}, {}};
}

// Queue id 0 is what the caller holds when no card was tapped. The stop carries no toast, so
// closing the picker stays silent.
BoostDecision after_pick(bool screen_alive, int chosen_queue_id) {
    if (!screen_alive || chosen_queue_id <= 0) return {BoostDecision::stop, 0, {}, {}, {}};
    return {BoostDecision::go, chosen_queue_id, {}, {}, {}};
}

QString picker_title(const QString& kind) {
    return kind == "research_boost" ? "Forschungsschub einsetzen" : "Bauschub einsetzen";
}

QString picker_subtitle(const QJsonObject& amount) {
    return QString("Welcher Auftrag soll %1 % seiner Dauer überspringen?")
        .arg(whole(amount.value("percent")));
}

// Compares with the first target, not with the largest saving, so the result depends on the order
// of the reply. Savings of 600, 600 and 300 seconds light the first two cards.
bool card_lit(const QJsonObject& target, const QJsonObject& first) {
    return whole(target.value("saves_seconds")) >= whole(first.value("saves_seconds"));
}

QString card_title(const QJsonObject& target, const NameOf& name_of) {
    return QString("%1 → Stufe %2")
        .arg(name_of(target.value("item_key").toString()))
        .arg(target.value("target_level").toInt());
}

// `remaining_seconds` serves both states: time left for a running job, full wait for one that has
// not started. The planet's name is put in front only for a build boost on a planet other than the
// current one; research cards never show it.
QString card_state(const QJsonObject& target, const QString& kind, int current_planet) {
    const QString remaining = ui_format::fmt_duration(target.value("remaining_seconds").toDouble());
    const QString state =
        target.value("running").toBool() ? "läuft, noch " + remaining : "wartet, dauert " + remaining;
    if (kind == "build_boost" && target.value("planet_id").toInt() != current_planet)
        return QString("%1 · %2").arg(target.value("planet_name").toString(), state);
    return state;
}

QString card_saves(const QJsonObject& target) {
    return QString(QChar(0x2212)) + ui_format::fmt_duration(target.value("saves_seconds").toDouble());
}

QString card_rest(const QJsonObject& target) {
    // Less than one second left counts as finished, which also covers a saving larger than the
    // remainder: 600 minus 599.5 leaves 0.5 and gives "dann fertig".
    const double rest =
        target.value("remaining_seconds").toDouble() - target.value("saves_seconds").toDouble();
    return rest < 1 ? "dann fertig" : "bleiben " + ui_format::fmt_duration(rest);
}

// Lines are collected by what the result contains, then by kind, so one result can yield several:
// resources, the boosted job, ships, then account effects. The order of the blocks is the order on
// screen.
QList<PopupLine> popup_lines(const QString& kind, const QJsonObject& result, const NameOf& name_of) {
    QList<PopupLine> lines;
    const QJsonObject gained = result.value("gained").toObject();
    const QJsonObject item_amount = result.value("item").toObject().value("amount").toObject();
    // `key` is used twice: to read the amount from `gained` and as the icon name in
    // PopupLine::resource.
    const struct {
        const char* key;
        const char* word;
        QColor colour;
    } resources[] = {{"metal", "Metall", UiColors::METAL},
                     {"crystal", "Kristall", UiColors::CRYSTAL},
                     {"deuterium", "Deuterium", UiColors::DEUTERIUM}};
    for (const auto& r : resources) {
        const double n = gained.value(r.key).toDouble();
        if (n > 0)
            lines.append({QString("+%1 %2").arg(ui_format::fmt_number(n), r.word), 16, r.colour, r.key});
    }
    if (result.value("boost_seconds").toDouble() > 0) {
        lines.append({QString("%1: %2 früher fertig")
                          .arg(name_of(result.value("boosted_key").toString()),
                               ui_format::fmt_duration(result.value("boost_seconds").toDouble())),
                      15,
                      UiColors::OK,
                      {}});
        // Nested in the boost branch, so the percentage appears only when the server reports
        // seconds saved.
        if (item_amount.value("percent").toDouble() > 0)
            lines.append({QString("Fortschritt +%1 Prozentpunkte").arg(whole(item_amount.value("percent"))),
                          13,
                          UiColors::ACCENT,
                          {}});
    }
    const QJsonObject ships = result.value("ships").toObject();
    for (auto s = ships.begin(); s != ships.end(); ++s)
        lines.append(
            {QString("+%1 %2").arg(whole(s.value())).arg(name_of(s.key())), 16, UiColors::CRYSTAL, {}});
    if (kind == "peace_shield")
        lines.append(
            {QString("Schutzschild aktiv: %1 h nicht angreifbar").arg(whole(item_amount.value("hours"))),
             15,
             UiColors::OK,
             {}});
    if (kind == "premium_time" || kind == "feature_unlock")
        lines.append({QString("Erweiterung freigeschaltet: %1").arg(item_amount.value("feature").toString()),
                      15,
                      UiColors::OK,
                      {}});
    // Reached when nothing above added a line, for instance a resource pack whose gains are all
    // zero.
    if (lines.isEmpty()) lines.append({"Lager waren bereits voll", 13, UiColors::TEXT_DIM, {}});
    return lines;
}

// The checks run from specific to general: a boost, ships, an effect on the account, and otherwise
// a credit to the current planet. The first match wins.
QString target_line(const QString& kind, const QJsonObject& result, const QJsonObject& planet,
                    const QJsonArray& planets) {
    QString here = planet.value("name").toString();
    if (here.isEmpty()) here = "deinem Planeten";
    if (result.value("boost_seconds").toDouble() > 0) {
        const int target = result.value("planet_id").toInt();
        // The colony is named only for a build boost on another planet. A missing `planet_id`
        // reads as 0 and skips the search; an id not found in `planets` leaves the loop, and both
        // end in the general line below.
        if (kind == "build_boost" && target != 0 && target != planet.value("id").toInt())
            for (const QJsonValue& p : planets)
                if (p.toObject().value("id").toInt() == target) {
                    const QString name = p.toObject().value("name").toString();
                    return "wirkt auf " + (name.isEmpty() ? QString("eine andere Kolonie") : name);
                }
        return "wirkt auf den gewählten Auftrag";
    }
    if (!result.value("ships").toObject().isEmpty()) return "in Dienst gestellt auf " + here;
    if (kind == "peace_shield") return "gilt für dein gesamtes Konto";
    if (kind == "premium_time" || kind == "feature_unlock") return "ab sofort aktiv";
    return "gutgeschrieben auf " + here;
}

QColor flip_backdrop(const QString& kind) {
    // Built on the first call and then kept. Kinds not listed, such as `premium_time`, get the
    // default colour of the return line.
    static const QHash<QString, QColor> colours = {
        {"resource_pack", QColor(14, 24, 45)}, {"build_boost", QColor(11, 32, 70)},
        {"peace_shield", QColor(0, 1, 19)},    {"storage_refill", QColor(15, 38, 80)},
        {"fleet_gift", QColor(0, 2, 15)},      {"research_boost", QColor(6, 34, 83)},
    };
    return colours.value(kind, QColor(10, 20, 40));
}

// Frame 10 of a sheet 700 wide: the side is 100, the column 10 % 7 = 3 and the row 10 / 7 = 1, so
// the cell starts at (300, 100). Integer division leaves surplus pixels at the right edge unused
// when the width is no multiple of 7.
QRect flip_frame(int index, int sheet_width) {
    const int side = sheet_width / FLIP_COLUMNS;
    return {(index % FLIP_COLUMNS) * side, (index / FLIP_COLUMNS) * side, side, side};
}

} // namespace inventory_rules
