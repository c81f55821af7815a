// The rankings sheet's rules without a window: the split into ranked and unranked rows, the
// standing tiles of every listed case, the alliance tiles and the podium's places.
#include "rankings_rules.h"
#include "test_support.h"
#include "ui_colors.h"

#include <QJsonArray>

using namespace rankings_rules;

namespace {
// `count` rows with falling points; row `own` (1-based, 0 none) is the player's; rows past
// `ranked` have 0 points.
QJsonArray rows(int count, int own = 0, int ranked = -1) {
    // With rows(5, 4, 2) the points run 990, 980, 0, 0, 0 and row 4 is the player's. An `own` of 0
    // never matches because counting starts at 1, and a negative `ranked` leaves every row its
    // points.
    QJsonArray list;
    for (int i = 1; i <= count; ++i)
        list.append(QJsonObject{{"rank", i},
                                {"username", QString("p%1").arg(i)},
                                {"points", ranked >= 0 && i > ranked ? 0 : 1000 - 10 * i},
                                {"is_self", i == own}});
    return list;
}
// Joins each tile into one string, caption=value/note, with a trailing star when the tile jumps.
// One list comparison then covers the texts, the jump flag, the order and the number of tiles.
QStringList texts(const QList<Tile>& tiles) {
    QStringList out;
    for (const Tile& t : tiles)
        out.append(QString("%1=%2/%3%4").arg(t.caption, t.value, t.note, t.jumps ? "*" : ""));
    return out;
}
} // namespace

class TestRankingsRules : public QObject {
    Q_OBJECT
private slots:
    void split() {
        // The player's row 4 lies past the two ranked rows, so it must land among the unranked
        // ones with a ranked index of -1. The string put in below makes six array elements, yet
        // only the five objects count as entries.
        QJsonArray list = rows(5, 4, 2);
        list.insert(1, "not a row");
        const Split s = split_rows(list);
        QCOMPARE(s.entries, 5);
        QCOMPARE(s.ranked.size(), 2);
        QCOMPARE(s.unranked.size(), 3);
        QVERIFY(s.has_own);
        QCOMPARE(s.own["rank"].toInt(), 4);
        QCOMPARE(s.own_ranked_index, -1);
        QVERIFY(complete(s));
        // The last own row wins.
        QJsonArray twice = rows(3, 1);
        // This row has points, so it joins the three ranked ones as the fourth. That gives the
        // zero-based index 3.
        twice.append(QJsonObject{{"rank", 9}, {"points", 5}, {"is_self", true}});
        QCOMPARE(split_rows(twice).own["rank"].toInt(), 9);
        QCOMPARE(split_rows(twice).own_ranked_index, 3);
        // Fifty rows count as a cut-off list that may go on, while the five above count as the
        // whole ranking.
        QVERIFY(!complete(split_rows(rows(50))));
    }

    void tiles_data() {
        QTest::addColumn<QJsonArray>("list");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonObject>("standing");
        QTest::addColumn<QJsonObject>("rank");
        QTest::addColumn<QStringList>("expected");
        const QJsonObject none;
        // The total of 80 comes from the standing, not from the 20 rows. Place 1 has 990 points
        // and place 2 has 980, so 10 are missing.
        QTest::newRow("own on the podium")
            << rows(20, 2) << "buildings" << QJsonObject{{"total", 80}} << none
            << QStringList{"Dein Platz=2/von 80", "Dein Wert=980/", "Bis Platz 1=10/fehlen dir"};
        // Without a standing the total falls back to the 20 listed entries. Place 12 has 1000 -
        // 120 = 880 points, place 11 has 890. The star shows that this place tile jumps, unlike
        // the one for place 2.
        QTest::newRow("own on place 12")
            << rows(20, 12) << "buildings" << none << none
            << QStringList{"Dein Platz=12/von 20 ›*", "Dein Wert=880/", "Bis Platz 11=10/fehlen dir"};
        // A full list of 50 does not tell the real total, so the note names the top 50 instead.
        // The lead is 990 - 980.
        QTest::newRow("own first with a second")
            << rows(50, 1) << "fleet" << none << none
            << QStringList{"Dein Platz=1/in den Top 50", "Dein Wert=990/", "Vorsprung=10/auf Platz 2"};
        // Rows 2 and 3 have no points, so there is nobody to lead against and a dash replaces the
        // number. They still count in the total of 3.
        QTest::newRow("own as the only ranked")
            << rows(3, 1, 1) << "fleet" << none << none
            << QStringList{"Dein Platz=1/von 3", "Dein Wert=990/", "Vorsprung=—/noch allein"};
        // The entry mark is taken from the last ranked row, place 20 with 800 points, and not from
        // row 30, which has none.
        QTest::newRow("30 entries, no own row, no standing")
            << rows(30, 0, 20) << "research" << none << none
            << QStringList{"Dein Platz=—/noch ohne Wertung", "Platz 20 ab=800/so viel braucht der Einstieg"};
        // With 50 rows and no own row the player may still be placed further down, hence 50+
        // instead of the dash that the shorter list gives.
        QTest::newRow("50 entries, no own row, no standing")
            << rows(50) << "research" << none << none
            << QStringList{"Dein Platz=50+/außerhalb der Top 50",
                           "Platz 50 ab=500/so viel braucht der Einstieg"};
        // With no own row in the list the standing supplies everything: 320 - 300 = 20 points to
        // place 119.
        QTest::newRow("standing at place 120")
            << rows(50) << "research"
            << QJsonObject{{"place", 120}, {"points", 300}, {"total", 400}, {"next_points", 320}} << none
            << QStringList{"Dein Platz=120/von 400", "Dein Wert=300/", "Bis Platz 119=20/fehlen dir"};
        // The rank record adds the player's points but no place. The gap is measured to the last
        // listed row: 500 - 420 = 80.
        QTest::newRow("points from the rank record")
            << rows(50) << "points" << none << QJsonObject{{"points", 420}}
            << QStringList{"Dein Platz=50+/außerhalb der Top 50", "Dein Wert=420/",
                           "Bis Platz 50=80/fehlen dir"};
        QTest::newRow("rank record only counts for points")
            << rows(50) << "nests" << none << QJsonObject{{"points", 420}}
            << QStringList{"Dein Platz=50+/außerhalb der Top 50",
                           "Platz 50 ab=500/so viel braucht der Einstieg"};
        // Row 9 has no points and therefore no place. Its gap runs to the last ranked row, place 5
        // with 950 points.
        QTest::newRow("own zero-point row while others are ranked")
            << rows(10, 9, 5) << "buildings" << none << none
            << QStringList{"Dein Platz=—/noch ohne Wertung", "Dein Wert=0/", "Bis Platz 5=950/fehlen dir"};
        // 3000000000 is above 2147483647, the largest 32-bit int, so the place must stay in a
        // wider type. The row above carries no rank, so its place is derived as the own one minus
        // 1.
        QTest::newRow("own place beyond an int, the one above without a rank")
            << QJsonArray{QJsonObject{{"points", 100}},
                          QJsonObject{{"rank", 3e9}, {"points", 50}, {"is_self", true}}}
            << "buildings" << none << none
            << QStringList{"Dein Platz=3000000000/von 2", "Dein Wert=50/", "Bis Platz 2999999999=50/fehlen dir"};
        QTest::newRow("only zero-point rows")
            << rows(4, 2, 0) << "buildings" << none << none << QStringList{};
    }
    void tiles() {
        QFETCH(QJsonArray, list);
        QFETCH(QString, key);
        QFETCH(QJsonObject, standing);
        QFETCH(QJsonObject, rank);
        QFETCH(QStringList, expected);
        QCOMPARE(texts(player_tiles(split_rows(list), key, standing, rank)), expected);
    }

    void alliance_tiles_with_and_without_own() {
        QList<QJsonObject> list{
            {{"rank", 1}, {"tag", "SW"}, {"points", 9000}, {"members", 3}, {"per_member", 3000}},
            {{"rank", 2}, {"tag", "KK"}, {"points", 4000}, {"members", 1}, {"per_member", 4000}}};
        QCOMPARE(texts(alliance_tiles(list)), (QStringList{"Deine Allianz=—/nicht in der Liste",
                                                           "Allianzen=2/in der Liste", "Spitze=9000/[SW]"}));
        // Marking the second alliance swaps the general tiles for its own. 4000 points over one
        // member also checks the singular, which member_text(3) below contrasts with the plural.
        list[1]["is_mine"] = true;
        QCOMPARE(texts(alliance_tiles(list)), (QStringList{"Deine Allianz=Platz 2/von 2", "Wertung=4000/",
                                                           "Je Mitglied=4000/1 Mitglied"}));
        QCOMPARE(member_text(3), QString("3 Mitglieder"));
    }

    void podium_places() {
        // The list runs from left to right and holds indices into the ranking, with -1 for an
        // empty place. Index 0 stays in the middle however many rows there are.
        QCOMPARE(podium_slots(1), (QList<int>{-1, 0, -1}));
        QCOMPARE(podium_slots(2), (QList<int>{1, 0, -1}));
        QCOMPARE(podium_slots(3), (QList<int>{1, 0, 2}));
    }

    void categories_table() {
        QCOMPARE(categories().size(), 9);
        QCOMPARE(category("nests").goal_target, QString("galaxy"));
        QVERIFY(category("buildings").goal_label.isEmpty());
        // An unknown key falls back to the points category, so a caller gets a usable entry for
        // it.
        QCOMPARE(category("unknown").key, QString("points"));
    }
};

ORBANEL_TEST_MAIN(TestRankingsRules)
#include "test_rankings_rules.moc"
