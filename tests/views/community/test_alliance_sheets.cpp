// The alliance, alliance upgrades and diplomacy sheets against a canned server: their rules as
// tables, the member and seeker forms, caps and full alliances, the directory search, application
// states, the management row, the rank tile, failed secondary requests and a failed disband, the
// technique and shop cards, the donation form, the treaty cards and the propose form.
// Screenshots of each sheet in portrait and landscape.
#include "alliance_crest.h"
#include "alliance_view_rules.h"
#include "api.h"
#include "community_test_support.h"
#include "emblem.h"
#include "frame_loop.h"
#include "game_state.h"
#include "kit_openers.h"
#include "social_sheets.h"
#include "step_slider.h"
#include "thin_bar.h"
#include "ui.h"
#include "ui_parts.h"
#include "wall_clock.h"

#include <QApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace avr = alliance_view_rules;

namespace {
// Malformed text gives an empty object and no error, so a typo in a fixture shows up as missing
// fields in the checks.
QJsonObject json(const char* text) {
    return QJsonDocument::fromJson(text).object();
}
// isVisibleTo() asks whether a label would show if `in` were shown. Labels inside a closed fold
// are therefore left out, while the state of the window itself plays no part.
QStringList label_texts(QWidget* in) {
    QStringList out;
    for (auto* l : in->findChildren<QLabel*>())
        if (l->isVisibleTo(in)) out << l->text();
    return out;
}
// The visible buttons but the sheet's own close button.
QStringList button_texts(QWidget* in) {
    QStringList out;
    for (auto* b : in->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(in) && b->text() != QString::fromUtf8("✕")) out << b->text();
    return out;
}
QColor text_colour(QLabel* l) {
    return l->palette().color(QPalette::WindowText);
}
// The second label in tree order holds the figure of a tile. A tile with fewer labels gives null,
// so callers pass tiles of the two-label kind.
QLabel* tile_value(QWidget* tile) {
    return tile->findChildren<QLabel*>().value(1);
}

// A full alliance seen by its leader. The count of 10 comes from the record and not from the three
// listed members, of whom the last has no user_id. The description carries markup to prove that it
// is shown literally, and created_at lies three days before NOW so that it fits the fixed clock.
QJsonObject member_view() {
    QJsonObject v = json(R"({
        "alliance": {"id": 7, "tag": "NO", "name": "Neue Ordnung", "leader": "chefin", "members": 10,
                     "member_cap": 10, "points": 123456, "description": "Wir <b>bauen</b>."},
        "role": "leader",
        "members": [
            {"user_id": 1, "username": "chefin", "role": "leader", "points": 5000},
            {"user_id": 2, "username": "anna", "role": "member", "points": 1200},
            {"username": "geist", "role": "member", "points": 3}],
        "applications": [{"id": 40, "username": "bert", "message": "Nehmt mich"}]})");
    QJsonObject a = v["alliance"].toObject();
    a["created_at"] = iso_before(3 * 86400);
    v["alliance"] = a;
    return v;
}
// Three records and one string that is no record. They cover free places (3 of 5), a full alliance
// (10 of 10) and a member_cap of 0, which means that no cap is known. The descriptions mix
// umlauts, capitals and a double S for the search cases.
QJsonObject directory() {
    return json(R"({"alliances": [
        {"id": 1, "tag": "SW", "name": "Sternenwacht", "leader": "Kaelen_Vor", "members": 3, "member_cap": 5,
         "points": 88550, "description": "Wächter der Grenze"},
        {"id": 2, "tag": "KK", "name": "Kupferkrone", "leader": "Drax_Hollow", "members": 10, "member_cap": 10,
         "points": 43300, "description": "Händler und STRASSENBAUER"},
        {"id": 3, "tag": "ÖL", "name": "Ölbund", "leader": "x", "members": 2, "member_cap": 0, "points": 10},
        "kein Eintrag"]})");
}
// Values on both sides of each limit. The levels are 10, 0 and 11 around the full build at 10, and
// "defense" has no display name. With 400 points one article costs exactly 400 and another 401.
// Two articles tie at 150, one of them without a title.
QJsonObject perks_view() {
    return json(R"({
        "my_points": 400,
        "treasury": {"metal": 12000, "crystal": 5500},
        "techs": {"build_speed": 10, "yield": 0, "defense": 11},
        "tech_names": {"build_speed": "Gemeinsame Bauhütte", "yield": "Verbundförderung"},
        "next_costs": {"build_speed": {"metal": 1}, "defense": {"metal": 1}},
        "shop": {"shield_8h": {"points": 400, "title": "Friedensschild 8 Std"},
                 "boost_100": {"points": 401, "title": "Sofortbau"},
                 "boost_25": {"points": 150},
                 "mystery": {"points": 150, "title": "Kiste"}}})");
}
// The checks address these entries by index, which is the id minus one. They cover a proposal from
// each side, a war with a peace offer from each side, a running trade treaty and an unanswered
// declaration of war. The entry with id 4 has no kind_name, and the closing string is no record.
QJsonObject treaty_list() {
    return json(R"({"treaties": [
        {"id": 1, "kind": "nap", "kind_name": "Nichtangriffspakt", "state": "open", "other_tag": "KK", "other_name": "Kupferkrone"},
        {"id": 2, "kind": "trade", "kind_name": "Handelsvertrag", "state": "open", "proposed_by_us": true, "other_tag": "SW", "other_name": "Sternenwacht"},
        {"id": 3, "kind": "war", "kind_name": "Krieg", "state": "active", "peace_offered_by_them": true, "other_tag": "RB", "other_name": "Rotbund"},
        {"id": 4, "kind": "war", "state": "active", "peace_offered_by_us": true, "other_tag": "GB", "other_name": "Graubund"},
        {"id": 5, "kind": "trade", "kind_name": "Handelsvertrag", "state": "active", "other_tag": "BB", "other_name": "Blaubund"},
        {"id": 6, "kind": "war", "kind_name": "Krieg", "state": "open", "other_tag": "ZZ", "other_name": "Zornbund"},
        "kein Vertrag"]})");
}
} // namespace

// Each test gets a fresh window, host and canned server, and moves time itself with step_seconds()
// and step_until_done() instead of waiting. Answers are registered under method and path before
// the sheet that asks for them is opened. Registering the same path again changes the answer for
// the next opening, which is how one test walks through several server states.
class TestAllianceSheets : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> window;
    // A QPointer, because deleting the window can take the host with it; the pointer then reads
    // null instead of dangling.
    QPointer<QWidget> host;
    std::unique_ptr<CannedServer> server;

    // Starts an opening and waits until one more sheet stands; the top sheet.
    BottomSheet* open(const std::function<void()>& start) {
        // The count is compared with the one before, so a sheet left open by an earlier step is
        // not mistaken for the new one. If none appears the result is null, which callers check
        // before they use it.
        const qsizetype before = visible_sheets(window.get()).size();
        start();
        if (!step_until_done([&] { return visible_sheets(window.get()).size() > before; })) return nullptr;
        // The sheet already counts as visible when the wait ends; these further frames give it
        // time to settle before its content is read or clicked.
        step_seconds(0.6);
        return visible_sheets(window.get()).last();
    }
    // Registers the answers the member form needs, with empty help and board lists. A test that
    // wants other ones registers them after this call, since the later registration replaces the
    // earlier. The alliance ranking is not covered here and is set by the tests that check the
    // rank.
    void serve_member(const QJsonObject& view) {
        server->on("GET /api/alliance", RequestResult::success(view));
        server->on("GET /api/alliance/help", RequestResult::success(json(R"({"targets": []})")));
        server->on("GET /api/alliance/board", RequestResult::success(json(R"({"entries": []})")));
        server->on("GET /api/alliances", RequestResult::success(directory()));
    }
    // Window and host are both resized, and half a second of frames lets the layout follow before
    // the picture is taken. The portrait size is put back at the end, so the steps after a shot
    // meet the layout they started with. A failed comparison returns from this helper and not from
    // the calling test, which still counts as failed.
    void shoot(const QString& name) {
        for (const QSize size : {QSize(390, 844), QSize(1280, 800)}) {
            window->resize(size);
            host->resize(size);
            step_seconds(0.5);
            QCOMPARE(save_shot(window.get(), QString("%1_%2x%3.png").arg(name).arg(size.width()).arg(size.height())),
                     pixel_size(window.get()));
        }
        window->resize(390, 844);
        host->resize(390, 844);
    }

private slots:
    // The services are created once and shared by the tests of this class; window, server and
    // clock are renewed for each test in init().
    void initTestCase() { create_services(); }
    void init() {
        window.reset(make_window({390, 844}));
        host = make_host(window.get());
        // Times made with iso_before() or counted from NOW only give fixed texts while the clock
        // stands at this moment.
        WallClock::set(NOW);
        // The name of the leader in member_view(), so the player of these tests is the first
        // member of that fixture.
        Api::instance().username = "chefin";
        server = std::make_unique<CannedServer>();
    }
    // The clock is released last: the window goes away and the loop is stepped once more while the
    // time is still fixed, so leftovers of this test do not run into the next.
    void cleanup() {
        server.reset();
        window.reset();
        FrameLoop::instance().step(2);
        WallClock::reset();
    }

    // Checks the rules behind the sheets without building a widget. A failure here points to a
    // rule, while a failure in the sheet tests alone points to the way the sheet applies it.
    void rules_as_tables() {
        // Both rows fit five places plus five for each senate level: level 0 gives 5, level 3
        // gives 5 + 3 * 5 = 20.
        const QList<QPair<int, int>> caps = {{0, 5}, {3, 20}};
        for (const auto& [level, cap] : caps)
            QCOMPARE(avr::founding_cap(level), cap);
        // A cap of 0 means unknown and not full. The count then stands alone, and the places chip
        // below stays empty instead of reading "Voll" or a negative number.
        QCOMPARE(avr::member_count_text(4, 0), QString("4"));
        QCOMPARE(avr::member_count_text(10, 10), QString("10/10"));
        QCOMPARE(avr::places_chip(10, 10), QString("Voll"));
        QCOMPARE(avr::places_chip(3, 5), QString("2 frei"));
        QCOMPARE(avr::places_chip(3, 0), QString());

        const QJsonObject a = json(R"({"name": "Große Straße", "tag": "GS", "description": "Über ÄHRE"})");
        // The rows fit a case-blind substring search over name, tag and description joined by
        // blanks in that order. "straße gs" crosses from name to tag and "gs über" from tag to
        // description, while "straße e GS" occurs nowhere. Lower-casing turns the capital ẞ into
        // ß, so "GROẞE" hits, but ß is not unfolded to ss, so "GROSSE" misses.
        const QList<QPair<QString, bool>> needles = {
            {"", true}, {" ", true}, {"straße e GS", false}, {QString::fromUtf8("straße gs"), true},
            {QString::fromUtf8("GROSSE"), false}, {QString::fromUtf8("GROẞE"), true}, {QString::fromUtf8("ähre"), true},
            {QString::fromUtf8("üBER"), true}, {"gs über", true}, {"Burg", false}};
        for (const auto& [needle, hit] : needles)
            QVERIFY2(avr::directory_matches(a, needle) == hit, qPrintable(needle));
        // The arguments are hits, total and needle. The singular belongs to a total of exactly 1,
        // so 0 takes the plural. A needle of one blank already counts as a search and switches to
        // the "von" wording.
        QCOMPARE(avr::directory_count(1, 1, ""), QString::fromUtf8("1 Bündnis"));
        QCOMPARE(avr::directory_count(3, 3, ""), QString::fromUtf8("3 Bündnisse"));
        QCOMPARE(avr::directory_count(0, 0, ""), QString::fromUtf8("0 Bündnisse"));
        QCOMPARE(avr::directory_count(1, 1, " "), QString::fromUtf8("1 von 1 Bündnissen"));

        // Two usable own rows stand here on purpose: ranks 2 and 7 are both marked as own, and the
        // expected 7 shows that the later one decides. The string and the row of another alliance
        // are passed over. With no own row, or no list at all, the rank is 0.
        const QJsonObject rows = json(R"({"alliances": [{"rank": 2, "is_mine": true}, "x", {"rank": 0, "is_mine": true},
                                                        {"rank": 5, "is_mine": false}, {"rank": 7, "is_mine": true}]})");
        QCOMPARE(avr::own_rank(rows), 7);
        QCOMPARE(avr::own_rank(json(R"({"alliances": [{"rank": 9, "is_mine": false}]})")), 0);
        QCOMPARE(avr::own_rank(QJsonValue()), 0);

        // Three conditions must hold together: the viewer leads, the member is not a leader, and
        // the member has a user_id. Each of the three negative lines breaks exactly one of them.
        QVERIFY(avr::manageable(true, json(R"({"user_id": 2, "role": "member"})")));
        QVERIFY(!avr::manageable(true, json(R"({"user_id": 1, "role": "leader"})")));
        QVERIFY(!avr::manageable(true, json(R"({"role": "member"})")));
        QVERIFY(!avr::manageable(false, json(R"({"user_id": 2, "role": "member"})")));

        // The font shrinks by two for each character beyond two, from 17 down to 11 at five
        // characters, and then stays there, so a tag of eight is no smaller than one of five.
        const QList<QPair<QString, int>> crest = {{"AB", 17}, {"ABC", 15}, {"ABCD", 13}, {"ABCDE", 11}, {"ABCDEFGH", 11}};
        for (const auto& [tag, size] : crest)
            QCOMPARE(avr::crest_font_size(tag, 46), size);
        // The size grows with the crest: twice the side, 92 instead of 46, turns 17 into 34 for
        // the same tag.
        QCOMPARE(avr::crest_font_size("AB", 92), 34);

        // Shop keys: kind and hint.
        struct Shop {
            // An empty hint_start means that the key must have no hint at all.
            QString key, kind, hint_start;
        };
        // A key the rules do not know, like "mystery", falls back to the build boost kind but gets
        // no hint text.
        const QList<Shop> shop = {{"shield_8h", "peace_shield", "Beim Einlösen ist dein Konto"},
                                  {"boost_100", "build_boost", "Beim Einlösen wird der gerade"},
                                  {"boost_25", "build_boost", "Beim Einlösen verkürzt sich"},
                                  {"mystery", "build_boost", ""}};
        // The short hint of the card and the long one must agree on whether there is a hint. The
        // long one is read through SocialSheets and has to open with the sentence about the
        // inventory, whatever the article.
        for (const Shop& s : shop) {
            QCOMPARE(avr::shop_kind(s.key), s.kind);
            QCOMPARE(avr::shop_card_hint(s.key).isEmpty(), s.hint_start.isEmpty());
            if (!s.hint_start.isEmpty()) QVERIFY(avr::shop_card_hint(s.key).startsWith(s.hint_start));
            QCOMPARE(avr::shop_hint(s.key).isEmpty(), s.hint_start.isEmpty());
            if (!s.hint_start.isEmpty())
                QVERIFY(SocialSheets::_shop_hint(s.key).startsWith(QString::fromUtf8("Einmal-Gegenstand fürs Inventar. ")));
        }
        // Sorted by price: 150, 150, 400, 401. The tie at 150 comes out in key order, "boost_25"
        // before "mystery", which keeps the shop the same from one opening to the next.
        QCOMPARE(avr::shop_order(perks_view()["shop"].toObject()),
                 (QStringList{"boost_25", "mystery", "shield_8h", "boost_100"}));
        // Fractions are cut and not rounded, so 1234.9 gives 1234. Below 100 the limit is lifted
        // to 100, also for a negative stock. A stock of 3e9 would not fit an int and is held at
        // 2147483647.
        const QList<QPair<double, int>> maxima = {
            {0, 100}, {99.9, 100}, {-5, 100}, {1234.9, 1234}, {3e9, 2147483647}};
        for (const auto& [stock, max] : maxima)
            QCOMPARE(avr::donation_max(stock), max);

        // The treaty card states.
        struct Look {
            // Position in treaty_list(), not the id in the record.
            int index;
            bool active, war, answer;
            QString chip, glyph;
        };
        const QJsonArray list = treaty_list()["treaties"].toArray();
        // An open entry needs an answer unless our side proposed it: index 0 asks and index 1
        // waits. An active war needs one when the other side offers peace, as index 2 does, but
        // not when the offer is ours, as at index 3. An open declaration of war already counts as
        // war for its look, though it is not active.
        const QList<Look> looks = {{0, false, false, true, "Vorschlag", "alliance"},
                                   {1, false, false, false, "Wartet", "trade"},
                                   {2, true, true, true, "Krieg", "combat"},
                                   {3, true, true, false, "Krieg", "combat"},
                                   {4, true, false, false, "Aktiv", "trade"},
                                   {5, false, true, true, "Vorschlag", "combat"}};
        for (const Look& l : looks) {
            const avr::TreatyLook t = avr::treaty_look(list[l.index].toObject());
            QCOMPARE(t.active, l.active);
            QCOMPARE(t.war, l.war);
            QCOMPARE(t.needs_answer, l.answer);
            QCOMPARE(t.chip, l.chip);
            QCOMPARE(t.glyph, l.glyph);
        }
        // Treaties and wars count what is active: the trade at index 4 gives 1, and the wars at 2
        // and 3 give 2. The open declaration at index 5 adds nothing to the wars, and the string
        // at the end of the list is skipped.
        const avr::TreatyCounts counts = avr::treaty_counts(list);
        QCOMPARE(counts.treaties, 1);
        QCOMPARE(counts.wars, 2);
        QCOMPARE(counts.open, 3);
    }

    void crest_keeps_long_tags_inside_the_shield() {
        // Eight characters are the most the propose form's tag field accepts, and W is a wide
        // letter, so this tag strains the lettering harder than a usual one.
        AllianceCrest crest("WWWWWWWW", UiColors::ACCENT, 46);
        crest.resize(UI::instance().to_points(46), UI::instance().to_points(46));
        QImage picture(crest.size(), QImage::Format_ARGB32);
        // Starting from full transparency makes the alpha of a pixel a measure of what the crest
        // painted there.
        picture.fill(Qt::transparent);
        // DrawChildren alone leaves out the window background, which would otherwise fill the
        // corners and spoil the alpha check.
        crest.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        // The corners outside the shield's face stay free of ink (glow is faint there).
        for (const QPoint p : {QPoint(0, 0), QPoint(picture.width() - 1, 0), QPoint(0, picture.height() - 1)})
            QVERIFY(qAlpha(picture.pixel(p)) < 40);
    }

    // The type of the "alliance" field picks the form: null and the number 5 lead to the seeker
    // form, an object to the member form even when it has no fields. The rest of the test checks
    // that each form copes with the thinnest or failed answers.
    void seeker_and_member_forms_follow_the_view() {
        // No alliance: the seeker form with the founding card and the cap of the senate.
        server->on("GET /api/alliance", RequestResult::success(json(R"({"alliance": null, "senate_level": 3, "can_found": true,
            "my_applications": [{"alliance_id": 1, "alliance_tag": "SW", "alliance_name": "Sternenwacht"}]})")));
        server->on("GET /api/alliances", RequestResult::success(directory()));
        BottomSheet* seeker = open([&] { SocialSheets::open_alliance(host); });
        QVERIFY(seeker);
        QStringList texts = label_texts(seeker);
        QVERIFY(texts.contains("Allianz"));
        QVERIFY(texts.contains("bis 20 Mitglieder"));
        QVERIFY(texts.contains("Senat Stufe 3"));
        QVERIFY(texts.contains(QString::fromUtf8("Meine Bewerbungen · 1")));
        // Three cards for four entries: the string in the list gets no card, although the total
        // further down includes it.
        QCOMPARE(seeker->findChildren<KitPanel*>("directory_card").size(), 3);
        // Applied to SW: the chip instead of the button; KK full, Ölbund without cap.
        QCOMPARE(button_texts(seeker).count("Bewerben"), 2);
        QVERIFY(texts.contains(QString::fromUtf8("Bewerbung läuft")));
        // A full alliance is marked but still takes applications: the two "Bewerben" buttons
        // belong to KK and Ölbund, while Sternenwacht shows the chip.
        QVERIFY(texts.contains("Voll"));
        QVERIFY(texts.contains("2 frei"));
        // The total counts every entry of the list, also one that is no record.
        QCOMPARE(seeker->findChild<QLabel*>("directory_count")->text(), QString::fromUtf8("4 Bündnisse"));
        shoot("alliance_seeker");
        delete seeker;

        // Senate 0 may not found: the note card; a null `alliance` is the seeker form.
        server->on("GET /api/alliance", RequestResult::success(json(R"({"alliance": 5, "senate_level": 0})")));
        // A failed list leads to the same text as an empty one, so the seeker form stays usable
        // without the directory.
        server->on("GET /api/alliances", RequestResult::failure("weg", 500));
        seeker = open([&] { SocialSheets::open_alliance(host); });
        QVERIFY(seeker);
        texts = label_texts(seeker);
        QVERIFY(!seeker->findChild<KitPanel*>("found_card"));
        QVERIFY(texts.join(' ').contains(QString::fromUtf8("Für eine eigene Allianz brauchst du einen Senat (Stufe 1) auf der Basis. Bewerben kannst du dich auch ohne.")));
        QVERIFY(texts.contains(QString::fromUtf8("Noch keine Bündnisse")));
        QVERIFY(texts.contains(QString::fromUtf8("Gründe das erste Bündnis dieser Galaxie.")));
        delete seeker;

        // A map, even an empty one, is the member form; the failed secondary requests leave
        // their sections out without a notice.
        server->on("GET /api/alliance", RequestResult::success(json(R"({"alliance": {}})")));
        server->on("GET /api/alliance/help", RequestResult::failure("Hilfe kaputt", 500));
        server->on("GET /api/alliance/board", RequestResult::failure("Pinnwand kaputt", 500));
        server->on("GET /api/highscore/alliances", RequestResult::failure("kaputt", 500));
        // Started before the sheet opens, so a notice from one of the three failed requests would
        // be caught; the test ends by demanding that there was none.
        QSignalSpy notices(&GameState::instance(), &GameState::notice);
        BottomSheet* member = open([&] { SocialSheets::open_alliance(host); });
        QVERIFY(member);
        texts = label_texts(member);
        QCOMPARE(member->findChild<QLabel*>("alliance_name")->text(), QString());
        QCOMPARE(tile_value(member->findChild<QWidget*>("members_tile"))->text(), QString("0"));
        // 0 members with a cap of 0 must not look full, so the figure keeps ACCENT instead of the
        // WARN of a full alliance.
        QCOMPARE(text_colour(tile_value(member->findChild<QWidget*>("members_tile"))), UiColors::ACCENT);
        QVERIFY(!texts.join(' ').contains("Pinnwand"));
        QVERIFY(!texts.join(' ').contains("Bauhilfe"));
        QVERIFY(!member->findChild<QLineEdit*>("board_field"));
        QVERIFY(texts.contains(QString::fromUtf8("Mitglieder · 0")));
        QCOMPARE(member->findChild<QLabel*>("rank_value")->text(), QString::fromUtf8("–"));
        QVERIFY(notices.isEmpty());
    }

    // Walks one sheet from its first look to a failed disband, so the order of the steps matters:
    // the fold is opened last, and the disband button is left disabled at the end.
    void member_view_for_the_leader() {
        // Must come before the help and board answers below, which replace the empty lists it
        // registers.
        serve_member(member_view());
        // The first target ends 125 s after NOW, which under the fixed clock is the remaining time
        // expected further down. The second is already helped and carries no end time, count or
        // queue id.
        server->on("GET /api/alliance/help", RequestResult::success(QJsonObject{
            {"targets", QJsonArray{QJsonObject{{"username", "anna"}, {"item_key", "metal_mine"}, {"queue_id", 9},
                                               {"finish_at", QDateTime::fromSecsSinceEpoch(qint64(NOW) + 125, Qt::UTC).toString(Qt::ISODate)},
                                               {"helpers", 2}},
                                   QJsonObject{{"username", "geist"}, {"helped", true}}}}}));
        server->on("GET /api/alliance/board", RequestResult::success(json(R"({"entries": [
            {"id": 5, "body": "<i>Hallo</i>", "username": "anna"}, {"id": 6, "body": "Meins", "username": "chefin", "is_self": true}]})")));
        // Rank 51 is outside the first 50: the tile keeps its dash.
        server->on("GET /api/highscore/alliances", RequestResult::success(json(R"({"alliances": [{"rank": 51, "is_mine": false}]})")));
        // The openers are shared by the whole process, so a copy is kept and put back at the end
        // of the test.
        KitOpeners saved = kit_openers();
        QList<int> profiles;
        // Records the id instead of opening a profile, so a tap on a row adds no sheet and the
        // count of visible sheets at the end still refers to this one alone.
        kit_openers().open_profile = [&profiles](QWidget*, int id, const QString&) { profiles.append(id); };
        BottomSheet* sheet = open([&] { SocialSheets::open_alliance(host); });
        QVERIFY(sheet);
        const QStringList texts = label_texts(sheet);
        // One opening asks for the ranking exactly once.
        QCOMPARE(server->count("GET /api/highscore/alliances"), 1);
        QCOMPARE(sheet->findChild<QLabel*>("rank_value")->text(), QString::fromUtf8("–"));
        // 10 of 10: "10/10" in WARN.
        QLabel* members = tile_value(sheet->findChild<QWidget*>("members_tile"));
        QCOMPARE(members->text(), QString("10/10"));
        QCOMPARE(text_colour(members), UiColors::WARN);
        // Other players' texts stay plain.
        for (const char* name : {"alliance_description", "board_body"})
            for (QLabel* l : sheet->findChildren<QLabel*>(name))
                QCOMPARE(l->textFormat(), Qt::PlainText);
        // The tags appear as typed inside the quotation marks: the description is neither rendered
        // nor stripped.
        QVERIFY(texts.contains(QString::fromUtf8("„Wir <b>bauen</b>.“")));
        QVERIFY(texts.contains(QString::fromUtf8("Bewerbungen · 1")));
        // The heading counts both targets, including the one that already got help and shows
        // "Geholfen" in place of an offer.
        QVERIFY(texts.contains(QString::fromUtf8("Bauhilfe · 2")));
        QVERIFY(texts.contains(QString::fromUtf8("fertig in %1 · 2× geholfen").arg(UI::fmt_duration(125))));
        QVERIFY(texts.contains("Geholfen"));
        QVERIFY(texts.contains(QString::fromUtf8("Pinnwand · 2")));
        QCOMPARE(sheet->findChildren<KitButton*>("board_delete").size(), 2); // the leader deletes all
        // "•••": for anna only (not the leader's own card, not a member without id).
        QList<KitButton*> more = sheet->findChildren<KitButton*>("member_more");
        QCOMPARE(more.size(), 1);
        // The management row is built with the card but hidden, hence the visibility check before
        // and after the tap instead of a search for a new widget.
        QWidget* manage = sheet->findChild<QWidget*>("member_manage");
        QVERIFY(!manage->isVisibleTo(sheet));
        more[0]->click();
        QVERIFY(manage->isVisibleTo(sheet));
        // A tap on the id-less member's row opens the own profile (id 0).
        QList<QWidget*> rows = sheet->findChildren<QWidget*>("member_row");
        QCOMPARE(rows.size(), 3);
        QTest::mouseClick(rows[2], Qt::LeftButton, {}, rows[2]->rect().center());
        step_seconds(0.1);
        QCOMPARE(profiles, QList<int>{0});
        shoot("alliance_member");

        // "Anpinnen" with blanks sends nothing; a text is sent trimmed.
        QLineEdit* field = sheet->findChild<QLineEdit*>("board_field");
        field->setText("   ");
        // The button is picked by its caption.
        KitButton* pin = nullptr;
        for (KitButton* b : sheet->findChildren<KitButton*>())
            if (b->text() == "Anpinnen") pin = b;
        QVERIFY(pin);
        pin->click();
        step_seconds(0.1);
        QCOMPARE(server->count("POST /api/alliance/board"), 0);

        // A failed disband: the button keeps its question and stays disabled.
        server->on("POST /api/alliance/disband", RequestResult::failure("Nicht jetzt", 400));
        // The first direct child of the fold is its head, the part that takes the tap. Limiting
        // the search to direct children keeps the widgets inside the head and body out of the
        // list.
        QWidget* fold_head =
            sheet->findChild<QWidget*>("administration")->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).first();
        QTest::mouseClick(fold_head, Qt::LeftButton, {}, fold_head->rect().center());
        step_seconds(0.2);
        KitButton* disband = sheet->findChild<KitButton*>("confirm_action");
        QVERIFY(disband);
        QCOMPARE(disband->text(), QString::fromUtf8("Allianz auflösen"));
        // The first tap sends nothing and turns the caption into the question; the second tap
        // sends the request.
        disband->click();
        QCOMPARE(disband->text(), QString("Sicher? Nochmal tippen"));
        QSignalSpy notices(&GameState::instance(), &GameState::notice);
        disband->click();
        QVERIFY(step_until_done([&] { return !notices.isEmpty(); }));
        QCOMPARE(notices.last()[0].toString(), QString("Nicht jetzt"));
        // Gives a late reset of the button time to happen, so the two checks below see its lasting
        // state and not the moment of the notice.
        step_seconds(0.2);
        QCOMPARE(disband->text(), QString("Sicher? Nochmal tippen"));
        QVERIFY(!disband->isEnabled());
        // After the failure the sheet is neither closed nor joined by a second one.
        QCOMPARE(visible_sheets(window.get()).size(), 1);
        kit_openers() = saved;
    }

    // Both roles use the same view apart from the "role" field, so differences in the fold's
    // title, info line and buttons come from the role alone.
    void administration_fold_follows_the_role() {
        struct Case {
            QString role, title, info;
            QStringList buttons;
        };
        const QList<Case> cases = {
            {"leader", "Verwaltung", QString::fromUtf8("Beschreibung, Auflösen"),
             {"Beschreibung speichern", QString::fromUtf8("Allianz auflösen")}},
            {"member", "Mitgliedschaft", "Verlassen", {"Allianz verlassen"}}};
        for (const Case& c : cases) {
            QJsonObject view = member_view();
            view["role"] = c.role;
            serve_member(view);
            BottomSheet* sheet = open([&] { SocialSheets::open_alliance(host); });
            QVERIFY(sheet);
            QWidget* fold = sheet->findChild<QWidget*>("administration");
            QWidget* head = fold->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).first();
            // Collected without a visibility filter, so a hidden title of the other role would be
            // found as well and break the count below.
            QStringList head_texts;
            for (QLabel* l : head->findChildren<QLabel*>()) head_texts << l->text();
            QVERIFY2(head_texts.contains(c.title), qPrintable(head_texts.join('|')));
            QVERIFY2(head_texts.contains(c.info), qPrintable(head_texts.join('|')));
            // The anchors match whole titles. Exactly one hit rules out a head that carries both
            // titles or the same one twice.
            QCOMPARE(head_texts.filter(QRegularExpression("^(Verwaltung|Mitgliedschaft)$")).size(), 1);
            QTest::mouseClick(head, Qt::LeftButton, {}, head->rect().center());
            step_seconds(0.2);
            // The comparison covers the full list in its order, so a button too many fails too,
            // such as "Allianz auflösen" in a member's fold.
            QCOMPARE(button_texts(fold), c.buttons);
            // Removed before the next role, so one sheet stands at a time.
            delete sheet;
        }
    }

    // The rank comes from a request of its own and is filled into a sheet that already stands. The
    // first half checks that it arrives, the second that a sheet deleted early is left alone.
    void the_rank_arrives_later_and_only_into_a_living_tile() {
        serve_member(member_view());
        server->on("GET /api/highscore/alliances", RequestResult::success(json(R"({"alliances": [{"rank": 3, "is_mine": true}]})")));
        // With a delay the sheet can stand before its rank is known, so the label is polled
        // instead of read once.
        server->delay = 0.2;
        BottomSheet* sheet = open([&] { SocialSheets::open_alliance(host); });
        QVERIFY(sheet);
        QVERIFY(step_until_done([&] { return sheet->findChild<QLabel*>("rank_value")->text() == "#3"; }));
        // Closed before the rank comes: nothing is touched.
        server->delay = 0.5;
        sheet = open([&] { SocialSheets::open_alliance(host); });
        QVERIFY(sheet);
        // Taken before the sheet is deleted. The following second is longer than the delay of 0.5,
        // so an answer still under way falls due after the sheet is gone; an access to the deleted
        // tile would then show as a crash, and a repeated request as a higher count.
        const int calls = server->count("GET /api/highscore/alliances");
        delete sheet;
        step_seconds(1.0);
        QCOMPARE(server->count("GET /api/highscore/alliances"), calls);
    }

    void directory_search_and_count() {
        server->on("GET /api/alliances", RequestResult::success(directory()));
        // The 2 is the id of the player's own alliance, so Kupferkrone is the entry that carries
        // "Deine Allianz".
        BottomSheet* sheet = open([&] { SocialSheets::open_alliance_directory(host, 2); });
        QVERIFY(sheet);
        QVERIFY(button_texts(sheet).filter("Bewerb").isEmpty()); // read-only
        QVERIFY(label_texts(sheet).contains("Deine Allianz"));
        QLineEdit* search = sheet->findChild<QLineEdit*>("directory_search");
        QLabel* count = sheet->findChild<QLabel*>("directory_count");
        // Runs frames first so that the filter has taken effect, then reads the tooltips of the
        // visible cards, which hold the names in full. Because of these frames it has to be called
        // before the count label is read, as the loop below does.
        auto names = [&] {
            step_seconds(0.1);
            QStringList out;
            for (QLabel* l : sheet->findChildren<QLabel*>("directory_name"))
                if (l->isVisibleTo(sheet)) out << l->toolTip();
            return out;
        };
        // The total stays at 4 throughout, since it includes the entry that is no record, so one
        // blank shows "3 von 4" although no card is filtered out. "straßenbauer" misses
        // "STRASSENBAUER" while "STRASSEN" hits it, because ß is not unfolded. The last row clears
        // the field and must bring back the plain wording.
        const struct {
            QString needle;
            QStringList names;
            QString count;
        } cases[] = {{" ", {"Sternenwacht", "Kupferkrone", QString::fromUtf8("Ölbund")}, QString::fromUtf8("3 von 4 Bündnissen")},
                     {"wacht sw", {"Sternenwacht"}, QString::fromUtf8("1 von 4 Bündnissen")},
                     {QString::fromUtf8("straßenbauer"), {}, QString::fromUtf8("0 von 4 Bündnissen")},
                     {"STRASSEN", {"Kupferkrone"}, QString::fromUtf8("1 von 4 Bündnissen")},
                     {QString::fromUtf8("öl"), {QString::fromUtf8("Ölbund")}, QString::fromUtf8("1 von 4 Bündnissen")},
                     {QString::fromUtf8("WÄCHTER"), {"Sternenwacht"}, QString::fromUtf8("1 von 4 Bündnissen")},
                     {"", {"Sternenwacht", "Kupferkrone", QString::fromUtf8("Ölbund")}, QString::fromUtf8("4 Bündnisse")}};
        for (const auto& c : cases) {
            search->setText(c.needle);
            QCOMPARE(names(), c.names);
            QCOMPARE(count->text(), c.count);
            // The empty note may be missing or merely hidden while there are hits, so both count
            // as absent; it must show exactly when no name is left.
            QCOMPARE(sheet->findChild<QLabel*>("directory_none") != nullptr && sheet->findChild<QLabel*>("directory_none")->isVisibleTo(sheet),
                     c.names.isEmpty());
        }
        delete sheet;
        server->on("GET /api/alliances", RequestResult::success(json(R"({"alliances": [{"id": 1, "name": "Solo"}]})")));
        // Opened without an own alliance and with a record that has no tag, leader, cap or points;
        // the card must cope with that and the total of 1 take the singular.
        sheet = open([&] { SocialSheets::open_alliance_directory(host); });
        QCOMPARE(sheet->findChild<QLabel*>("directory_count")->text(), QString::fromUtf8("1 Bündnis"));
    }

    // Goes through the sheet from top to bottom as the leader, sends a refused donation, and opens
    // it twice more to compare a member with the leader on the same answer.
    void upgrades_cards_and_donation() {
        server->on("GET /api/alliance/perks", RequestResult::success(perks_view()));
        GameState::instance().live_metal = 50;       // below 100: the slider still reaches 100
        // The fraction is there to show that the slider's limit is cut to 2345 and not rounded up
        // to 2346.
        GameState::instance().live_crystal = 2345.7;
        GameState::instance().live_deuterium = 0;
        BottomSheet* sheet = open([&] { SocialSheets::open_alliance_perks(host, true); });
        QVERIFY(sheet);
        // Level 10 and 11: fully built, full bar in OK, no cost row or button even for the leader.
        for (const char* key : {"tech_build_speed", "tech_defense"}) {
            // perks_view() lists a next cost for both of these techs, so the missing cost row
            // shows that the level decides before the cost does. Level 11 is treated like 10.
            QWidget* card = sheet->findChild<QWidget*>(key);
            QVERIFY(label_texts(card).contains("Vollausbau"));
            QVERIFY(!card->findChild<QWidget*>("tech_cost"));
            QCOMPARE(card->findChild<Emblem*>("tech_emblem")->tone, UiColors::OK);
        }
        QVERIFY(label_texts(sheet->findChild<QWidget*>("tech_defense")).contains("defense")); // no name: the key
        // Level 0 without a cost map: unlit emblem, "Stufe 0/10", no cost row.
        QWidget* yield = sheet->findChild<QWidget*>("tech_yield");
        QVERIFY(label_texts(yield).contains("Stufe 0/10"));
        // Unlit marks a tech that has not been started, in contrast to the two full ones, whose
        // emblems take the OK tone.
        QVERIFY(!yield->findChild<Emblem*>("tech_emblem")->lit);
        QVERIFY(!yield->findChild<QWidget*>("tech_cost"));
        // The line that the leader pays is meant for members, and this sheet was opened as the
        // leader.
        QVERIFY(!sheet->findChild<QLabel*>("leader_pays"));
        // Shop: cheapest first; the price equal to the points is affordable, one above is not.
        QStringList order;
        // Cards are recognised by their name prefix. The price tag is a KitPanel with the same
        // prefix and has to be left out by name, while the cast drops the buttons, pictures and
        // hint labels. findChildren() goes in tree order, so the names come out in the order the
        // cards were added.
        for (QWidget* w : sheet->findChildren<QWidget*>())
            if (w->objectName().startsWith("shop_") && w->objectName() != "shop_price" && qobject_cast<KitPanel*>(w))
                order << w->objectName();
        QCOMPARE(order, (QStringList{"shop_boost_25", "shop_mystery", "shop_shield_8h", "shop_boost_100"}));
        // The price of 400 equals my_points in perks_view(), so the comparison must include
        // equality.
        QVERIFY(sheet->findChild<QWidget*>("shop_shield_8h")->findChild<KitButton*>("shop_buy")->isEnabled());
        QWidget* dear = sheet->findChild<QWidget*>("shop_boost_100");
        QVERIFY(!dear->findChild<KitButton*>("shop_buy")->isEnabled());
        QVERIFY(dear->findChild<QWidget*>("shop_picture")->property("greyed").toBool());
        QCOMPARE(dear->findChild<KitPanel*>("shop_price")->findChild<QLabel*>()->text(), QString("401 Punkte"));
        QVERIFY(!sheet->findChild<QWidget*>("shop_mystery")->findChild<QLabel*>("shop_hint"));
        QVERIFY(label_texts(sheet->findChild<QWidget*>("shop_boost_25")).contains("boost_25")); // no title: the key
        // Sliders: bounded by the stock, at least 100, in steps of 100.
        QCOMPARE(sheet->findChild<StepSlider*>("donate_metal")->amount_maximum(), 100);
        // The upper end follows the stock and need not be a multiple of the step: 2345 with steps
        // of 100.
        QCOMPARE(sheet->findChild<StepSlider*>("donate_crystal")->amount_maximum(), 2345);
        QCOMPARE(sheet->findChild<StepSlider*>("donate_crystal")->step(), 100);
        sheet->findChild<StepSlider*>("donate_crystal")->set_amount(1200);
        // The figure beside the slider follows set_amount() without a tap.
        QCOMPARE(sheet->findChild<QLabel*>("donate_amount_crystal")->text(), UI::fmt_number(1200));
        shoot("alliance_upgrades");
        // The shop at the sheet's end.
        for (QScrollArea* area : sheet->findChildren<QScrollArea*>())
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        step_seconds(0.2);
        QCOMPARE(save_shot(window.get(), "alliance_upgrades_shop_390x844.png"), pixel_size(window.get()));

        // An all-zero donation is sent; the server's answer decides.
        QJsonValue sent;
        // The answer is a function here, so the request body can be kept for the check below.
        // `sent` is captured by reference and has to live as long as the handler can be called.
        server->on("POST /api/alliance/donate", [&sent](const QJsonValue& body) {
            sent = body;
            return RequestResult::failure("Wähle zuerst, was du spenden willst", 400);
        });
        // Takes back the 1200 set above; metal and deuterium were left at 0, so the whole donation
        // is zero.
        sheet->findChild<StepSlider*>("donate_crystal")->set_amount(0);
        QSignalSpy notices(&GameState::instance(), &GameState::notice);
        KitButton* donate = sheet->findChild<KitButton*>("donate");
        donate->click();
        QVERIFY(step_until_done([&] { return !notices.isEmpty(); }));
        // Each resource is named in the body even at 0, so the server gets the same three fields
        // for any donation.
        QCOMPARE(sent.toObject(), json(R"({"metal": 0, "crystal": 0, "deuterium": 0})"));
        QCOMPARE(notices.last()[1].value<QColor>(), UiColors::DANGER);
        // A refused donation must leave the button usable for another try, unlike the disband
        // button of the member form.
        QVERIFY(donate->isEnabled());
        delete sheet;

        // A member: costs without "Ausbauen", the line about the leader paying.
        server->on("GET /api/alliance/perks", RequestResult::success(json(R"({"techs": {"yield": 3},
            "next_costs": {"yield": {"metal": 32000}}})")));
        sheet = open([&] { SocialSheets::open_alliance_perks(host, false); });
        // Level 3 lies below the full build and a cost is known, so the cost row appears for a
        // member as well; the button to raise the tech depends on the role.
        QVERIFY(sheet->findChild<QWidget*>("tech_yield")->findChild<QWidget*>("tech_cost"));
        QVERIFY(!sheet->findChild<KitButton*>("tech_raise"));
        QVERIFY(sheet->findChild<QLabel*>("leader_pays"));
        delete sheet;
        // The same answer opened as the leader, so the button that now appears comes from the role
        // flag alone.
        sheet = open([&] { SocialSheets::open_alliance_perks(host, true); });
        QVERIFY(sheet->findChild<KitButton*>("tech_raise"));
    }

    // Runs from the empty sheet over the propose form to the cards. Successful actions replace the
    // sheet, so pointers taken before such a step are fetched anew afterwards.
    void diplomacy_cards_and_propose_form() {
        // Empty, member: zero tiles in TEXT_DIM, the member's empty text, no buttons.
        server->on("GET /api/alliance/treaties", RequestResult::success(json(R"({"treaties": "kaputt"})")));
        // A string stands where the list belongs; it has to be taken for an empty list, with zeros
        // in the tiles.
        BottomSheet* sheet = open([&] { SocialSheets::open_treaties(host, false); });
        QVERIFY(sheet);
        for (const char* tile : {"count_treaties", "count_wars", "count_open"}) {
            QCOMPARE(tile_value(sheet->findChild<QWidget*>(tile))->text(), QString("0"));
            QCOMPARE(text_colour(tile_value(sheet->findChild<QWidget*>(tile))), UiColors::TEXT_DIM);
        }
        QVERIFY(label_texts(sheet).contains(QString::fromUtf8("Noch hat eure Führung mit niemandem etwas vereinbart.")));
        QVERIFY(label_texts(sheet).contains(QString::fromUtf8("Verträge schlägt der Anführer vor.")));
        // button_texts() already leaves out the close button, so an empty list means that a member
        // has no action here.
        QVERIFY2(button_texts(sheet).isEmpty(), qPrintable(button_texts(sheet).join('|')));
        delete sheet;

        // Empty, leader: the leader's text, the form and the footer.
        server->on("GET /api/alliance/treaties", RequestResult::success(json(R"({"treaties": []})")));
        sheet = open([&] { SocialSheets::open_treaties(host, true); });
        QVERIFY(label_texts(sheet).contains(QString::fromUtf8("Schlag unten einen Vertrag vor oder erkläre einen Krieg.")));
        QVERIFY(sheet->findChild<KitButton*>("propose"));
        // The tag field takes no 9th character.
        QLineEdit* tag = sheet->findChild<QLineEdit*>("propose_tag");
        tag->setFocus();
        // Nine key presses go in and eight characters stay. Real key events are used so that the
        // limit is met the way a player meets it.
        type_text(tag, "ABCDEFGHI");
        QCOMPARE(tag->text(), QString("ABCDEFGH"));
        // Untouched choice: "nap"; two taps send it.
        QJsonValue sent;
        // Keeps the body for the checks of both proposals below, which run through this same
        // handler.
        server->on("POST /api/alliance/treaties/propose", [&sent](const QJsonValue& body) {
            sent = body;
            return RequestResult::success(QJsonObject{{"ok", true}});
        });
        QSignalSpy notices(&GameState::instance(), &GameState::notice);
        // The blanks around the tag test the trimming; the small letters are sent as typed and not
        // raised to capitals.
        tag->setText("  sw ");
        KitButton* propose = sheet->findChild<KitButton*>("propose");
        // The first tap only asks for confirmation, so the server has seen no request until the
        // second.
        propose->click();
        QCOMPARE(server->count("POST /api/alliance/treaties/propose"), 0);
        propose->click();
        QVERIFY(step_until_done([&] { return !notices.isEmpty(); }));
        QCOMPARE(sent.toObject(), json(R"({"tag": "sw", "kind": "nap"})"));
        QCOMPARE(notices.last()[0].toString(), QString("Vertrag vorgeschlagen"));
        // Reopened in its first state; "Krieg" sends war.
        QVERIFY(step_until_done([&] {
            // Exactly one sheet must stand, and not the old one. The old pointer is used for
            // comparison alone, because its sheet may already be gone.
            return visible_sheets(window.get()).size() == 1 && visible_sheets(window.get())[0] != sheet;
        }));
        step_seconds(0.6);
        sheet = visible_sheets(window.get())[0];
        QCOMPARE(sheet->findChild<QLineEdit*>("propose_tag")->text(), QString());
        QList<KitButton*> kinds = sheet->findChild<QWidget*>("propose_kind")->findChildren<KitButton*>();
        QCOMPARE(kinds.size(), 4);
        // The fourth choice is war, as the body sent below confirms.
        kinds[3]->click();
        sheet->findChild<QLineEdit*>("propose_tag")->setText("KK");
        // Empties the spy, or the wait below would end at once on the notice of the first
        // proposal.
        notices.clear();
        sheet->findChild<KitButton*>("propose")->click();
        sheet->findChild<KitButton*>("propose")->click();
        QVERIFY(step_until_done([&] { return !notices.isEmpty(); }));
        QCOMPARE(sent.toObject()["kind"].toString(), QString("war"));
        QCOMPARE(notices.last()[0].toString(), QString::fromUtf8("Kriegserklärung übermittelt"));
        step_seconds(0.6);
        // visible_sheets() returns a list of its own, so deleting the sheets does not disturb the
        // loop. The window has to be empty here, since the sheet reopens after a proposal and its
        // empty list would stay beside the cards.
        for (BottomSheet* s : visible_sheets(window.get()))
            delete s;

        // The cards, for a member and for the leader.
        server->on("GET /api/alliance/treaties", RequestResult::success(treaty_list()));
        sheet = open([&] { SocialSheets::open_treaties(host, false); });
        QList<KitPanel*> cards = sheet->findChildren<KitPanel*>("treaty_card");
        // Six cards for seven entries, as the string gets none. They keep the order of the list,
        // so the indices below are those of treaty_list().
        QCOMPARE(cards.size(), 6);
        QVERIFY(button_texts(sheet).isEmpty());
        // The highlight marks a card that waits for an answer, and a member sees it too although
        // the buttons are reserved for the leader.
        QVERIFY(cards[0]->property("highlighted").toBool());
        QVERIFY(label_texts(cards[0]).contains("Vorschlag der Gegenseite."));
        QVERIFY(label_texts(cards[1]).contains("Wartet"));
        QVERIFY(label_texts(cards[2]).contains("Die Gegenseite bietet Frieden an!"));
        QVERIFY(label_texts(cards[3]).contains(QString::fromUtf8("Friedensangebot unterbreitet — die Gegenseite muss zustimmen.")));
        QCOMPARE(cards[3]->findChild<QLabel*>("treaty_title")->text(), QString("war")); // no kind_name
        QVERIFY(label_texts(cards[4]).contains("Aktiv"));
        // The emblem takes its glyph from the kind and its tone from the state: a running trade
        // treaty is OK, an open declaration of war DANGER.
        QCOMPARE(cards[4]->findChild<Emblem*>("treaty_emblem")->glyph, QString("trade"));
        QCOMPARE(cards[4]->findChild<Emblem*>("treaty_emblem")->tone, UiColors::OK);
        // An open war declaration: DANGER title and emblem on a warm card.
        QCOMPARE(text_colour(cards[5]->findChild<QLabel*>("treaty_title")), UiColors::DANGER);
        QCOMPARE(cards[5]->findChild<Emblem*>("treaty_emblem")->tone, UiColors::DANGER);
        QCOMPARE(tile_value(sheet->findChild<QWidget*>("count_open"))->text(), QString("3"));
        // With two running wars the figure turns to DANGER, while the same tile was TEXT_DIM at
        // zero.
        QCOMPARE(text_colour(tile_value(sheet->findChild<QWidget*>("count_wars"))), UiColors::DANGER);
        delete sheet;

        sheet = open([&] { SocialSheets::open_treaties(host, true); });
        cards = sheet->findChildren<KitPanel*>("treaty_card");
        // The buttons follow who has to act. A proposal from the other side can be accepted or
        // declined, while our own at index 1 offers nothing and waits. When the other side offers
        // peace the button concludes it, when we did it still reads "Frieden anbieten", and a
        // running trade treaty has none.
        QCOMPARE(button_texts(cards[0]), (QStringList{"Annehmen", "Ablehnen"}));
        QVERIFY(button_texts(cards[1]).isEmpty());
        QCOMPARE(button_texts(cards[2]), QStringList{QString::fromUtf8("Frieden schließen")});
        QCOMPARE(button_texts(cards[3]), QStringList{"Frieden anbieten"});
        QVERIFY(button_texts(cards[4]).isEmpty());
        shoot("alliance_diplomacy");
        // "ended" tells that the war is over, which leads to the notice "Frieden geschlossen!"
        // below.
        server->on("POST /api/alliance/treaties/peace", RequestResult::success(QJsonObject{{"ended", true}}));
        notices.clear();
        // One tap is enough to make peace; unlike a proposal it asks no question first.
        cards[2]->findChildren<KitButton*>().first()->click();
        QVERIFY(step_until_done([&] { return !notices.isEmpty(); }));
        QCOMPARE(notices.last()[0].toString(), QString("Frieden geschlossen!"));
        // A failed accept enables its button again.
        server->on("POST /api/alliance/treaties/accept", RequestResult::failure("Zu spät", 400));
        step_seconds(0.6);
        // Fetched again because a successful answer replaces the sheet, so the earlier pointers to
        // it and its cards no longer hold.
        sheet = visible_sheets(window.get()).last();
        KitButton* accept = sheet->findChildren<KitPanel*>("treaty_card")[0]->findChildren<KitButton*>().first();
        notices.clear();
        // Keeps the request under way for a while; with an immediate answer the disabled state
        // checked right after the click could already be over.
        server->delay = 0.3;
        accept->click();
        QVERIFY(!accept->isEnabled());
        QVERIFY(step_until_done([&] { return !notices.isEmpty(); }));
        // The failure keeps this sheet in place, so the same button pointer is still valid and can
        // be used for another try.
        QVERIFY(accept->isEnabled());
    }
};

ORBANEL_VIEWS_TEST_MAIN(TestAllianceSheets)
#include "test_alliance_sheets.moc"
