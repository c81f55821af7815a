// The rules of the bounties, profile and achievements sheets as tables: bounty entries and name
// lines, slider tops, the profile's texts (role, alliance line, rank chip, joined text), and the
// achievements view (default group, group names, "new" within a day, both orderings, head maths).
#include "achievements_sheet_rules.h"
#include "bounty_rules.h"
#include "profile_rules.h"
#include "ui_colors.h"

#include <QDateTime>
#include <QTest>

namespace br = bounty_rules;
namespace pr = profile_rules;
namespace ar = achievements_sheet_rules;

namespace {
// Seconds since the epoch, passed to the rules as the current time, so that ages and "new" marks
// do not depend on the day the test runs.
const double NOW = 1767225600; // 2026-01-01T00:00:00Z
// Builds a UTC timestamp lying the given number of seconds before NOW: 3600 gives
// 2025-12-31T23:00:00Z. Fractions of a second are cut off.
QString iso_before(double seconds) {
    return QDateTime::fromSecsSinceEpoch(qint64(NOW - seconds), Qt::UTC).toString(Qt::ISODate);
}
// Builds one achievement record as the server's JSON would carry it. The defaults describe 10
// points and no progress towards a threshold of 1, in the group "build", so a case names only what
// it is about.
QJsonObject ach(const QString& title, bool earned, const QString& at = {}, int points = 10,
                double progress = 0, double threshold = 1, int sort = 0, const QString& group = "build") {
    return {{"title", title},       {"earned", earned},       {"earned_at", at},    {"points", points},
            {"progress", progress}, {"threshold", threshold}, {"sort_order", sort}, {"group", group}};
}
// Reduces records to their titles, so that an ordering can be compared as one list and a failure
// shows names.
QStringList titles(const QList<QJsonObject>& list) {
    QStringList out;
    for (const QJsonObject& a : list)
        out.append(a["title"].toString());
    return out;
}
} // namespace

// Each slot feeds hand-made JSON or plain values to the rule functions and compares the results.
// The slots share nothing but the helpers above, so they can run alone and in any order.
class TestCommunityRules : public QObject {
    Q_OBJECT
private slots:
    void bounty_entries_and_name_lines() {
        const QJsonObject reply{
            {"bounties",
             QJsonArray{"kein Eintrag",
                        QJsonObject{{"target", "Kaelen"}, {"on_me", true}, {"placed_by_me", true}},
                        QJsonObject{{"target", "Mira"}, {"placed_by_me", true}, {"count", 3}},
                        QJsonObject{{"reward", "viel"}}}}};
        // The array has four elements but yields three entries: the bare string is dropped, while
        // objects with missing or ill-typed fields stay and fall back to defaults.
        const QList<br::Entry> list = br::entries(reply);
        QCOMPARE(list.size(), 3);
        QVERIFY(br::any_on_me(list));
        // mid(1) cuts off the only entry aimed at the player, so the remaining two must answer no.
        QVERIFY(!br::any_on_me(list.mid(1)));
        // This entry is both on the player and placed by the player. Being the target wins, in the
        // text and in the colour.
        QCOMPARE(br::name_line(list[0]).text, QString("Kaelen  (das bist du!)"));
        QCOMPARE(br::name_line(list[0]).colour, UiColors::DANGER);
        QCOMPARE(br::name_line(list[1]).text, QString::fromUtf8("Mira  · von dir mitausgesetzt"));
        QCOMPARE(br::name_line(list[1]).colour, UiColors::TEXT);
        // An entry without a target still gets a line, with a question mark for the name.
        QCOMPARE(br::name_line(list[2]).text, QString("?"));
        // The reward was the text "viel", which is not a usable reward and reads as an empty one.
        QVERIFY(list[2].reward.isEmpty());
        QCOMPARE(br::count_line(list[1], "vor 2h 05m 10s"),
                 QString::fromUtf8("3 Aussetzer · seit vor 2h 05m 10s"));
        // A reply that is no object, or whose "bounties" is no array, gives an empty list instead
        // of an error.
        QVERIFY(br::entries(QJsonArray{}).isEmpty());
        QVERIFY(br::entries(QJsonObject{{"bounties", "nein"}}).isEmpty());
        // The top is the stock cut to a whole number, but at least 100 and at most the largest
        // int. So 57 and -20 both give 100, 1234.7 gives 1234, and 3e9 stops at 2147483647, since
        // it would not fit an int.
        const QList<QPair<double, int>> tops = {
            {57, 100}, {0, 100}, {-20, 100}, {100.9, 100}, {1234.7, 1234}, {3e9, 2147483647}};
        for (const auto& [stock, top] : tops)
            QCOMPARE(br::slider_maximum(stock), top);
    }

    void profile_texts() {
        // Known role keys are translated; any other text, the empty one included, passes through
        // unchanged.
        const QList<QPair<QString, QString>> roles = {{"leader", QString::fromUtf8("Anführer")},
                                                      {"member", "Mitglied"},
                                                      {"Schatzmeister", "Schatzmeister"},
                                                      {"", ""}};
        for (const auto& [role, shown] : roles)
            QCOMPARE(pr::role_text(role), shown);

        pr::Profile p = pr::read(QJsonArray{}); // not an object: all defaults
        QCOMPARE(p.username, QString("Unbekannt"));
        QVERIFY(!p.has_achievement_points);
        QCOMPARE(pr::alliance_line(p), QString("Ohne Allianz"));
        QCOMPARE(pr::rank_chip(p), QString("Rang 0"));
        // For a non-player the line is empty, where a player without an alliance gets "Ohne
        // Allianz".
        p.is_npc = true;
        QCOMPARE(pr::alliance_line(p), QString());
        QCOMPARE(pr::subtitle(p), QString("Kein Spieler: eine Auskunft, keine Visitenkarte."));
        p.me = true; // the own profile wins over the party
        QCOMPARE(pr::subtitle(p), QString("Deine Visitenkarte: So sehen dich andere Kommandanten."));
        QCOMPARE(pr::sheet_title(p), QString("Mein Profil"));

        pr::Profile q = pr::read(QJsonObject{{"alliance", "Sternenwacht"},
                                             {"alliance_tag", "SW"},
                                             {"alliance_role", "leader"},
                                             {"title", "Kommodore"},
                                             {"rank", 7},
                                             {"achievement_points", 0}});
        QCOMPARE(pr::alliance_line(q), QString::fromUtf8("[SW] Sternenwacht · Anführer"));
        // Without a role the separating dot has to go as well, not just the word.
        q.alliance_role = "";
        QCOMPARE(pr::alliance_line(q), QString("[SW] Sternenwacht"));
        q.alliance_role = "Kundschafter";
        QCOMPARE(pr::alliance_line(q), QString::fromUtf8("[SW] Sternenwacht · Kundschafter"));
        // The title is put before the rank. The profile read from no data above has none, and its
        // chip is the bare "Rang 0".
        QCOMPARE(pr::rank_chip(q), QString::fromUtf8("Kommodore · Rang 7"));
        // The flag tells whether the key was sent, not whether the value is above zero: 0 points
        // count as present here, while the defaults above leave it false.
        QVERIFY(q.has_achievement_points);

        // The date is the calendar day of the UTC timestamp, but the age counts full 24-hour
        // spans. One hour before midnight is thus dated the day before and still "heute", and 30
        // hours make 1 day. An empty or incomplete timestamp gives a dash.
        const QList<QPair<QString, QString>> since = {
            {iso_before(3600), QString::fromUtf8("31.12.2025 · heute")},
            {iso_before(30 * 3600), QString::fromUtf8("30.12.2025 · 1 Tag")},
            {iso_before(10 * 86400), QString::fromUtf8("22.12.2025 · 10 Tage")},
            {"", QString::fromUtf8("–")},
            {"2025-12", QString::fromUtf8("–")}};
        for (const auto& [iso, text] : since)
            QCOMPARE(pr::since(iso, NOW), text);
        // Avatar ids run from 1 to 24; these are the values just outside, and a negative one.
        for (const int id : {0, 25, -1})
            QVERIFY(!pr::is_avatar(id));
        QVERIFY(pr::is_avatar(1) && pr::is_avatar(24));
    }

    void achievements_default_group_names_and_new_marks() {
        ar::View v = ar::read(QJsonObject{
            {"achievements",
             QJsonArray{ach("A", true, iso_before(23 * 3600)), ach("B", true, iso_before(25 * 3600)),
                        ach("C", true, iso_before(90 * 86400)), "x", ach("D", false)}},
            {"new", QJsonArray{"C"}},
            {"points", 77}});
        // The stray "x" is no object and is left out, so four of the five elements remain.
        QCOMPARE(v.records.size(), 4);
        // The reply names no groups, so a single one is made up to hold everything. Its total and
        // earned counts come from the records, but its 77 points are the reply's own figure: the
        // three earned records add up to only 30.
        QCOMPARE(v.groups.size(), 1);
        QCOMPARE(v.groups[0]["name"].toString(), QString("Alle Erfolge"));
        QCOMPARE(v.groups[0]["total"].toInt(), 4);
        QCOMPARE(v.groups[0]["earned"].toInt(), 3);
        QCOMPARE(v.groups[0]["points"].toInt(), 77);
        // The made-up group takes in all records, although each of them carries the group "build".
        QCOMPARE(ar::members(v.groups[0], v.records).size(), 4);
        // Writes the "new" mark and the group name into the records themselves, so it has to run
        // before either is read. A record is new if earned within the last day or if its title is
        // listed under "new"; the latter is all that marks C, earned 90 days ago.
        ar::annotate(v, NOW);
        QList<bool> fresh;
        for (const QJsonObject& a : v.records)
            fresh.append(a["ach_new"].toBool());
        QCOMPARE(fresh, (QList<bool>{true, false, true, false}));       // 23 h, 25 h, in `new`, open
        QCOMPARE(v.records[0]["ach_group_name"].toString(), QString()); // the own group has no key

        ar::View g = ar::read(QJsonObject{
            {"achievements", QJsonArray{ach("A", false)}},
            {"groups", QJsonArray{QJsonObject{{"key", "build"}, {"name", "Aufbau"}, {"total", 1}},
                                  QJsonObject{{"key", "trade"}, {"name", "Handel"}, {"total", 0}}}}});
        ar::annotate(g, NOW);
        // The record carries only the key "build"; the name to show is looked up in the reply's
        // groups.
        QCOMPARE(g.records[0]["ach_group_name"].toString(), QString("Aufbau"));
        QCOMPARE(ar::members(g.groups[1], g.records).size(), 0); // unmatched: not shown
        QVERIFY(ar::complete(g.groups[1]));                      // a total of 0 is complete
        QVERIFY(!ar::complete(g.groups[0]));
        // Without a total only the reached points are shown. With one, both figures appear, and
        // thousands are separated by a dot.
        QCOMPARE(ar::group_points(QJsonObject{{"points", 40}}), QString("40 P."));
        QCOMPARE(ar::group_points(QJsonObject{{"points", 40}, {"points_total", 1200}}),
                 QString("40 von 1.200 P."));
        QCOMPARE(ar::group_look("research").glyph, QString("research"));
        // An empty key gets the medal as a stand-by glyph, and an unknown one the accent tone, so
        // a group the client does not know still has a look.
        QCOMPARE(ar::group_look("").glyph, QString("medal"));
        QCOMPARE(ar::group_look("unbekannt").tone, UiColors::ACCENT);
    }

    void achievements_orderings() {
        // Earned three hours apart: the later one first, whatever the points; equal times by points.
        ar::View v =
            ar::read(QJsonObject{{"achievements", QJsonArray{ach("early-big", true, iso_before(4 * 3600), 90),
                                                             ach("late-small", true, iso_before(3600), 10),
                                                             ach("same-small", true, iso_before(7200), 10),
                                                             ach("same-big", true, iso_before(7200), 40),
                                                             ach("unparsed", true, "nie", 500)}}});
        ar::annotate(v, NOW);
        // The two records of two hours ago tie on time, so 40 points go before 10. The unreadable
        // date sorts as the oldest, which puts "unparsed" last in spite of its 500 points.
        QCOMPARE(titles(ar::recent(v.records, 5)),
                 (QStringList{"late-small", "same-big", "same-small", "early-big", "unparsed"}));
        // Without a second argument the list stops at three.
        QCOMPARE(ar::recent(v.records).size(), 3);
        // Open records are ranked by progress over threshold: 0.9, then 0.5 twice, then 0. The tie
        // goes to the lower sort_order, so "half-first" with 1 precedes "half" with 2. "none" has
        // the lowest sort_order and still comes last, and the earned "done" is left out.
        const QList<QJsonObject> open = {
            ach("half", false, {}, 10, 5, 10, 2), ach("half-first", false, {}, 10, 1, 2, 1),
            ach("none", false, {}, 10, 0, 0, 0), ach("most", false, {}, 10, 9, 10, 5), ach("done", true)};
        QCOMPARE(titles(ar::next_open(open, 5)), (QStringList{"most", "half-first", "half", "none"}));
    }

    void achievements_head_maths() {
        // One reply and the head expected from it: whether the right side, the all-earned state
        // and the bar apply, then the texts, then the filled share of the bar from 0 to 1.
        struct Case {
            QJsonObject view;
            bool right, all, bar;
            QString caption, value, left, scale;
            double fill;
        };
        // First case: 350 points at 100 each lie halfway between 300 and 400, so 50 are missing
        // and the fill is 0.5. Second: all 10 points are earned, so the bar goes. Third: the
        // server's own next mark of 250 replaces the computed 200; the scale starts at 250 - 100 =
        // 150, and as 120 lies below that, the fill stays at 0 instead of going negative. Without
        // a maximum the "von 10" is dropped too. Fourth: without a rate there is no right side.
        const QList<Case> cases = {
            {{{"points", 350},
              {"points_per_skill_point", 100},
              {"skill_points", 3},
              {"skill_points_max", 10}},
             true,
             false,
             true,
             QString::fromUtf8("Nächster Punkt"),
             "noch 50 P.",
             "300",
             QString::fromUtf8("400 · Kommandantenpunkt 4 von 10"),
             0.5},
            {{{"points", 1200},
              {"points_per_skill_point", 100},
              {"skill_points", 10},
              {"skill_points_max", 10}},
             true,
             true,
             false,
             "Kommandantenpunkte",
             "Alle 10 verdient",
             "",
             "",
             0},
            {{{"points", 120},
              {"points_per_skill_point", 100},
              {"skill_points", 1},
              {"next_skill_point_at", 250}},
             true,
             false,
             true,
             QString::fromUtf8("Nächster Punkt"),
             "noch 130 P.",
             "150",
             QString::fromUtf8("250 · Kommandantenpunkt 2"),
             0.0},
            {{{"points", 99}}, false, false, false, "", "", "", "", 0},
        };
        for (const Case& c : cases) {
            const ar::View v = ar::read(c.view);
            const ar::Head h = ar::head(v);
            QCOMPARE(h.right, c.right);
            QCOMPARE(h.all_earned, c.all);
            QCOMPARE(h.bar, c.bar);
            QCOMPARE(h.right_caption, c.caption);
            QCOMPARE(h.right_value, c.value);
            QCOMPARE(h.scale_left, c.left);
            QCOMPARE(h.scale_right, c.scale);
            QCOMPARE(h.fill, c.fill);
        }
        // The sentence grows with what the reply holds: no rate gives the general text, a rate the
        // exchange, and a maximum adds the limit.
        QCOMPARE(ar::subtitle(ar::read(QJsonObject{})), QString::fromUtf8("Jeder Erfolg zählt Punkte."));
        QCOMPARE(
            ar::subtitle(ar::read(QJsonObject{{"points_per_skill_point", 100}, {"skill_points_max", 10}})),
            QString::fromUtf8("Je 100 Erfolgspunkte ein Kommandantenpunkt, höchstens 10."));
        QCOMPARE(ar::subtitle(ar::read(QJsonObject{{"points_per_skill_point", 100}})),
                 QString("Je 100 Erfolgspunkte ein Kommandantenpunkt."));
        // The arguments are 3 progress and a threshold of 0. Raising the divisor to 1 avoids
        // dividing by zero, and the resulting 3 is not cut to 1.
        QCOMPARE(ar::completion(ach("x", false, {}, 0, 3, 0)), 3.0); // threshold at least 1
    }
};

// Runs with a core application only, so the rules tested here have to work without any widget or
// display.
QTEST_GUILESS_MAIN(TestCommunityRules)
#include "test_community_rules.moc"
