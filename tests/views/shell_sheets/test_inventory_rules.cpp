// The inventory's rules without a window: grouping, categories, storage refills, the boost
// decision, and the popup's lines and target line.
#include "inventory_rules.h"
#include "test_support.h"
#include "ui_colors.h"

#include <QJsonArray>

using namespace inventory_rules;

namespace {
// The note key is written only when there is text, so an item without a note lacks the key
// entirely and does not carry an empty string.
QJsonObject item(int id, const QString& kind, const QJsonObject& amount, const QString& note = {}) {
    QJsonObject o{{"id", id}, {"kind", kind}, {"name", kind}, {"amount", amount}};
    if (!note.isEmpty()) o["note"] = note;
    return o;
}
// Handed to the rules as their key lookup. It translates a single key and returns others as they
// came, so an expected text shows whether the key went through it: "metal_mine" reads
// "Metallmine", while "zeta" stays "zeta".
QString name_of(const QString& key) {
    return key == "metal_mine" ? "Metallmine" : key;
}
// Flattens each section to one string so that a whole grouping compares in a single check.
// "Rohstoffe:resource_pack#1x3" reads as heading, kind of the lead item, its id 1, and 3 items in
// the group; further groups follow after commas.
QStringList titles(const QList<Section>& sections) {
    QStringList out;
    for (const Section& s : sections) {
        QStringList rows;
        for (const ItemGroup& g : s.groups)
            rows.append(
                QString("%1#%2x%3").arg(g.first["kind"].toString()).arg(g.first["id"].toInt()).arg(g.count));
        // An empty heading becomes "-", which keeps a section without a title visible in the
        // expected lists.
        out.append((s.title.isEmpty() ? QString("-") : s.title) + ":" + rows.join(","));
    }
    return out;
}
} // namespace

// QTest finds the private slots by name and pairs each one with the slot of the same name plus
// "_data", running it once per row. Renaming only one half of such a pair leaves the test without
// its rows.
class TestInventoryRules : public QObject {
    Q_OBJECT
private slots:
    // The reply column holds the whole reply as a QJsonValue, not a list of items, so a row can
    // also pass in a malformed reply.
    void grouping_data() {
        QTest::addColumn<QJsonValue>("reply");
        QTest::addColumn<QStringList>("expected");
        // Equal amounts written in another key order still group; the first item leads the group.
        QTest::newRow("equal items")
            << QJsonValue(QJsonObject{
                   {"items", QJsonArray{item(1, "resource_pack", {{"metal", 5}, {"crystal", 2}}),
                                        QJsonObject{{"id", 2},
                                                    {"kind", "resource_pack"},
                                                    {"amount", QJsonObject{{"crystal", 2}, {"metal", 5}}}},
                                        item(3, "resource_pack", {{"crystal", 2}, {"metal", 5}})}}})
            << QStringList{"Rohstoffe:resource_pack#1x3"};
        // The refills 5 and 7 are apart in the input yet form one group led by 5. The boost comes
        // first in the input, but its section follows the resources: sections keep their own
        // order, whatever the order of the items.
        QTest::newRow("refill in place among others")
            << QJsonValue(QJsonObject{
                   {"items",
                    QJsonArray{item(4, "build_boost", {{"percent", 50}}), item(5, "storage_refill", {}),
                               item(6, "peace_shield", {{"hours", 24}}), item(7, "storage_refill", {})}}})
            << QStringList{"Rohstoffe:storage_refill#5x2", "Beschleuniger:build_boost#4x1",
                           "Konto:peace_shield#6x1"};
        // The note is part of what makes two items equal. Items 1 and 3 share "Aufgabe" and group
        // across item 2, and the groups stand in the order of their first items.
        QTest::newRow("differing notes split")
            << QJsonValue(
                   QJsonObject{{"items", QJsonArray{item(1, "build_boost", {{"percent", 50}}, "Aufgabe"),
                                                    item(2, "build_boost", {{"percent", 50}}, "Bonus"),
                                                    item(3, "build_boost", {{"percent", 50}}, "Aufgabe")}}})
            << QStringList{"Beschleuniger:build_boost#1x2,build_boost#2x1"};
        // The unknown kind leads the input and must still end up last, under an empty heading,
        // instead of being dropped.
        QTest::newRow("unknown kind last without heading")
            << QJsonValue(QJsonObject{{"items", QJsonArray{item(1, "mystery", {}),
                                                           item(2, "feature_unlock", {{"feature", "Radar"}}),
                                                           item(3, "resource_pack", {{"metal", 1}})}}})
            << QStringList{"Rohstoffe:resource_pack#3x1", "Konto:feature_unlock#2x1", "-:mystery#1x1"};
        // A null redeemed_at counts as not redeemed, so item 2 stays. Item 1 goes because of its
        // timestamp, and the bare number 5 because it is no object.
        QTest::newRow("redeemed and non-objects left out")
            << QJsonValue(
                   QJsonObject{{"items", QJsonArray{QJsonObject{{"id", 1},
                                                                {"kind", "resource_pack"},
                                                                {"redeemed_at", "2026-01-01T00:00:00Z"}},
                                                    5,
                                                    QJsonObject{{"id", 2},
                                                                {"kind", "resource_pack"},
                                                                {"redeemed_at", QJsonValue::Null}}}}})
            << QStringList{"Rohstoffe:resource_pack#2x1"};
        // With a string where the array belongs, the chain gives an empty list of sections.
        QTest::newRow("nothing listable") << QJsonValue(QJsonObject{{"items", "none"}}) << QStringList{};
    }
    // Each row runs through the full chain: unredeemed picks the items out of the reply,
    // group_items merges equal ones, and sections sorts the groups under their headings.
    void grouping() {
        QFETCH(QJsonValue, reply);
        QFETCH(QStringList, expected);
        QCOMPARE(titles(sections(group_items(unredeemed(reply)))), expected);
    }

    void row_texts() {
        // A missing name falls back to a generic word, and a count of 1 adds no "×1".
        QCOMPARE(row_title(QJsonObject{}, 1), QString("Gegenstand"));
        QCOMPARE(row_title(QJsonObject{{"name", "Bauschub"}}, 3), QString("Bauschub  ×3"));
        // Percentages are cut, not rounded: 49.9 reads 49. A no-break space (U+00A0) joins number
        // and percent sign, so an ordinary space in the expected text would not match.
        QCOMPARE(detail_lines("build_boost", {{"percent", 49.9}}, name_of),
                 QStringList{QString("Verkürzt einen Bauauftrag deiner Wahl um 49") + QChar(0xa0) +
                             "% seiner Dauer"});
        // Ship counts are cut as well, 1.7 to 1. QJsonObject keeps its keys sorted, which puts
        // "metal_mine" before "zeta" however the literal is written.
        QCOMPARE(
            detail_lines("fleet_gift", {{"ships", QJsonObject{{"metal_mine", 2}, {"zeta", 1.7}}}}, name_of),
            (QStringList{"+2 Metallmine", "+1 zeta"}));
        QCOMPARE(detail_lines("premium_time", {{"feature", "Radar"}, {"hours", 72}}, name_of),
                 QStringList{"Erweiterung „Radar“ für 72 h"});
        // Amounts beyond an int are shown whole; ones beyond any whole number read 0.
        QCOMPARE(detail_lines("peace_shield", {{"hours", 3e9}}, name_of),
                 QStringList{"Schutzschild: 3000000000 h nicht angreifbar"});
        QCOMPARE(detail_lines("peace_shield", {{"hours", 1e300}}, name_of),
                 QStringList{"Schutzschild: 0 h nicht angreifbar"});
        // An unknown kind is treated like a resource pack here, while the refill is not.
        QVERIFY(uses_resource_row("resource_pack"));
        QVERIFY(uses_resource_row("mystery"));
        QVERIFY(!uses_resource_row("storage_refill"));
    }

    // Storage counts as full only when each of the three stocks is at or above its cap. A stock
    // over its cap, 1200 of 1000, still counts as full.
    void storage_refill_at_full_and_one_below() {
        const QJsonObject caps{{"metal", 1000}, {"crystal", 800}, {"deuterium", 500}};
        QVERIFY(storage_full(1000, 800, 500, caps));
        QVERIFY(storage_full(1200, 800, 500, caps));
        // One unit short in a single stock is enough to make room: 799 of 800 crystal, then 499 of
        // 500 deuterium.
        QVERIFY(!storage_full(1000, 799, 500, caps));
        QVERIFY(!storage_full(1000, 800, 499, caps));
        // A missing cap counts as 0.
        QVERIFY(storage_full(0, 0, 0, {}));
    }

    // The first three columns build the reply, the last three describe the decision. The step
    // travels as an int, and the test casts the decision's step the same way before comparing.
    void boost_decision_data() {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonValue>("data");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("queue_id");
        QTest::addColumn<QString>("toast");
        const QJsonObject one{{"targets", QJsonArray{QJsonObject{{"queue_id", 41}}}}};
        const QJsonObject two{
            {"targets", QJsonArray{QJsonObject{{"queue_id", 41}}, QJsonObject{{"queue_id", 42}}}}};
        // Going on with queue id 0 means that no job was named. The body here is plain text, so it
        // has no "error" field that could turn the 404 into a stop.
        QTest::newRow("404 without error goes on")
            << false << 404 << QJsonValue("Not Found") << int(BoostDecision::go) << 0 << "";
        QTest::newRow("405 without body goes on")
            << false << 405 << QJsonValue() << int(BoostDecision::go) << 0 << "";
        // The same status as in the first row, but the "error" field in the body makes it a real
        // refusal: the decision stops and shows the message.
        QTest::newRow("404 with error stops") << false << 404 << QJsonValue(QJsonObject{{"error", "weg"}})
                                              << int(BoostDecision::stop) << 0 << "fehler";
        QTest::newRow("other failure stops")
            << false << 502 << QJsonValue() << int(BoostDecision::stop) << 0 << "fehler";
        // A successful reply without targets also stops, so the item is not spent on nothing. The
        // toast speaks of research because the test asks for "research_boost" in each row.
        QTest::newRow("none") << true << 200 << QJsonValue(QJsonObject{{"targets", QJsonArray{}}})
                              << int(BoostDecision::stop) << 0
                              << "Kein Forschungsauftrag in Arbeit. Der Schub bleibt im Inventar.";
        // With a single target there is nothing to choose, so its id 41 is taken over directly;
        // two targets lead to the picker and leave the id at 0.
        QTest::newRow("one") << true << 200 << QJsonValue(one) << int(BoostDecision::go) << 41 << "";
        QTest::newRow("several") << true << 200 << QJsonValue(two) << int(BoostDecision::pick) << 0 << "";
    }
    void boost_decision() {
        QFETCH(bool, ok);
        QFETCH(int, status);
        QFETCH(QJsonValue, data);
        QFETCH(int, step);
        QFETCH(int, queue_id);
        QFETCH(QString, toast);
        // Failed replies carry "fehler" as their message. A row that expects this toast thus
        // checks that the reply's own text is passed on.
        const RequestResult r{ok, status, data, ok ? QString() : QString("fehler")};
        const BoostDecision d = decide_boost(r, "research_boost");
        QCOMPARE(int(d.step), step);
        QCOMPARE(d.queue_id, queue_id);
        QCOMPARE(d.toast, toast);
        // The picker needs the jobs themselves, so both targets must come along with the decision.
        if (step == BoostDecision::pick) QCOMPARE(d.targets.size(), 2);
        // The tone tells the two kinds of stop apart: a warning when the server answered but had
        // no job to boost, danger when the request failed.
        if (!toast.isEmpty()) QCOMPARE(d.tone, ok ? UiColors::WARN : UiColors::DANGER);
    }
    // Only a positive id together with a true first argument goes through. Zero and negative ids
    // stop, and so does the valid id 9 when the flag is false.
    void picker_closed() {
        QCOMPARE(int(after_pick(true, 0).step), int(BoostDecision::stop));
        QCOMPARE(int(after_pick(true, -3).step), int(BoostDecision::stop));
        QCOMPARE(int(after_pick(false, 9).step), int(BoostDecision::stop));
        QCOMPARE(after_pick(true, 9).queue_id, 9);
    }

    void picker_cards() {
        // The fractions are there on purpose: the checks below depend on seconds being cut to
        // whole numbers before they are compared or shown.
        const QJsonObject first{{"saves_seconds", 120.9},   {"remaining_seconds", 120.5}, {"running", true},
                                {"item_key", "metal_mine"}, {"target_level", 3},          {"planet_id", 5},
                                {"planet_name", "Ost"}};
        const QJsonObject other{
            {"saves_seconds", 120.2}, {"remaining_seconds", 600}, {"running", false}, {"planet_id", 7}};
        // A card is lit when it saves as many whole seconds as the first one. The first card
        // always matches itself; 119.9 is cut to 119 and falls short of 120.
        QVERIFY(card_lit(first, first));
        QVERIFY(card_lit(other, first)); // both truncate to 120
        QVERIFY(!card_lit(QJsonObject{{"saves_seconds", 119.9}}, first));
        QCOMPARE(card_title(first, name_of), QString("Metallmine → Stufe 3"));
        // The planet's name leads the state only for a build boost on a job of another planet,
        // here 5 against the current 7. The research boost leaves it out for the very same job.
        QVERIFY(card_state(first, "build_boost", 7).startsWith("Ost · läuft, noch "));
        QVERIFY(card_state(first, "research_boost", 7).startsWith("läuft, noch "));
        QVERIFY(card_state(other, "build_boost", 7).startsWith("wartet, dauert "));
        // Saving 120.9 of 120.5 remaining seconds leaves nothing, so the card says the job is
        // done. The other one keeps about 480 of its 600 seconds.
        QCOMPARE(card_rest(first), QString("dann fertig"));
        QVERIFY(card_rest(other).startsWith("bleiben "));
        // The saving starts with the true minus sign U+2212, not with the hyphen from the
        // keyboard.
        QVERIFY(card_saves(first).startsWith(QChar(0x2212)));
        QCOMPARE(picker_subtitle({{"percent", 25.8}}),
                 QString("Welcher Auftrag soll 25 % seiner Dauer überspringen?"));
    }

    // The test treats planet 5, "Heim", as the current one. The planet_id in a result decides
    // whether a boost counts as here or elsewhere.
    void popup_and_target_lines_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QJsonObject>("result");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("target");
        // A gain of zero gets no line of its own: crystal is left out between metal and deuterium.
        QTest::newRow("resources")
            << "resource_pack"
            << QJsonObject{{"gained", QJsonObject{{"metal", 2000}, {"crystal", 0}, {"deuterium", 40}}}}
            << QStringList{"+2000 Metall", "+40 Deuterium"} << "gutgeschrieben auf Heim";
        // When all gains are zero, one sentence stands in place of the amounts, so the popup is
        // not left without text.
        QTest::newRow("full stores") << "storage_refill" << QJsonObject{{"gained", QJsonObject{{"metal", 0}}}}
                                     << QStringList{"Lager waren bereits voll"} << "gutgeschrieben auf Heim";
        // The second line takes its 50 from the amount inside "item". The next row has no "item"
        // and so shows the time line only, where 90 seconds read "1m 30s".
        QTest::newRow("boost here") << "build_boost"
                                    << QJsonObject{{"boost_seconds", 90},
                                                   {"boosted_key", "metal_mine"},
                                                   {"planet_id", 5},
                                                   {"item",
                                                    QJsonObject{{"amount", QJsonObject{{"percent", 50}}}}}}
                                    << QStringList{"Metallmine: 1m 30s früher fertig",
                                                   "Fortschritt +50 Prozentpunkte"}
                                    << "wirkt auf den gewählten Auftrag";
        QTest::newRow("boost elsewhere")
            << "build_boost"
            << QJsonObject{{"boost_seconds", 90}, {"boosted_key", "metal_mine"}, {"planet_id", 8}}
            << QStringList{"Metallmine: 1m 30s früher fertig"} << "wirkt auf Kolonie Ost";
        // Planet 9 is in the planet list but has no name, so the line falls back to a general
        // wording.
        QTest::newRow("boost on an unnamed colony")
            << "build_boost" << QJsonObject{{"boost_seconds", 90}, {"boosted_key", "x"}, {"planet_id", 9}}
            << QStringList{"x: 1m 30s früher fertig"} << "wirkt auf eine andere Kolonie";
        // Planet 8 has a name and is named for a build boost, but a research boost does not point
        // to a colony.
        QTest::newRow("research boost elsewhere stays generic")
            << "research_boost" << QJsonObject{{"boost_seconds", 90}, {"boosted_key", "x"}, {"planet_id", 8}}
            << QStringList{"x: 1m 30s früher fertig"} << "wirkt auf den gewählten Auftrag";
        QTest::newRow("ships") << "fleet_gift" << QJsonObject{{"ships", QJsonObject{{"metal_mine", 2}}}}
                               << QStringList{"+2 Metallmine"} << "in Dienst gestellt auf Heim";
        QTest::newRow("shield") << "peace_shield"
                                << QJsonObject{{"item", QJsonObject{{"amount", QJsonObject{{"hours", 24}}}}}}
                                << QStringList{"Schutzschild aktiv: 24 h nicht angreifbar"}
                                << "gilt für dein gesamtes Konto";
        QTest::newRow("extension") << "feature_unlock"
                                   << QJsonObject{{"item", QJsonObject{{"amount",
                                                                        QJsonObject{{"feature", "Radar"}}}}}}
                                   << QStringList{"Erweiterung freigeschaltet: Radar"} << "ab sofort aktiv";
    }
    void popup_and_target_lines() {
        QFETCH(QString, kind);
        QFETCH(QJsonObject, result);
        QFETCH(QStringList, lines);
        QFETCH(QString, target);
        QStringList shown;
        // Only the texts are compared, in order; whatever else a PopupLine carries is not checked
        // here.
        for (const PopupLine& l : popup_lines(kind, result, name_of))
            shown.append(l.text);
        QCOMPARE(shown, lines);
        const QJsonArray planets{QJsonObject{{"id", 5}, {"name", "Heim"}},
                                 QJsonObject{{"id", 8}, {"name", "Kolonie Ost"}}, QJsonObject{{"id", 9}}};
        QCOMPARE(target_line(kind, result, QJsonObject{{"id", 5}, {"name", "Heim"}}, planets), target);
        // The name comes from the current planet passed in, not from the list: id 5 is "Heim" in
        // the list, yet without a name in the third argument the general wording appears.
        QCOMPARE(target_line("resource_pack", {}, QJsonObject{{"id", 5}}, planets),
                 QString("gutgeschrieben auf deinem Planeten"));
    }

    // The sheet is a grid of 7 by 7 frames, read row by row. Frame 8 of a 700 pixel sheet lies in
    // column 8 % 7 = 1 and row 8 / 7 = 1, so at (100, 100); frame 48 is the last, at (600, 600).
    void flip_frames() {
        QCOMPARE(flip_frame(0, 700), QRect(0, 0, 100, 100));
        QCOMPARE(flip_frame(8, 700), QRect(100, 100, 100, 100));
        QCOMPARE(flip_frame(48, 700), QRect(600, 600, 100, 100));
        QCOMPARE(flip_backdrop("peace_shield"), QColor(0, 1, 19));
        // A kind without an entry of its own still gets a backdrop colour.
        QCOMPARE(flip_backdrop("mystery"), QColor(10, 20, 40));
    }
};

// The test class is declared in a .cpp file, so the moc output has to be included after it for its
// slots to be known to QTest.
ORBANEL_TEST_MAIN(TestInventoryRules)
#include "test_inventory_rules.moc"
