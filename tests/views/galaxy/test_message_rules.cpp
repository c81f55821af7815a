// The message centre's rules without a window: classification and categories, the grouping into
// the new block, days and item stacks, the status and segment texts, the time texts and day
// titles, the card digests, and the texts the message sheets build from their bodies.
#include "json_read.h"
#include "message_rules.h"
#include "test_support.h"
#include "ui.h"
#include "ui_colors.h"

#include <QDateTime>
#include <QTimeZone>

using namespace message_rules;

namespace {
// Wednesday 5 March 2025, 12:00 UTC; the tests run with a local offset of one hour.
const double NOW = QDateTime(QDate(2025, 3, 5), QTime(12, 0), QTimeZone::utc()).toSecsSinceEpoch();
// The offset is handed to the rules as an argument, so the expected texts do not depend on the
// time zone of the machine. NOW reads as 13:00 on the local clock.
const int TZ = 3600;
// Writes the time as UTC text, cutting fractions of a second through qint64.
QString iso(double t) {
    return QDateTime::fromSecsSinceEpoch(qint64(t), QTimeZone::utc()).toString(Qt::ISODate);
}
// The extra fields are copied last and so replace a default of the same name, which is how item()
// swaps the subject. A time of 0 or below leaves created_at out, and that makes the undated
// records the grouping rows need.
QJsonObject msg(int id, const QString& type, bool read, double at, const QJsonObject& extra = {}) {
    QJsonObject m{{"id", id}, {"type", type}, {"read", read}, {"subject", QString("m%1").arg(id)}};
    if (at > 0) m["created_at"] = iso(at);
    for (auto i = extra.begin(); i != extra.end(); ++i)
        m[i.key()] = i.value();
    return m;
}
// An item notice is a system message whose body names a kind. The part of the subject after the
// colon, "Paket", is what card_subject is expected to return.
QJsonObject item(int id, const QString& kind, bool read, double at) {
    return msg(id, "system", read, at,
               {{"subject", "Neuer Gegenstand im Inventar: Paket"}, {"body", QJsonObject{{"kind", kind}}}});
}
// Knows a single key and hands back any other unchanged, so "wall" in an expected text shows a key
// that has no name.
QString name_of(const QString& key) {
    return key == "light_fighter" ? "Leichter Jäger" : key;
}
// The rows as short text: "N3" block head, "D<title>" day head, "C<id>" card, "S<id>+<id>" stack.
QString shape(const QList<QJsonObject>& list, const QString& filter = "all") {
    QStringList out;
    // The members of a row are indices into the list that was passed in, not message ids, so the
    // ids are looked up before they are printed.
    for (const ListRow& r : list_rows(list, filter, NOW, TZ)) {
        QStringList ids;
        for (int i : r.members)
            ids << QString::number(list[i]["id"].toInt());
        switch (r.kind) {
        case ListRow::BLOCK_HEAD:
            // A block head is printed with its own count, which lets a test catch a count that
            // disagrees with the cards below it.
            out << QString("N%1").arg(r.count);
            break;
        case ListRow::DAY_HEAD:
            // The day key is turned into its title here, so a grouping row checks the key and the
            // title together.
            out << "D" + day_title(r.day_key, NOW, TZ);
            break;
        case ListRow::CARD:
            out << "C" + ids.join("");
            break;
        case ListRow::STACK:
            out << "S" + ids.join("+");
            break;
        }
    }
    // No rows at all give the empty string, which the "empty category" row uses to show that no
    // head is made without messages.
    return out.join(" ");
}
} // namespace

// Qt Test runs a slot once for every row that the slot of the same name with _data appended has
// added. The slots without such a partner run once.
class TestMessageRules : public QObject {
    Q_OBJECT
private slots:
    // Three things make a notice here: the quiet flag on a fleet message, the daily subject on a
    // system message, and an item notice. The counterexamples differ in one point each.
    void notices_categories_and_loot() {
        const QJsonObject quiet = msg(1, "fleet", false, NOW, {{"quiet", true}});
        const QJsonObject daily =
            msg(2, "system", false, NOW, {{"subject", "Tagesabschluss: Belohnungen gutgeschrieben"}});
        const QJsonObject item_notice = item(3, "build_boost", false, NOW);
        const QJsonObject plain_system = msg(4, "system", false, NOW, {{"subject", "Wartung"}});
        // The same subject as the daily notice, but of type trade: the subject alone does not make
        // a notice.
        const QJsonObject other_daily =
            msg(5, "trade", false, NOW, {{"subject", "Tagesabschluss: Belohnungen gutgeschrieben"}});
        QVERIFY(is_notice(quiet) && is_notice(daily) && is_notice(item_notice));
        QVERIFY(!is_notice(plain_system) && !is_notice(other_daily));
        QVERIFY(is_item_notice(item_notice) && !is_item_notice(daily));
        // The quiet message has read set to false and still does not count as unread, because
        // notices are kept out of that count.
        QVERIFY(!is_unread(quiet) && is_unread(plain_system));
        // Trade and colony have no category of their own and are filed under system, while spy
        // keeps its name.
        QCOMPARE(category(msg(6, "trade", false, 0)), QString("system"));
        QCOMPARE(category(msg(7, "colony", false, 0)), QString("system"));
        QCOMPARE(category(msg(8, "spy", false, 0)), QString("spy"));
        // The message is already read, yet its loot still counts. What ends it is reward_claimed,
        // as the next check shows.
        QVERIFY(has_loot(msg(9, "combat", true, 0, {{"reward_kind", "resource_pack"}})));
        QVERIFY(!has_loot(
            msg(9, "combat", true, 0, {{"reward_kind", "resource_pack"}, {"reward_claimed", true}})));
        // A record that is not a dictionary is skipped.
        QCOMPARE(records(QJsonArray{1, "x", QJsonObject{{"id", 4}}}).size(), 1);
    }

    // The columns hold what one list gives in three places: the status line, the label of the
    // combat segment, and whether there is anything to mark as read.
    void status_and_segment_texts_data() {
        QTest::addColumn<QList<QJsonObject>>("list");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("combat_segment");
        QTest::addColumn<bool>("read_all");
        // An empty mailbox has an empty status, not "Alles gelesen", which needs at least one
        // message.
        QTest::newRow("empty") << QList<QJsonObject>{} << ""
                               << "Kampf" << false;
        // One unread notice takes the singular wording. It leaves read_all false, since notices
        // are not unread messages.
        QTest::newRow("one notice") << QList<QJsonObject>{item(1, "a", false, NOW)} << "1 neuer Hinweis"
                                    << "Kampf" << false;
        QTest::newRow("notices") << QList<QJsonObject>{item(1, "a", false, NOW), item(2, "b", false, NOW)}
                                 << "2 neue Hinweise"
                                 << "Kampf" << false;
        // Real unread messages take precedence over notices in the status: of four records with
        // read set to false, the three combat ones are counted and the notice is not mentioned.
        QTest::newRow("unread") << QList<QJsonObject>{msg(1, "combat", false, NOW),
                                                      msg(2, "combat", false, NOW),
                                                      msg(3, "combat", false, NOW), item(4, "a", false, NOW)}
                                << "3 ungelesen"
                                << "Kampf 3" << true;
        QTest::newRow("all read") << QList<QJsonObject>{msg(1, "combat", true, NOW)} << "Alles gelesen"
                                  << "Kampf" << false;
    }
    void status_and_segment_texts() {
        QFETCH(QList<QJsonObject>, list);
        QFETCH(QString, status);
        QFETCH(QString, combat_segment);
        QFETCH(bool, read_all);
        QCOMPARE(status_text(list), status);
        // Entry 1 of CATEGORIES is the combat segment. Its label carries a number only when that
        // number is above 0, so "Kampf 3" but plain "Kampf".
        QCOMPARE(segment_text(CATEGORIES[1], list), combat_segment);
        QCOMPARE(any_unread(list), read_all);
    }

    void grouping_data() {
        QTest::addColumn<QList<QJsonObject>>("list");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("rows");
        // Three days before Wednesday 5 March is Sunday 2 March, hence the title "So, 2.3." in the
        // first row.
        const double yesterday = NOW - 86400, older = NOW - 3 * 86400;
        // Messages 1 and 3 are unread and move to the block at the top, so its head counts 2.
        // Message 3 is from yesterday but does not appear again under "Gestern", where only 4 is
        // left.
        QTest::newRow("new block then days")
            << QList<QJsonObject>{msg(1, "combat", false, NOW), msg(2, "fleet", true, NOW),
                                  msg(3, "spy", false, yesterday), msg(4, "fleet", true, yesterday),
                                  msg(5, "fleet", true, older)}
            << "all"
            << "N2 C1 C3 DHeute C2 DGestern C4 DSo, 2.3. C5";
        // Items 1 and 3 share a day with message 2 between them, and the stack takes the place of
        // the first. One is unread and one read, which does not part them. Item 4 is alone on its
        // day and stays a plain card.
        QTest::newRow("item notices of a day stack at the first")
            << QList<QJsonObject>{item(1, "a", false, NOW), msg(2, "fleet", true, NOW),
                                  item(3, "b", true, NOW), item(4, "a", true, yesterday),
                                  msg(5, "fleet", true, yesterday)}
            << "all"
            << "DHeute S1+3 C2 DGestern C4 C5";
        // A quiet message that is not read opens no block at the top; it stands under its day like
        // a read one.
        QTest::newRow("unread notices stay in their days")
            << QList<QJsonObject>{msg(1, "fleet", false, NOW, {{"quiet", true}})} << "all"
            << "DHeute C1";
        // Message 1 has no time and comes before any dated row, so it gets no head. Message 3 has
        // none either, but follows a dated day and would otherwise seem to belong to "Heute".
        QTest::newRow("no time first: no head; after a date: Früher")
            << QList<QJsonObject>{msg(1, "fleet", true, 0), msg(2, "fleet", true, NOW),
                                  msg(3, "fleet", true, 0)}
            << "all"
            << "C1 DHeute C2 DFrüher C3";
        // The filter "system" takes in trade and colony. The unread combat message is dropped
        // before counting, so the head says 1 and not 2.
        QTest::newRow("category") << QList<QJsonObject>{msg(1, "combat", false, NOW),
                                                        msg(2, "trade", false, NOW),
                                                        msg(3, "colony", true, NOW)}
                                  << "system"
                                  << "N1 C2 DHeute C3";
        QTest::newRow("empty category") << QList<QJsonObject>{msg(1, "combat", false, NOW)} << "spy"
                                        << "";
    }
    void grouping() {
        QFETCH(QList<QJsonObject>, list);
        QFETCH(QString, filter);
        QFETCH(QString, rows);
        QCOMPARE(shape(list, filter), rows);
    }

    // The rows sit on both sides of each limit: 60 seconds, one hour and six hours.
    void time_texts_data() {
        QTest::addColumn<double>("age");
        QTest::addColumn<QString>("text");
        // A negative age is a time ahead of now, as with clocks that differ slightly, and reads
        // like a fresh message.
        QTest::newRow("future") << -30.0 << "jetzt";
        QTest::newRow("59 s") << 59.0 << "jetzt";
        QTest::newRow("60 s") << 60.0 << "1 Min";
        QTest::newRow("hour less a second") << 3599.0 << "59 Min";
        QTest::newRow("hour") << 3600.0 << "1 Std";
        // 21599 seconds are 5.99 hours and are cut to 5, not rounded to 6.
        QTest::newRow("six hours less a second") << 6 * 3600.0 - 1 << "5 Std";
        // From six hours on the text is a clock time: 12:00 UTC less six hours is 06:00, and 07:00
        // with the local offset.
        QTest::newRow("six hours: local clock") << 6 * 3600.0 << "07:00";
    }
    void time_texts() {
        QFETCH(double, age);
        QFETCH(QString, text);
        QCOMPARE(time_text(NOW - age, NOW, TZ), text);
        // A time of 0 stands for no time and gives an empty text instead of a date in 1970.
        QCOMPARE(time_text(0, NOW, TZ), QString());
    }

    void local_day_keys_follow_the_offset() {
        // 23:30 UTC is the next day an hour east.
        const double late = QDateTime(QDate(2025, 3, 4), QTime(23, 30), QTimeZone::utc()).toSecsSinceEpoch();
        // The same moment gives two keys: 23:30 on 4 March without an offset, and 00:30 on 5 March
        // with one hour added.
        QCOMPARE(day_key(late, 0), QString("2025-03-04"));
        QCOMPARE(day_key(late, TZ), QString("2025-03-05"));
        QCOMPARE(day_title(day_key(late, TZ), NOW, TZ), QString("Heute"));
        // No time gives an empty key, so undated messages cannot land in a real day.
        QCOMPARE(day_key(0, TZ), QString());
    }

    void digests_data() {
        QTest::addColumn<QJsonObject>("message");
        QTest::addColumn<QString>("glyph");
        QTest::addColumn<QColor>("tone");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("preview");
        // Only the names and the winner vary between the battles. The three rounds come from the
        // length of the array, and the loot of 1200 is the sum of 800 metal and 400 crystal.
        const auto combat = [](const QString& attacker, const QString& defender, const QString& winner) {
            return msg(
                1, "combat", false, NOW,
                {{"body", QJsonObject{{"attacker", attacker},
                                      {"defender", defender},
                                      {"report", QJsonObject{{"winner", winner},
                                                             {"rounds", QJsonArray{1, 2, 3}},
                                                             {"loot", QJsonObject{{"metal", 800},
                                                                                  {"crystal", 400}}}}}}}});
        };
        // The digest is asked for the player "ich", who is the attacker here, so a win of the
        // attacker is a victory.
        QTest::newRow("own attack won")
            << combat("ich", "Zed", "attacker") << "combat" << UiColors::OK << "Sieg"
            << "Angriff auf Zed · 3 Runden · Beute 1200";
        // The winner is "attacker" as in the row before, but the player now defends, which turns
        // the tag, the tone and the wording round.
        QTest::newRow("defended and lost")
            << combat("Zed", "ich", "attacker") << "combat" << UiColors::DANGER << "Niederlage"
            << "Angriff von Zed · 3 Runden · Beute 1200";
        // The player is on neither side, so there is no tag and the preview names both. The tone
        // still follows the winner: a defender's win is DANGER.
        QTest::newRow("others' battle") << combat("A", "B", "defender") << "combat" << UiColors::DANGER << ""
                                        << "A gegen B · 3 Runden · Beute 1200";
        QTest::newRow("draw") << combat("A", "ich", "draw") << "combat" << UiColors::WARN << "Unentschieden"
                              << "Angriff von A · 3 Runden · Beute 1200";
        // An empty defender shows as "?", and an empty winner leaves the tag out while the tone
        // stays WARN, as for a draw.
        QTest::newRow("no winner") << combat("ich", "", "") << "combat" << UiColors::WARN << ""
                                   << "Angriff auf ? · 3 Runden · Beute 1200";
        // The field "by" marks a message about being spied on. Without it, the next row is read as
        // a report on somebody else's planet.
        QTest::newRow("spied on") << msg(1, "spy", false, NOW, {{"body", QJsonObject{{"by", "Zed"}}}})
                                  << "spy" << UiColors::WARN << "Entdeckt"
                                  << "Zed hat deinen Planeten ausgespäht";
        QTest::newRow("spy report")
            << msg(1, "spy", false, NOW,
                   {{"body", QJsonObject{{"owner", "Zed"}, {"resources", QJsonObject{{"metal", 12000}}}}}})
            << "spy" << VIOLET << ""
            << "Besitzer Zed · 12.0k Rohstoffe";
        QTest::newRow("fleet without text or goods")
            << msg(1, "fleet", true, NOW, {{"body", QJsonObject{}}}) << "fleet" << UiColors::ACCENT << ""
            << "";
        // The amount of 5000 is written in full, where the 12000 of the spy report is shortened to
        // 12.0k.
        QTest::newRow("cargo metal") << msg(1, "trade", true, NOW,
                                            {{"body", QJsonObject{{"cargo", QJsonObject{{"metal", 5000}}}}}})
                                     << "trade" << UiColors::ACCENT_WARM << ""
                                     << "5000 Metall";
        // The reason is chosen over the note, and of its two lines only the first reaches the
        // card.
        QTest::newRow("first text line")
            << msg(1, "colony", true, NOW, {{"body", QJsonObject{{"reason", "a\nb"}, {"note", "n"}}}})
            << "colony" << UiColors::OK << ""
            << "a";
        // The message has the type system, but an item notice gets a glyph and a tone of its own.
        QTest::newRow("item") << item(1, "build_boost", true, NOW) << "item" << UiColors::ACCENT_WARM << ""
                              << "Liegt im Inventar";
        // An unknown type falls back to the system look. The body is a text and not an object,
        // which must give an empty preview.
        QTest::newRow("system") << msg(1, "news", true, NOW, {{"body", "kein Objekt"}}) << "system"
                                << UiColors::TEXT_DIM << ""
                                << "";
    }
    void digests() {
        QFETCH(QJsonObject, message);
        QFETCH(QString, glyph);
        QFETCH(QColor, tone);
        QFETCH(QString, tag);
        QFETCH(QString, preview);
        const Digest d = digest(message, "ich");
        QCOMPARE(d.glyph, glyph);
        QCOMPARE(d.tone, tone);
        QCOMPARE(d.tag, tag);
        QCOMPARE(d.preview, preview);
    }

    void loot_names_and_subjects() {
        // A reward without a name is called "Beute"; the next check shows that a name given in the
        // record is preferred.
        QCOMPARE(*digest(msg(1, "combat", true, 0, {{"reward_kind", "resource_pack"}}), "").loot,
                 QString("Beute"));
        QCOMPARE(
            *digest(msg(1, "combat", true, 0, {{"reward_kind", "x"}, {"reward_name", "Kiste"}}), "").loot,
            QString("Kiste"));
        // Without a reward kind the loot is absent altogether, which is different from an empty
        // name.
        QVERIFY(!digest(msg(1, "combat", true, 0), "").loot);
        QCOMPARE(card_subject(item(1, "a", true, 0)), QString("Paket"));
        QCOMPARE(*digest(item(1, "storage_refill", true, 0), "").item, QString("storage_refill"));
        // Equal kinds are counted together in the order they first appear: a, b, a becomes a
        // twice, then b once.
        QCOMPARE(stack_kinds({item(1, "a", true, 0), item(2, "b", true, 0), item(3, "a", true, 0)}),
                 (QList<QPair<QString, int>>{{"a", 2}, {"b", 1}}));
    }

    void sheet_texts() {
        QCOMPARE(winner_text("attacker"), QString("Der Angreifer siegt"));
        QCOMPARE(winner_text("defender"), QString("Die Verteidigung hält stand"));
        QCOMPARE(winner_text("draw"), QString("Unentschieden"));
        // The colour is asked for with the winner alone, so it cannot take into account which side
        // the player was on.
        QCOMPARE(verdict_colour("defender"), UiColors::DANGER);
        // Names that are absent become "?", and a first wave is not mentioned.
        QCOMPARE(combat_head({{"report", QJsonObject{{"wave", 1}, {"rounds", QJsonArray{1}}}}}),
                 QString("? gegen ? · 1 Runden"));
        // Rounds are counted from an array, so the plain number 5 counts as 0. A wave above the
        // first is added at the end.
        QCOMPARE(
            combat_head(
                {{"attacker", "A"}, {"defender", "B"}, {"report", QJsonObject{{"wave", 3}, {"rounds", 5}}}}),
            QString("A gegen B · 0 Runden · 3. Welle"));
        // Ships come before defenses, a count of 0 is dropped, and a key without a name is shown
        // as it stands.
        QCOMPARE(loss_parts({{"ships", QJsonObject{{"light_fighter", 3}, {"x", 0}}},
                             {"defenses", QJsonObject{{"wall", 2}}}},
                            name_of),
                 (QStringList{"3 × Leichter Jäger", "2 × wall"}));
        // A number where the table of ships should be gives no parts instead of failing.
        QVERIFY(loss_parts({{"ships", 5}}, name_of).isEmpty());
        // 0.4 and 0.4 add up to more than 0 but hold no whole unit, so a sheet has no amount to
        // show.
        QVERIFY(!whole_sum_positive({{"metal", 0.4}, {"crystal", 0.4}}));
        // The second argument set to false leaves deuterium out: 900 of it alone counts as
        // nothing, while 1 metal is enough.
        QVERIFY(!whole_sum_positive({{"deuterium", 900}}, false));
        QVERIFY(whole_sum_positive({{"metal", 1}}, false));
        // Here the name comes before the number, the other way round from loss_parts.
        QCOMPARE(count_parts({{"light_fighter", 2}, {"x", 0}}, name_of), QStringList{"Leichter Jäger 2"});
        // Counts beyond an int are held to COUNT_MAX instead of wrapping below 0 and vanishing.
        QCOMPARE(loss_parts({{"ships", QJsonObject{{"light_fighter", 3e9}}}}, name_of),
                 QStringList{QString("%1 × Leichter Jäger").arg(COUNT_MAX)});
        QCOMPARE(count_parts({{"light_fighter", 3e9}}, name_of),
                 QStringList{QString("Leichter Jäger %1").arg(COUNT_MAX)});
    }

    void item_lines_by_kind_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QJsonObject>("amount");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("refill") << "storage_refill" << QJsonObject{}
                                << QStringList{"Füllt alle Lager auf 100 %"};
        QTest::newRow("build boost") << "build_boost" << QJsonObject{{"percent", 25}}
                                     << QStringList{"Verkürzt den laufenden Bauauftrag um 25 %"};
        // An amount without a percent reads as 0 and still gives its line.
        QTest::newRow("research boost") << "research_boost" << QJsonObject{}
                                        << QStringList{"Verkürzt den laufenden Forschungsauftrag um 0 %"};
        // Gifted ships are written as a gain and named through the function that is passed in.
        QTest::newRow("fleet gift") << "fleet_gift"
                                    << QJsonObject{{"ships", QJsonObject{{"light_fighter", 2}}}}
                                    << QStringList{"+2 Leichter Jäger"};
        QTest::newRow("shield") << "peace_shield" << QJsonObject{{"hours", 24}}
                                << QStringList{"Schutzschild: 24 h nicht angreifbar"};
        QTest::newRow("premium") << "premium_time"
                                 << QJsonObject{{"feature", "Kommandozentrale"}, {"hours", 72}}
                                 << QStringList{"Erweiterung „Kommandozentrale“ für 72 h"};
        QTest::newRow("unlock") << "feature_unlock" << QJsonObject{{"feature", "Werft"}}
                                << QStringList{"Schaltet dauerhaft frei: Werft"};
        // A resource pack gives no text lines, because its amounts are shown as a cost row
        // instead.
        QTest::newRow("other kinds: the cost row")
            << "resource_pack" << QJsonObject{{"metal", 5}} << QStringList{};
    }
    void item_lines_by_kind() {
        QFETCH(QString, kind);
        QFETCH(QJsonObject, amount);
        QFETCH(QStringList, lines);
        QCOMPARE(item_lines(kind, amount, name_of), lines);
    }

    void general_notice_fields() {
        // The body mixes amounts, plain values, objects, a note and the inflow field, so the two
        // checks below show which of them reach which part of the sheet.
        const QJsonObject body{{"metal", 500},
                               {"crystal", 0},
                               {"level", 5},
                               {"planet_name", "Kepler"},
                               {"note", "n"},
                               {"coords", QJsonObject{{"system", 2}}},
                               {"cargo", QJsonObject{}},
                               {"flag", true},
                               {"share", 0.25},
                               {"inflow_hours", 3},
                               {"text", "Hallo"}};
        // Crystal is 0 and therefore not credited.
        QCOMPARE(credited(body), (QJsonObject{{"metal", 500}}));
        // The credited metal is not repeated, but the crystal of 0 appears as a plain line. The
        // note, both objects and inflow_hours are left out. The order is that of the keys, which
        // QJsonObject keeps sorted, so "Stufe" stands where "level" sorts.
        QCOMPARE(field_lines(body), (QStringList{"Crystal: 0", "Flag: true", "Stufe: 5",
                                                 "Planet Name: Kepler", "Share: 0.25", "Text: Hallo"}));
        QCOMPARE(field_caption("from"), QString("Von"));
        // A body holding nothing but a note has no field lines.
        QVERIFY(field_lines({{"note", "nur"}}).isEmpty());
    }
};

ORBANEL_TEST_MAIN(TestMessageRules)
#include "test_message_rules.moc"
