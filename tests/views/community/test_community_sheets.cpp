// The bounties, profile and achievements sheets against a canned server: what each shows, the
// bounty form's two taps, body and reopen, the profile's tiles, editor and request forms, the
// achievements sheet's notices, sections and groups, other players' texts printed literally, and
// screenshots in portrait and landscape.
#include "api.h"
#include "community_test_support.h"
#include "frame_loop.h"
#include "game_state.h"
#include "kit_openers.h"
#include "profile_widgets.h"
#include "social_sheets.h"
#include "step_slider.h"
#include "synthetic_pointer.h"
#include "ui.h"
#include "ui_parts.h"
#include "wall_clock.h"

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace sp = synthetic_pointer;

namespace {
// The tags would be rendered by a label that takes rich text, so names and mottos built from this
// string show whether the sheets print other players' input character by character.
const QString MARKUP = "<b>Fett</b><img src=x>";
// One entry of the bounty list. The age of 7510 seconds is 2 h, 5 min and 10 s, which the list
// test expects as "vor 2h 05m 10s", and count is the number it expects before "Aussetzer".
QJsonObject bounty(const QString& target, bool on_me, bool by_me, int count = 1, double metal = 20000) {
    return {{"target", target},
            {"on_me", on_me},
            {"placed_by_me", by_me},
            {"reward", QJsonObject{{"metal", metal}, {"crystal", 5000}, {"deuterium", 0}}},
            {"count", count},
            {"oldest_at", iso_before(7510)}};
}
// A complete profile answer. The flag me also sets online, so the own profile reads "Online",
// while a foreign one takes the last-seen wording; there is no last-seen time in the record, which
// is why that wording stays vague ("vor einer Weile").
QJsonObject profile(bool me, int avatar = 7) {
    return {{"me", me},
            {"online", me},
            {"avatar_id", avatar},
            {"username", "Kaelen_Vor"},
            {"title", "Kommodore"},
            {"rank", 7},
            {"rank_high", 8},
            {"alliance", "Sternenwacht"},
            {"alliance_tag", "SW"},
            {"alliance_role", "leader"},
            {"motto", "Kristall glänzt, Metall hält."},
            {"points", 48200},
            {"planets", 3},
            {"achievement_points", 340},
            {"nests_cleared", 6},
            {"raids_won", 12},
            {"joined_at", iso_before(40 * 86400)}};
}
// One achievement record. kind and target_key follow from the group, so records of the same group
// form one series. stage counts from 0, and a record that is not earned is given an empty
// earned_at by its callers.
QJsonObject ach(int id, const QString& title, const QString& group, bool earned, const QString& at = {},
                int points = 10, double progress = 0, double threshold = 5, int stage = 0) {
    return {{"id", id},
            {"kind", group == "build" ? "building" : "fleet_total"},
            {"group", group},
            {"title", title},
            {"descr", "Eine Aufgabe für Kommandanten."},
            {"points", points},
            {"earned", earned},
            {"earned_at", at},
            {"progress", progress},
            {"threshold", threshold},
            {"sort_order", stage},
            {"stage", stage},
            {"stages", 3},
            {"target_key", group == "build" ? "metal_mine" : ""}};
}
// Five records in two series, with the numbers the sheet's head is checked against: 350 points at
// 100 per skill point make 3 points earned, 400 the next step and 50 still missing. With
// all_earned the points stay at 350 while skill_points rises to 10, so the full state has to come
// from skill_points and not from a division of the points.
QJsonObject achievements_view(bool all_earned = false) {
    QJsonArray list{
        ach(1, "Metallmine Stufe 1", "build", true, iso_before(2 * 3600), 10, 1, 1, 0),
        ach(2, "Metallmine Stufe 5", "build", true, iso_before(30 * 86400), 40, 5, 5, 1),
        ach(3, "Metallmine Stufe 10", "build", all_earned, all_earned ? iso_before(3600) : "", 90, 7, 10, 2),
        ach(4, "Flottenbau 1", "fleet", true, iso_before(26 * 3600), 10, 1, 1, 0),
        ach(5, "Flottenbau 25", "fleet", all_earned, all_earned ? iso_before(50) : "", 40, 20, 25, 1)};
    // toObject() returns a copy, so the reward fields reach the array only through the assignment
    // back to list[2] below.
    QJsonObject reward = list[2].toObject();
    reward["reward_kind"] = "resource_pack";
    reward["reward_name"] = "Rohstoffkiste";
    reward["reward"] = QJsonObject{{"metal", 5000}, {"crystal", 2500}};
    list[2] = reward;
    // The group totals are written out by hand and must be kept in step with the earned flags in
    // the list above: ids 1 and 2 of the build series and id 4 of the fleet series are earned in
    // both variants.
    const int earned_build = all_earned ? 3 : 2, earned_fleet = all_earned ? 2 : 1;
    // The groups differ on purpose: "build" has a points_total and is shown as "50 von 140 P.",
    // "fleet" has none and is shown as "10 P.", and "trade" has neither records nor a total.
    return {{"achievements", list},
            {"groups", QJsonArray{QJsonObject{{"key", "build"},
                                              {"name", "Aufbau"},
                                              {"total", 3},
                                              {"earned", earned_build},
                                              {"points", 50},
                                              {"points_total", 140}},
                                  QJsonObject{{"key", "fleet"},
                                              {"name", "Flotte"},
                                              {"total", 2},
                                              {"earned", earned_fleet},
                                              {"points", 10}},
                                  QJsonObject{{"key", "trade"}, {"name", "Handel"}, {"total", 0}}}},
            {"new", QJsonArray{"Metallmine Stufe 5", "Flottenbau 1"}},
            {"points", 350},
            {"points_per_skill_point", 100},
            {"skill_points", all_earned ? 10 : 3},
            {"skill_points_max", 10}};
}
} // namespace

// Each test cans its answers first, opens a sheet through SocialSheets or the kit openers, steps
// the frame loop until the sheet stands, and then reads the widgets by object name or by label
// text. The object names and the German texts are therefore part of what is tested: renaming a
// widget makes findChild return null here. init() gives a fresh portrait window and a pinned clock
// to every test.
class TestCommunitySheets : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> window;
    // Does not own the host; the pointer turns null by itself once the widget is destroyed.
    QPointer<QWidget> host;

    // The host is made from the new window, so it has to be replaced together with it; a host of
    // the previous window would not be usable.
    void open_window(QSize size) {
        window.reset(make_window(size));
        host = make_host(window.get());
    }
    // Returns the first visible sheet, or null when there is none. It cannot tell one sheet from
    // two, so tests that care about leftovers ask sheet_count() as well.
    BottomSheet* sheet() const {
        for (BottomSheet* s : window->findChildren<BottomSheet*>())
            if (s->isVisible()) return s;
        return nullptr;
    }
    // isVisible() adds 0 or 1, so hidden sheets that still exist are not counted.
    int sheet_count() const {
        int n = 0;
        for (BottomSheet* s : window->findChildren<BottomSheet*>())
            n += s->isVisible();
        return n;
    }
    // A sheet that is already visible satisfies the wait at once. Tests that open a second sheet
    // therefore call close_all() first, or check afterwards that what they found is the new one.
    // The result tells whether a sheet appeared, not whether it finished sliding.
    bool wait_sheet() {
        const bool ok = step_until_done([this] { return sheet() != nullptr; });
        step_seconds(0.6); // the sheet slides in
        return ok;
    }
    // Collects the labels that would show if the window does, including those scrolled out of
    // sight, and leaves out labels inside hidden parts such as a closed group body.
    QStringList texts(QWidget* root) const {
        QStringList out;
        for (QLabel* l : root->findChildren<QLabel*>())
            if (l->isVisibleTo(window.get())) out.append(l->text());
        return out;
    }
    // Matches a part of the text and, unlike texts(), also finds hidden labels. Returns null
    // without a match.
    QLabel* label_with(QWidget* root, const QString& text) const {
        for (QLabel* l : root->findChildren<QLabel*>())
            if (l->text().contains(text)) return l;
        return nullptr;
    }
    // Sends a pointer tap through the window instead of calling click(), so the widget must really
    // lie under that point. Order matters: scroll it into view, let the frames run, and only then
    // map its centre, since a position taken before the scroll would hit something else.
    void tap(QWidget* w) {
        if (BottomSheet* s = sheet()) s->scroll_area()->ensureWidgetVisible(w, 0, 0);
        step_seconds(0.1);
        sp::tap(window.get(), w->mapTo(window.get(), QPointF(w->rect().center())));
        step_seconds(0.1);
    }
    // Deletes the sheets outright instead of letting them close, so the next wait_sheet() cannot
    // pick up an old one. findChildren() returns a separate list, which stays valid while the
    // sheets go.
    void close_all() {
        for (BottomSheet* s : window->findChildren<BottomSheet*>())
            delete s;
        step_seconds(0.1);
    }

private slots:
    // Runs once before the first test; the services then serve all tests of this class.
    void initTestCase() { create_services(); }
    // The clock is pinned before anything is opened, because the ages and dates in the expected
    // texts are exact and are built relative to NOW.
    void init() {
        WallClock::set(NOW);
        open_window({390, 844});
    }
    // The window and its sheets go first, then the loop is stepped so that leftover work runs
    // without them, and the clock stays pinned until that is done.
    void cleanup() {
        window.reset();
        FrameLoop::instance().step(2);
        WallClock::reset();
    }

    // Covers the three kinds of entry (on the player, placed by the player, neither), a name with
    // tags and the slider ranges taken from the stock.
    void bounties_list_warning_and_cards() {
        CannedServer server;
        // The plain string between the objects is not a valid entry. "Mira_Solenne" stands behind
        // it, so finding her shows that a bad element does not end the list.
        server.on(
            "GET /api/bounties",
            RequestResult::success(QJsonObject{
                {"bounties", QJsonArray{bounty("Kaelen_Vor", true, true, 3),
                                        bounty("Kaelen_Vor", true, false), bounty(MARKUP, false, true, 2),
                                        "kein Eintrag", bounty("Mira_Solenne", false, false)}}}));
        // These stocks set the slider ranges checked below and have to be in place before the
        // sheet opens. The fraction is dropped: 8421.7 crystal gives a maximum of 8421.
        GameState::instance().live_metal = 57;
        GameState::instance().live_crystal = 8421.7;
        GameState::instance().live_deuterium = 0;
        SocialSheets::open_bounties(host);
        QVERIFY(wait_sheet());
        const QStringList all = texts(sheet());
        QVERIFY(all.contains("Kopfgelder"));
        // Two entries are on the player, yet the warning must appear once.
        QCOMPARE(all.filter("Auf deinen Kopf ist ein Preis ausgesetzt").size(), 1);
        // filter() matches parts of a text, so this counts the labels carrying the suffix: one for
        // each of the two entries with on_me. The first of them is also placed by the player and
        // must not get the other suffix too.
        QCOMPARE(all.filter("  (das bist du!)").size(), 2);
        QVERIFY(!all.contains(QString::fromUtf8("Kaelen_Vor  · von dir mitausgesetzt"))); // on me wins
        QVERIFY(all.contains(MARKUP + QString::fromUtf8("  · von dir mitausgesetzt")));
        // text() returns the same string whether a label renders tags or prints them, so the
        // comparison above is not enough and the text format is checked as well.
        QLabel* markup = label_with(sheet(), MARKUP);
        QCOMPARE(markup->textFormat(), Qt::PlainText);
        QVERIFY(all.contains("Mira_Solenne"));
        QVERIFY(all.contains(QString::fromUtf8("3 Aussetzer · seit vor 2h 05m 10s")));
        QVERIFY(!all.contains("Keine offenen Kopfgelder."));
        auto* metal = sheet()->findChild<StepSlider*>("bounty_metal");
        auto* crystal = sheet()->findChild<StepSlider*>("bounty_crystal");
        QCOMPARE(metal->amount_maximum(), 100); // a stock of 57 still gives 0 to 100
        QCOMPARE(crystal->amount_maximum(), 8421);
        QCOMPARE(sheet()->findChild<QLineEdit*>("bounty_target")->placeholderText(),
                 QString("Spielername des Ziels"));
        save_shot(window.get(), "community_bounties_390x844.png");
        // Window and host are both resized, and the frames that follow give the sheet time to
        // settle in landscape before the shot.
        window->resize(1280, 800);
        host->resize(1280, 800);
        step_seconds(0.6);
        save_shot(window.get(), "community_bounties_1280x800.png");
    }

    // A bare array instead of an object with "bounties" counts as an empty list and still opens
    // the sheet, while a failed request gives a notice and no sheet.
    void bounties_empty_list_and_failed_fetch() {
        CannedServer server;
        server.on("GET /api/bounties", RequestResult::success(QJsonArray{}));
        SocialSheets::open_bounties(host);
        QVERIFY(wait_sheet());
        QVERIFY(texts(sheet()).contains("Keine offenen Kopfgelder."));
        QVERIFY(texts(sheet()).filter("Auf deinen Kopf").isEmpty());
        // The first sheet has to go, or the count of 0 at the end would say nothing about the
        // failed fetch.
        close_all();
        server.on("GET /api/bounties", RequestResult::failure("Nicht angemeldet", 401));
        // The spy must exist before the sheet is opened, or the notice could be missed. Argument 0
        // of the signal is the text and argument 1 the colour.
        QSignalSpy notices(&GameState::instance(), &GameState::notice);
        SocialSheets::open_bounties(host);
        QVERIFY(step_until_done([&] { return !notices.isEmpty(); }));
        // Gives a sheet that opens late the chance to show up before the count.
        step_seconds(0.3);
        QCOMPARE(notices.last()[1].value<QColor>(), UiColors::DANGER);
        QCOMPARE(sheet_count(), 0);
    }

    // The first tap only changes the button's text, the second sends. Afterwards the form is
    // opened anew both when the server refuses and when it accepts, which is seen in the number of
    // GET requests: 1 for the first opening, 2 after the refusal, 3 after the success.
    void bounty_form_two_taps_body_and_reopen() {
        CannedServer server;
        server.on("GET /api/bounties", RequestResult::success(QJsonObject{{"bounties", QJsonArray{}}}));
        server.on("POST /api/bounties",
                  RequestResult::failure("Nicht genug Rohstoffe auf dem Heimatplaneten", 400));
        // The refresh after a successful placing needs some answer, but only the number of calls
        // is checked, so a failure will do.
        server.on("GET /api/overview", RequestResult::failure("egal", 500));
        // 25000 leaves room for the 12345 set below, while 1234 makes the crystal slider end at a
        // value that is not a multiple of 100.
        GameState::instance().live_metal = 25000;
        GameState::instance().live_crystal = 1234;
        GameState::instance().live_deuterium = 0;
        SocialSheets::open_bounties(host);
        QVERIFY(wait_sheet());
        auto* target = sheet()->findChild<QLineEdit*>("bounty_target");
        // The surrounding blanks must be gone in the body that is sent.
        target->setText("  Mira_Solenne  ");
        // 12345 comes to rest at 12300, shown as "12.3k". 1234 is kept exactly because it is the
        // whole stock; otherwise a player could not spend the last 34.
        sheet()->findChild<StepSlider*>("bounty_metal")->set_amount(12345);  // rests on the grid
        sheet()->findChild<StepSlider*>("bounty_crystal")->set_amount(1234); // the off-grid top
        QVERIFY(texts(sheet()).contains("12.3k"));
        auto* place = sheet()->findChild<KitButton*>("bounty_place");
        QSignalSpy notices(&GameState::instance(), &GameState::notice);
        place->click();
        QCOMPARE(place->text(), QString("Sicher? Nochmal tippen"));
        // A request sent by the first tap would have reached the server within these frames, so
        // the count of 0 means something.
        step_seconds(0.2);
        QCOMPARE(server.count("POST /api/bounties"), 0);
        place->click();
        // Checked before any frame runs: the button is locked within the click itself, so a third
        // tap cannot send the same bounty again.
        QVERIFY(!place->isEnabled());
        QVERIFY(step_until_done([&] {
            return server.count("POST /api/bounties") == 1 && server.count("GET /api/bounties") == 2;
        }));
        QJsonObject sent;
        // The loop runs to the end, so the latest matching request wins. The same loop is used
        // again below and then picks the second one.
        for (const CannedCall& c : server.calls)
            if (c.method == "POST" && c.path == "/api/bounties") sent = c.body.toObject();
        QCOMPARE(sent["target"].toString(), QString("Mira_Solenne"));
        QCOMPARE(sent["metal"].toVariant().toLongLong(), 12300LL);
        QCOMPARE(sent["crystal"].toVariant().toLongLong(), 1234LL);
        QCOMPARE(sent["deuterium"].toVariant().toLongLong(), 0LL);
        // toVariant().toLongLong() would also accept the text "12300", so this makes sure the
        // amount travels as a JSON number.
        QVERIFY(sent["metal"].isDouble() && sent["metal"].toDouble() == 12300.0);
        QVERIFY(step_until_done([&] { return !notices.isEmpty(); }));
        QCOMPARE(notices.first()[0].toString(), QString("Nicht genug Rohstoffe auf dem Heimatplaneten"));
        // The reopened sheet is a new widget. target and place still point into the old one and
        // must not be used from here on; place is looked up again before the next click.
        QVERIFY(wait_sheet());
        QCOMPARE(sheet_count(), 1); // the old sheet is gone, a fresh form stands
        QVERIFY(sheet()->findChild<QLineEdit*>("bounty_target")->text().isEmpty());
        QCOMPARE(sheet()->findChild<KitButton*>("bounty_place")->text(), QString("Aussetzen"));

        // Success: the notice, a refresh of the state, a fresh sheet.
        server.on("POST /api/bounties", RequestResult::success(QJsonObject{{"ok", true}}));
        // Taken before the clicks, so the refresh shows as an increase, whatever was fetched
        // earlier.
        const int overviews = server.count("GET /api/overview");
        place = sheet()->findChild<KitButton*>("bounty_place");
        notices.clear();
        place->click();
        place->click(); // an empty name and nothing set go out as they are
        QVERIFY(
            step_until_done([&] { return !notices.isEmpty() && server.count("GET /api/bounties") == 3; }));
        QCOMPARE(notices.first()[0].toString(), QString("Kopfgeld ausgesetzt"));
        QCOMPARE(notices.first()[1].value<QColor>(), UiColors::OK);
        QVERIFY(step_until_done([&] { return server.count("GET /api/overview") > overviews; }));
        for (const CannedCall& c : server.calls)
            if (c.method == "POST" && c.path == "/api/bounties") sent = c.body.toObject();
        // An empty target also proves that sent was overwritten, since it still held
        // "Mira_Solenne" from the refused request.
        QCOMPARE(sent["target"].toString(), QString());
        QCOMPARE(sent["metal"].toInt(), 0);
    }

    // Follows the own profile from the card through three stages of the editor: saving unchanged,
    // picking a picture without saving, and a save the server refuses.
    void own_profile_card_tiles_and_editor() {
        CannedServer server;
        server.on("GET /api/profile", RequestResult::success(profile(true, 0)));
        SocialSheets::open_profile(host);
        QVERIFY(wait_sheet());
        // Neither an id nor a name was given, so the path carries no query and means the player's
        // own profile.
        QCOMPARE(server.calls.first().path, QString("/api/profile"));
        const QStringList all = texts(sheet());
        QVERIFY(all.contains("Mein Profil"));
        QVERIFY(all.contains("Deine Visitenkarte: So sehen dich andere Kommandanten."));
        QVERIFY(all.contains(QString::fromUtf8("Kommodore · Rang 7")));
        // The role key "leader" is translated; the test of other profiles shows that an unknown
        // role is printed as it came.
        QVERIFY(all.contains(QString::fromUtf8("[SW] Sternenwacht · Anführer")));
        QVERIFY(all.contains("Online"));
        QVERIFY(all.contains(QString::fromUtf8("„Kristall glänzt, Metall hält.“")));
        // NOW less 40 days. A change to NOW changes this date as well.
        QVERIFY(all.contains(QString::fromUtf8("22.11.2025 · 40 Tage")));
        // Limited to direct children so that panels nested inside a tile are not counted. The
        // foreign profile without achievement_points has 3 tiles instead of 4.
        QCOMPARE(sheet()
                     ->findChild<QWidget*>("profile_tiles")
                     ->findChildren<KitPanel*>(Qt::FindDirectChildrenOnly)
                     .size(),
                 4);
        auto* avatar = sheet()->findChild<ProfileAvatar*>("profile_avatar");
        QVERIFY(!avatar->shows_picture()); // avatar 0: the silhouette
        int chosen = 0;
        for (KitButton* b : sheet()->findChildren<KitButton*>())
            if (b->property("avatar_chosen").toBool()) ++chosen;
        // Id 0 matches none of the tiles, so none may be marked.
        QCOMPARE(chosen, 0);
        // The save button stands in the footer, not in the column.
        KitButton* save = sheet()->findChild<KitButton*>("profile_save");
        QVERIFY(sheet()->footer() && sheet()->footer()->isAncestorOf(save));
        auto* motto = sheet()->findChild<QLineEdit*>("profile_motto");
        // The counter goes by characters, not bytes: the motto has 29 characters although its two
        // "ä" take two bytes each in UTF-8.
        QCOMPARE(sheet()->findChild<QLabel*>("profile_motto_count")->text(), QString("29 / 140"));
        // 140 letters of two bytes each are 280 bytes, so a limit measured in bytes would cut this
        // text.
        const QString full = QString::fromUtf8("ä").repeated(140);
        motto->setText(full);
        QCOMPARE(motto->text(), full);
        QCOMPARE(sheet()->findChild<QLabel*>("profile_motto_count")->text(), QString("140 / 140"));
        motto->setFocus();
        // Puts the cursor at the end without a selection. With selected text the key press would
        // replace it and the limit would not be put to the test.
        motto->end(false);
        QKeyEvent more(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, "x");
        QApplication::sendEvent(motto, &more);
        QCOMPARE(motto->text(), full);
        save_shot(window.get(), "community_profile_own_390x844.png");

        // Saving without a pick sends the id back as it came.
        server.on("POST /api/profile", RequestResult::success(QJsonObject{{"ok", true}}));
        QSignalSpy notices(&GameState::instance(), &GameState::notice);
        // Keeps the answer back long enough for the locked button to be seen.
        server.delay = 0.3;
        save->click();
        QVERIFY(!save->isEnabled()); // while the request is out
        QVERIFY(step_until_done([&] { return !notices.isEmpty(); }));
        QCOMPARE(notices.last()[0].toString(), QString("Profil gespeichert"));
        QVERIFY(save->isEnabled());
        server.delay = 0;
        QCOMPARE(server.calls.last().body.toObject()["avatar_id"].toInt(), 0);
        QCOMPARE(server.calls.last().body.toObject()["motto"].toString(), full);

        // Picking tile 7 changes the card at once and marks one tile; nothing is sent.
        const int calls = int(server.calls.size());
        KitButton* seven = sheet()->findChild<KitButton*>("avatar_7");
        seven->click();
        // Compared with the texture itself rather than with true, so the check also holds where
        // picture 7 cannot be loaded and the silhouette stays.
        QCOMPARE(avatar->shows_picture(), !UiParts::avatar_texture(7).isNull());
        chosen = 0;
        for (KitButton* b : sheet()->findChildren<KitButton*>())
            if (b->property("avatar_chosen").toBool()) ++chosen;
        QCOMPARE(chosen, 1);
        QVERIFY(seven->property("avatar_chosen").toBool());
        QCOMPARE(int(server.calls.size()), calls);
        // A failed save shows the error and enables the button again.
        server.on("POST /api/profile", RequestResult::failure("Unbekanntes Bild", 400));
        notices.clear();
        save->click();
        QVERIFY(step_until_done([&] { return !notices.isEmpty(); }));
        QCOMPARE(notices.last()[1].value<QColor>(), UiColors::DANGER);
        QVERIFY(save->isEnabled());
        // The refused request carried the new pick, while the first save had sent 0.
        QCOMPARE(server.calls.last().body.toObject()["avatar_id"].toInt(), 7);
        window->resize(1280, 800);
        host->resize(1280, 800);
        step_seconds(0.6);
        save_shot(window.get(), "community_profile_own_1280x800.png");
    }

    // Three foreign profiles in turn: one with tags in the name, motto and role, one looked up by
    // name, and a non-player with few fields.
    void other_profiles_request_forms_and_plain_text() {
        CannedServer server;
        // The record is changed step by step and canned again under the same route, where the
        // later answer replaces the earlier one.
        QJsonObject other = profile(false, 25);
        other.remove("achievement_points");
        other["alliance_role"] = "<i>Schatzmeister</i>";
        other["motto"] = MARKUP;
        other["username"] = MARKUP;
        server.on("GET /api/profile", RequestResult::success(other));
        SocialSheets::open_profile(host, 5, "Mira");
        QVERIFY(wait_sheet());
        QCOMPARE(server.calls.last().path, QString("/api/profile?user_id=5")); // the id wins
        const QStringList all = texts(sheet());
        QVERIFY(all.contains("Profil"));
        QVERIFY(all.contains("Wertung, Rang und Laufbahn dieses Kommandanten."));
        QVERIFY(all.contains(QString::fromUtf8("[SW] Sternenwacht · <i>Schatzmeister</i>")));
        QVERIFY(all.contains(QString::fromUtf8("„%1“").arg(MARKUP)));
        QVERIFY(all.contains("Zuletzt vor einer Weile"));
        // Goes over the whole sheet, so a label added later that shows foreign text is covered
        // too.
        for (QLabel* l : sheet()->findChildren<QLabel*>())
            if (l->text().contains("<")) QCOMPARE(l->textFormat(), Qt::PlainText);
        QVERIFY(!sheet()->findChild<ProfileAvatar*>("profile_avatar")->shows_picture()); // 25 names none
        QCOMPARE(sheet()
                     ->findChild<QWidget*>("profile_tiles")
                     ->findChildren<KitPanel*>(Qt::FindDirectChildrenOnly)
                     .size(),
                 3);
        // The editor belongs to the own profile: neither the save button nor a picture tile may
        // exist here, not even hidden, as findChild() would find those as well.
        QVERIFY(!sheet()->findChild<KitButton*>("profile_save"));
        QVERIFY(!sheet()->findChild<KitButton*>("avatar_1"));
        other["username"] = "Kaelen_Vor";
        other["motto"] = "Ich komme wieder – meistens nachts.";
        other["avatar_id"] = 3;
        server.on("GET /api/profile", RequestResult::success(other));
        close_all();
        SocialSheets::open_profile(host, 0, QString::fromUtf8("Jürgen Ä"));
        QVERIFY(wait_sheet());
        // The name goes out as percent-encoded UTF-8: "ü" becomes %C3%BC, the blank %20 and "Ä"
        // %C3%84.
        QCOMPARE(server.calls.last().path, QString("/api/profile?name=J%C3%BCrgen%20%C3%84"));
        save_shot(window.get(), "community_profile_other_390x844.png");
        window->resize(1280, 800);
        host->resize(1280, 800);
        step_seconds(0.6);
        save_shot(window.get(), "community_profile_other_1280x800.png");
        close_all();

        // A non-player without an alliance, with a long rank title: its chips wrap inside the
        // narrow screen.
        window->resize(390, 844);
        host->resize(390, 844);
        // The keys are left out rather than set to empty values, so the sheet must cope with
        // missing points, dates and alliance.
        server.on("GET /api/profile",
                  RequestResult::success(QJsonObject{{"is_npc", true},
                                                     {"username", "Xarr"},
                                                     {"rank", 12345},
                                                     {"title", QString::fromUtf8("Hüter der äußeren Brutkammern")}}));
        SocialSheets::open_profile(host, 0, "Xarr");
        QVERIFY(wait_sheet());
        QWidget* viewport = sheet()->scroll_area()->viewport();
        for (const QString& chip :
             {QString::fromUtf8("Hüter der äußeren Brutkammern · Rang 12345"), QString("Kein Spieler")}) {
            // Reset for each chip, so one that is missing fails with its own text in the message
            // instead of passing with the label of the previous one.
            QLabel* l = nullptr;
            for (QLabel* c : sheet()->findChildren<QLabel*>())
                if (c->text() == chip) l = c;
            QVERIFY2(l, qPrintable(chip));
            QVERIFY2(l->width() >= l->sizeHint().width(), qPrintable(chip)); // not cut
            // The chip's right edge in viewport coordinates. A chip that did not wrap could have
            // its full width and still reach past the 390 pixel screen.
            QVERIFY2(l->mapTo(viewport, QPoint(l->width(), 0)).x() <= viewport->width(), qPrintable(chip));
        }
        save_shot(window.get(), "community_profile_npc_390x844.png");
        const QStringList npc = texts(sheet());
        QVERIFY(npc.contains("Kein Spieler"));
        QVERIFY(npc.contains("Kein Spieler: eine Auskunft, keine Visitenkarte."));
        // A player without an alliance and a non-player are different cases: here the alliance
        // label is not built at all.
        QVERIFY(!npc.contains("Ohne Allianz"));
        QVERIFY(!sheet()->findChild<QLabel*>("profile_alliance"));
        // A value that is missing from the record shows as a lone dash.
        QVERIFY(npc.contains(QString::fromUtf8("–")));
    }

    // Checks the sheet from top to bottom with two records still open, then opens and closes a
    // group, and last opens a medal from a card.
    void achievements_notices_sections_and_groups() {
        CannedServer server;
        server.on("GET /api/achievements", RequestResult::success(achievements_view()));
        // Must stand before the sheet opens, because the two notices from the "new" list are
        // raised by then, in the order of that list.
        QSignalSpy notices(&GameState::instance(), &GameState::notice);
        SocialSheets::open_achievements(host);
        QVERIFY(wait_sheet());
        QCOMPARE(notices.size(), 2);
        QCOMPARE(notices[0][0].toString(), QString("Neuer Erfolg: Metallmine Stufe 5"));
        QCOMPARE(notices[1][0].toString(), QString("Neuer Erfolg: Flottenbau 1"));
        const QStringList all = texts(sheet());
        QVERIFY(all.contains("Erfolge"));
        QVERIFY(all.contains(QString::fromUtf8("Je 100 Erfolgspunkte ein Kommandantenpunkt, höchstens 10.")));
        // 350 points lie between 300 and 400, so the scale runs from 300 to 400, 50 are missing
        // and the next skill point is the 4th.
        QCOMPARE(sheet()->findChild<QLabel*>("ach_next")->text(), QString("noch 50 P."));
        QCOMPARE(sheet()->findChild<QLabel*>("ach_scale_left")->text(), QString("300"));
        QCOMPARE(sheet()->findChild<QLabel*>("ach_scale_right")->text(),
                 QString::fromUtf8("400 · Kommandantenpunkt 4 von 10"));
        // 3 of the 5 records are earned, and 3 of the 10 skill points.
        QVERIFY(all.contains("3/5") && all.contains("3/10"));
        QVERIFY(all.contains("Zuletzt erreicht") && all.contains(QString::fromUtf8("Als Nächstes")) &&
                all.contains("Gruppen"));
        // Latest first; the two new ones and the one of 2 h ago carry "Neu", the 26 h old one does not.
        QStringList showcase;
        // The panels are read in child order and the first label of each is its title. "Metallmine
        // Stufe 5" is 30 days old and so comes last, yet it carries "Neu" because the server names
        // it in "new".
        for (KitPanel* p :
             sheet()->findChild<QWidget*>("ach_recent")->findChildren<KitPanel*>("ach_showcase"))
            showcase.append(p->findChildren<QLabel*>().at(0)->text());
        QCOMPARE(showcase, (QStringList{"Metallmine Stufe 1", "Flottenbau 1", "Metallmine Stufe 5"}));
        QCOMPARE(texts(sheet()->findChild<QWidget*>("ach_recent")).count("Neu"), 3);
        // Closest to completion first: 20/25 before 7/10.
        QStringList next;
        // Exactly two cards exist at this point; cards inside the groups would turn up in this
        // search if they were built before a group is opened.
        for (KitPanel* c : sheet()->findChildren<KitPanel*>("ach_card"))
            next.append(c->property("ach_title").toString());
        QCOMPARE(next, (QStringList{"Flottenbau 25", "Metallmine Stufe 10"}));
        // stage 1 is the second step, counted from 0. The total is 2, the number of fleet records,
        // although each record claims 3 stages.
        QVERIFY(all.contains(QString::fromUtf8("Flotte · Stufe 2 von 2"))); // the series the records form
        // "Handel" matches nothing and is left out.
        QList<QWidget*> groups = sheet()->findChildren<QWidget*>("ach_group");
        QCOMPARE(groups.size(), 2);
        QVERIFY(!all.contains("Handel"));
        QVERIFY(all.contains("50 von 140 P.") && all.contains("10 P."));
        save_shot(window.get(), "community_achievements_390x844.png");

        // Opening a mixed group: the switch, open cards shown, earned ones built on first choice.
        KitPanel* head = groups[0]->findChild<KitPanel*>("ach_group_head");
        tap(head);
        QWidget* body = groups[0]->findChild<QWidget*>("ach_group_body");
        QVERIFY(body->isVisible());
        QCOMPARE(groups[0]->findChild<QLabel*>("ach_group_arrow")->text(), QString::fromUtf8("▼"));
        // The list for earned records exists from the start but is empty; the two cards appear
        // once "Erreicht 2" is chosen.
        QWidget* done_list = body->findChild<QWidget*>("ach_done_list");
        QVERIFY(body->findChild<QWidget*>("ach_switch"));
        QCOMPARE(done_list->findChildren<KitPanel*>("ach_card").size(), 0);
        QStringList choices;
        KitButton* reached = nullptr;
        for (KitButton* b : body->findChild<QWidget*>("ach_switch")->findChildren<KitButton*>()) {
            choices.append(b->text());
            if (b->text() == "Erreicht 2") reached = b;
        }
        QCOMPARE(choices, (QStringList{"Offen 1", "Erreicht 2"}));
        reached->click();
        step_seconds(0.1);
        QCOMPARE(done_list->findChildren<KitPanel*>("ach_card").size(), 2);
        QVERIFY(done_list->isVisible());
        step_seconds(0.6);
        window->resize(1280, 800);
        host->resize(1280, 800);
        step_seconds(0.6);
        save_shot(window.get(), "community_achievements_1280x800.png");
        // tap() scrolls and maps again, which matters here because the head has moved since the
        // change to landscape. Closing hides the body and does not delete it, so the pointer can
        // still be asked.
        tap(head);
        QVERIFY(!body->isVisible());

        // A tap on a card opens the medal view of that record.
        KitOpeners saved = kit_openers();
        QJsonObject shown;
        kit_openers().show_medal = [&shown](QWidget*, const QJsonObject& a) { shown = a; };
        // The first card is the one closest to completion, and its whole record must reach the
        // opener.
        tap(sheet()->findChildren<KitPanel*>("ach_card").first());
        QCOMPARE(shown["title"].toString(), QString("Flottenbau 25"));
        kit_openers() = saved;
    }

    // The two ends of the sheet: everything earned with the skill points at their cap, and an
    // answer without a usable list.
    void achievements_all_earned_empty_and_cap() {
        CannedServer server;
        server.on("GET /api/achievements", RequestResult::success(achievements_view(true)));
        SocialSheets::open_achievements(host);
        QVERIFY(wait_sheet());
        QStringList all = texts(sheet());
        QVERIFY(all.contains("Alles erreicht"));
        QVERIFY(!all.contains(QString::fromUtf8("Als Nächstes")));
        QVERIFY(all.contains("Kommandantenpunkte") && all.contains("Alle 10 verdient"));
        // At the cap there is no next step to fill a bar for.
        QVERIFY(!sheet()->findChild<QWidget*>("ach_head_bar"));
        QWidget* group = sheet()->findChildren<QWidget*>("ach_group").first();
        QVERIFY(texts(group).contains("Komplett"));
        tap(group->findChild<KitPanel*>("ach_group_head"));
        // With nothing open in the group there is nothing to switch between, so its three earned
        // cards are built on opening, without the extra choice a mixed group needs.
        QVERIFY(!group->findChild<QWidget*>("ach_switch"));
        QCOMPARE(group->findChildren<KitPanel*>("ach_card").size(), 3);
        close_all();

        // A text in place of the list is treated like an empty list. The points per skill point
        // are missing too, so the sheet falls back to the general sentence without numbers.
        server.on("GET /api/achievements", RequestResult::success(QJsonObject{{"achievements", "keine"}}));
        SocialSheets::open_achievements(host);
        QVERIFY(wait_sheet());
        all = texts(sheet());
        QVERIFY(all.contains("Noch keine Erfolge hinterlegt"));
        QVERIFY(all.contains(QString::fromUtf8("Jeder Erfolg zählt Punkte.")));
        QVERIFY(!all.contains("Gruppen") && !all.contains("Zuletzt erreicht"));
        // One tile remains when there are no skill points to report.
        QCOMPARE(sheet()
                     ->findChild<QWidget*>("ach_tiles")
                     ->findChildren<KitPanel*>(Qt::FindDirectChildrenOnly)
                     .size(),
                 1);
    }

    // Goes through the opener table instead of SocialSheets, as callers elsewhere in the program
    // can. Nothing in this class fills these three entries, so the check also shows that they are
    // registered without its help.
    void the_menu_and_rankings_reach_the_sheets() {
        QVERIFY(kit_openers().open_bounties && kit_openers().open_profile && kit_openers().open_achievements);
        CannedServer server;
        server.on("GET /api/profile", RequestResult::success(profile(false)));
        // An empty name with an id leads to the same request by user_id as opening the profile
        // directly.
        kit_openers().open_profile(host, 12, {});
        QVERIFY(wait_sheet());
        QCOMPARE(server.calls.last().path, QString("/api/profile?user_id=12"));
    }
};

ORBANEL_VIEWS_TEST_MAIN(TestCommunitySheets)
#include "test_community_sheets.moc"
