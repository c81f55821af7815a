// Plain rules of the root, login and game screens.
#include "events_rules.h"
#include "game_rules.h"
#include "login_rules.h"
#include "root_rules.h"
#include "test_support.h"

#include <QJsonArray>
#include <QJsonObject>
#include <cmath>

using namespace game_rules;

// Checks the shell's decisions as plain functions: each test passes in sizes, times, texts or
// arguments and compares the result, with no server or window. Questions about files go through a
// lambda over a list of names, and the time is handed in as a number. The tests don't depend on
// each other, but inside a test the order often counts, since BackPress and HeadDrag remember
// earlier calls and the layout inputs are changed step by step. The expected rectangles are mostly
// written as sums, so that the margins and gaps behind them stay visible.
class TestShellRules : public QObject {
    Q_OBJECT
private slots:
    void scene_admission_table() {
        const QStringList present = {"checks/cards.scene", "world3d/galaxy_check.scene", "tests/old.scene",
                                     "checks/readme.txt", "other/x.scene"};
        const auto exists = [&present](const QString& p) { return present.contains(p); };
        struct Case {
            const char* path;
            bool admitted;
        } cases[] = {
            {"res://checks/cards.scene", true},
            {"checks/cards.scene", true},
            {"res://world3d/galaxy_check.scene", true},
            {"res://checks/missing.scene", false},     // does not exist
            {"res://tests/old.scene", false},          // outside the scene folders
            {"res://other/x.scene", false},
            {"res://checks/readme.txt", false},        // not a scene file
            {"res://checks/../other/x.scene", false},  // climbs out of the folder
            {"res://checksum/x.scene", false},
            {"", false},
        };
        // The path serves as the failure message, so a broken row names itself.
        for (const Case& c : cases)
            QVERIFY2(root_rules::scene_admitted(c.path, exists) == c.admitted, c.path);

        // Arguments are read in order and the first admitted scene wins. The two before it land in
        // the rejected list in their order, "--shot" is passed over, and galaxy_check, though
        // admissible, is neither chosen nor rejected because the choice has already been made.
        const auto choice = root_rules::choose_scene(
            {"--shot=/tmp/a.png", "--scene=res://tests/old.scene", "--scene=res://checks/missing.scene",
             "--scene=res://checks/cards.scene", "--scene=res://world3d/galaxy_check.scene"},
            exists);
        QCOMPARE(choice.path, QString("res://checks/cards.scene"));
        QCOMPARE(choice.rejected, (QStringList{"res://tests/old.scene", "res://checks/missing.scene"}));
        QVERIFY(root_rules::choose_scene({"--scene=res://other/x.scene"}, exists).path.isEmpty());
    }

    // A missing argument and an unusable one differ: nullopt gives the default of 6.0, while an
    // empty, unreadable or infinite text falls to the lower bound of 0.5, as do numbers below it.
    void shot_delay_is_clamped() {
        QCOMPARE(root_rules::shot_delay(std::nullopt), 6.0);
        QCOMPARE(root_rules::shot_delay(QString("2.5")), 2.5);
        QCOMPARE(root_rules::shot_delay(QString("0.1")), 0.5);
        QCOMPARE(root_rules::shot_delay(QString("-3")), 0.5);
        QCOMPARE(root_rules::shot_delay(QString("bald")), 0.5);
        QCOMPARE(root_rules::shot_delay(QString("")), 0.5);
        QCOMPARE(root_rules::shot_delay(QString("inf")), 0.5);
    }

    void back_press_quits_only_on_a_quick_second_press() {
        root_rules::BackPress rule;
        using O = root_rules::BackPress::Outcome;
        QCOMPARE(rule.press(0.0), O::Hint); // the very first press never quits, even at start
        QCOMPARE(rule.press(2.4), O::Quit);

        // Each hint restarts the waiting time. The gaps here are 3.0, 2.6 and 1.4 s, and just the
        // last is short enough to quit; the 2.4 s above also was. Measured from the first hint at
        // 5.0, the press at 12.0 would be far too late.
        root_rules::BackPress slow;
        QCOMPARE(slow.press(5.0), O::Hint);
        QCOMPARE(slow.press(8.0), O::Hint);
        QCOMPARE(slow.press(10.6), O::Hint); // 2.6 s after the last hint
        QCOMPARE(slow.press(12.0), O::Quit);
    }

    // The arguments are the time shown and the time now, and the result is what is left of 0.35:
    // after 0.1 there remain 0.25. Past the minimum the result stays at 0.0 and does not go
    // negative.
    void overlay_stays_its_minimum() {
        QCOMPARE(root_rules::overlay_wait(1.0, 1.1), 0.25);
        QCOMPARE(root_rules::overlay_wait(1.0, 1.35), 0.0);
        QCOMPARE(root_rules::overlay_wait(1.0, 9.0), 0.0);
    }

    // The smaller of the two side ratios scales both sides, and fractions are cut off. For 1350 x
    // 680 the height gives 680 / 900, and 520 times that is 392.9, so 392. For 300 x 400 the
    // height again limits, although the width is too small as well. An empty size or a zero side
    // leaves the wanted size as it is.
    void first_window_fits_the_screen_in_portrait_shape() {
        const struct {
            QSize available;
            QSize expected;
        } cases[] = {
            {{1904, 1032}, {520, 900}}, // fits: never enlarged
            {{520, 900}, {520, 900}},
            {{1350, 680}, {392, 680}},  // a short desktop: the height limits
            {{1350, 899}, {519, 899}},  // one point short still shrinks both sides
            {{400, 1200}, {400, 692}},  // a narrow screen: the width limits
            {{300, 400}, {231, 400}},
            {{}, {520, 900}},           // no screen known
            {{0, 700}, {520, 900}},
        };
        for (const auto& c : cases)
            QCOMPARE(root_rules::fit_first_window(root_rules::FIRST_WINDOW, c.available), c.expected);
    }

    void launch_picture_by_aspect() {
        const QString fold = "assets/icons/ios/launch_fold.png", tablet = "assets/icons/ios/launch_ipad_pro_air.png",
                      phone = "assets/icons/ios/launch.png";
        QStringList present = {fold, tablet, phone};
        // The lambda holds the list by reference, so each new value given to present below changes
        // which files exist without a new lambda.
        const auto exists = [&present](const QString& p) { return present.contains(p); };
        // The ratio of width to height decides: 1.6 takes the fold picture, 1.0 the tablet one and
        // about 0.46 the phone one. When a picture is missing the choice falls back from fold to
        // tablet to phone, and with none left the path is empty.
        QCOMPARE(root_rules::launch_picture({1280, 800}, exists), fold);
        QCOMPARE(root_rules::launch_picture({800, 800}, exists), tablet);
        QCOMPARE(root_rules::launch_picture({390, 844}, exists), phone);
        QCOMPARE(root_rules::launch_picture({100, 0}, exists), fold); // height counts as at least 1
        present = {tablet, phone};
        QCOMPARE(root_rules::launch_picture({1280, 800}, exists), tablet);
        present = {phone};
        QCOMPARE(root_rules::launch_picture({1280, 800}, exists), phone);
        present = {};
        QVERIFY(root_rules::launch_picture({390, 844}, exists).isEmpty());
    }

    void preload_picks_pictures() {
        // The three lists stand for the buildings, map and resources folders, and the result keeps
        // that order. An ".import" entry counts as the picture it belongs to: metal_mine.png
        // appears once despite its two entries, and ui_mail.svg is found through its ".import"
        // entry alone. Names ending in _lg, _256 or _anim are left out, and an svg is taken from
        // the map list but not from the buildings.
        const QStringList paths = root_rules::preload_paths(
            {"metal_mine.png", "metal_mine.png.import", "shipyard_lg.png", "lab_256.png", "fx_anim.png",
             "notes.txt", "solar.svg"},
            {"ui_base.png", "ui_base.svg", "ui_radar_anim.png", "ui_mail.svg.import"},
            {"metal.png", "readme.md"});
        QCOMPARE(paths, (QStringList{"assets/game/buildings/metal_mine.png", "assets/game/map/ui_base.png",
                                     "assets/game/map/ui_base.svg", "assets/game/map/ui_mail.svg",
                                     "assets/game/resources/metal.png"}));
        // One of four done covers a quarter of the span: 0.05 + 0.5 / 4 = 0.175. With nothing to
        // load the result is the end of the span, which avoids a division by zero.
        QCOMPARE(root_rules::preload_progress(0.05, 0.55, 1, 4), 0.175);
        QCOMPARE(root_rules::preload_progress(0.05, 0.55, 0, 0), 0.55);
    }

    void login_validation_and_address() {
        // An empty result means valid. The name is trimmed before it is counted, so "  ab  " has 2
        // characters, and it is checked first: with both fields too short the message is about the
        // name.
        QCOMPARE(login_rules::validate("ab", "geheim123"), QString("Der Benutzername braucht mindestens 3 Zeichen"));
        QCOMPARE(login_rules::validate("  ab  ", "geheim123"), QString("Der Benutzername braucht mindestens 3 Zeichen"));
        QCOMPARE(login_rules::validate("ab", "x"), QString("Der Benutzername braucht mindestens 3 Zeichen"));
        QCOMPARE(login_rules::validate(" abc ", "12345"), QString("Das Passwort braucht mindestens 6 Zeichen"));
        QCOMPARE(login_rules::validate(" abc ", "      "), QString()); // the password is not stripped
        QCOMPARE(*login_rules::typed_host(" spiel.local:9000/ "), QString("http://spiel.local:9000"));
        QCOMPARE(*login_rules::typed_host("https://a.example:443//"), QString("https://a.example:443"));
        QCOMPARE(*login_rules::typed_host("http://127.0.0.1:7000"), QString("http://127.0.0.1:7000"));
        QVERIFY(!login_rules::typed_host("   ").has_value());
    }

    void login_form_margins_and_server_match() {
        // Narrow phone: the insets win; wide window: the form is centred at 560.
        QCOMPARE(login_rules::form_margins({520, 1125}, QMarginsF(0, 60, 0, 40)), QMarginsF(18, 76, 18, 48));
        QCOMPARE(login_rules::form_margins({520, 900}, QMarginsF(20, 0, 0, 0)), QMarginsF(32, 16, 18, 20));
        QCOMPARE(login_rules::form_margins({1441, 900}, QMarginsF()), QMarginsF(440, 16, 440, 20));

        // The address is listed twice and the later index, 2, is returned. The comparison is
        // exact, so a trailing slash is enough for -1; typed_host removes such slashes.
        const QStringList servers = {"https://a:1", "https://b:1", "https://a:1"};
        QCOMPARE(login_rules::matching_server(servers, "https://a:1"), 2);
        QCOMPARE(login_rules::matching_server(servers, "https://b:1"), 1);
        QCOMPARE(login_rules::matching_server(servers, "https://b:1/"), -1);
    }

    void keyboard_slide() {
        QCOMPARE(login_rules::keyboard_target(900, 0, 1, 850, 0), 0.0);
        // Keyboard of 300 px at scale 1 over a field ending at 800: field must end 12 above 600.
        QCOMPARE(login_rules::keyboard_target(900, 300, 1, 800, 0), -212.0);
        // Already slid by -100: the field's unshifted bottom is 900.
        QCOMPARE(login_rules::keyboard_target(900, 300, 1, 800, -100), -312.0);
        QCOMPARE(login_rules::keyboard_target(900, 300, 1, 100, 0), 0.0); // field above the keyboard
        double offset = 0;
        // A step covers 30 percent of the remaining way, as the last check shows with 0 to -30 for
        // a target of -100. After 60 steps the rest is 212 * 0.7^60, far below the tolerance.
        for (int i = 0; i < 60; ++i) offset = login_rules::keyboard_step(offset, -212);
        QVERIFY(qAbs(offset + 212) < 0.01);
        QCOMPARE(login_rules::keyboard_step(0, -100), -30.0);
    }

    void tabs_start_tab_and_texts() {
        QCOMPARE(tabs().size(), 6);
        QCOMPARE(tab_def("research").focus_building, QString("research_lab"));
        // An unknown name gives a definition that reports itself invalid, so callers have to ask
        // valid() before using it.
        QVERIFY(!tab_def("nirgends").valid());
        QCOMPARE(start_tab({}), QString("base"));
        // Unknown tabs are skipped and the first known one wins; without a usable argument the
        // start is "base".
        QCOMPARE(start_tab({"--tab=nirgends", "--tab=fleet"}), QString("fleet"));
        QCOMPARE(start_tab({"--tab=galaxy", "--tab=fleet"}), QString("galaxy"));
        QCOMPARE(badge_text(99), QString("99"));
        QCOMPARE(badge_text(100), QString("99+"));
        QCOMPARE(energy_text(-120), QString("-120"));
        QCOMPARE(energy_text(0), QString("0"));
        // Fractions are cut, not rounded. -3e9 does not fit in 32 bits and must still print in
        // full, while NaN and values too large for an integer become "0", since converting them
        // would be undefined.
        QCOMPARE(energy_text(41.9), QString("41"));
        QCOMPARE(energy_text(-3e9), QString("-3000000000"));
        QCOMPARE(energy_text(1e308), QString("0"));
        QCOMPARE(energy_text(std::nan("")), QString("0"));
        QVERIFY(stock_full(5000, 5000));
        QVERIFY(!stock_full(4999, 5000));
        QVERIFY(stock_full(0, 0)); // no storage known
    }

    // The arguments are the button's tab, the current place and the open console, empty if there
    // is none. An open console takes the lit look from the place, whose button then gets a look of
    // its own. An empty place does not light a button.
    void dock_look_table() {
        QCOMPARE(dock_look("base", "base", ""), DockLook::Lit);
        QCOMPARE(dock_look("galaxy", "base", ""), DockLook::Plain);
        QCOMPARE(dock_look("base", "base", "fleet"), DockLook::PlaceUnderConsole);
        QCOMPARE(dock_look("fleet", "base", "fleet"), DockLook::Lit);
        QCOMPARE(dock_look("research", "base", "fleet"), DockLook::Plain);
        QCOMPARE(dock_look("base", "", ""), DockLook::Plain);
    }

    void hud_layout_bar_and_rails() {
        // This one input is reused to the end of the test. A field keeps its value until it is set
        // again, so moving or dropping a block changes the cases after it.
        HudInput in;
        in.size = {520, 1125};
        in.insets = QMarginsF(0, 47, 0, 34);
        in.edge = 22;
        in.hud_row = 59;
        in.side = "unten";
        in.dock_min = {500, 74};
        in.buttons = {126, 59};
        in.chip_min = 120;
        HudLayout out = layout_hud(in);
        // The dock is centred, (520 - 500) / 2 = 10, and stands on the bottom inset. The top row
        // starts 8 below the top inset, 47 + 8 = 55, and the buttons end at the right limit: 498 -
        // 126 = 372.
        QCOMPARE(out.dock, QRectF(10, 1125 - 34 - 74, 500, 74));
        QCOMPARE(out.left, 22.0);
        QCOMPARE(out.right, 498.0);
        QVERIFY(!out.wide);
        QCOMPARE(out.chip, QRectF(22, 55, 150, 59));
        QCOMPARE(out.buttons, QRectF(372, 55, 126, 59));
        QCOMPARE(out.capsule, QRectF(22, 55 + 59 + 6, 476, 59));
        QCOMPARE(out.hud_bottom, 55 + 59 + 6 + 59 + 4.0);
        in.banner_shown = true;
        in.banner_height = 30;
        out = layout_hud(in);
        QCOMPARE(out.banner, QRectF(22, 55 + 59 + 6 + 59 + 4, 476, 30));
        // The banner starts at the former hud_bottom of 183 and pushes it down by its height and a
        // gap of 6, to 219. The console and the stage begin from this value.
        QCOMPARE(out.hud_bottom, 55 + 59 + 6 + 59 + 4 + 36.0);

        // Room 759 keeps the capsule in a second row; 760 puts it beside the chip.
        in.banner_shown = false;
        in.insets = QMarginsF();
        in.edge = 16;
        // The 32 are the two edges of 16, so the room between them is exactly 759.
        in.size = {759 + 32, 900};
        QVERIFY(!layout_hud(in).wide);
        in.size = {760 + 32, 900};
        out = layout_hud(in);
        QVERIFY(out.wide);
        QCOMPARE(out.capsule.x(), out.chip.right() + 10);
        QCOMPARE(out.capsule.y(), out.chip.y());

        // A long name widens the chip up to 330.
        in.name_overflow = name_overflow(400);
        QCOMPARE(layout_hud(in).chip.width(), 330.0);

        // Rail at the left: the top bar starts right of the dock.
        in.side = "links";
        in.dock_min = {88, 420};
        in.size = {1440, 900};
        out = layout_hud(in);
        // The rail is centred in height, (900 - 420) / 2 = 240. It ends at 98, and the bar starts
        // 10 further on.
        QCOMPARE(out.dock, QRectF(10, 240, 88, 420));
        QCOMPARE(out.left, 108.0);
        // Rail at the right: the top bar ends left of the dock's column.
        in.side = "rechts";
        in.size = {1125, 480};
        in.dock_min = {88, 420};
        out = layout_hud(in);
        // The rail takes x from 1029 to 1117, which leaves 8 to the screen's edge, and the bar
        // ends at 1019, again 10 away from it.
        QCOMPARE(out.dock.x(), 1125 - 104 + 8.0);
        QCOMPARE(out.right, 1125 - 104 - 2.0);
    }

    void console_form_and_placement() {
        // Both the width and the shape count. At 1000 wide the ratio drops from about 1.151 to
        // 1.149 between heights 869 and 870, and 999 is too narrow whatever the height. That the
        // height alone doesn't decide is seen below, where 1440 x 900 is beside.
        QVERIFY(console_beside({1000, 869}));
        QVERIFY(!console_beside({1000, 870}));
        QVERIFY(!console_beside({999, 400}));

        ConsoleInput in;
        in.size = {520, 1125};
        in.hud_bottom = 200;
        in.side = "unten";
        in.dock = QRectF(10, 1017, 500, 74);
        in.progress = 1;
        const SheetTops tops = sheet_tops(1125, 200);
        // The full sheet starts 8 below the bar. The half one takes the lower of two limits, here
        // 200 + 236.25 = 436.25 against 0.38 * 1125 = 427.5, so it keeps a distance from the bar
        // even when that is tall.
        QCOMPARE(tops.full, 208.0);
        QCOMPARE(tops.half, std::max(200 + 236.25, 0.38 * 1125));
        ConsolePlacement p = place_console(in);
        QVERIFY(!p.beside);
        // The sheet reaches 30 past the screen's bottom. body_bottom makes up for that and for the
        // dock: 30 hidden, 108 from the dock's top to the screen's end and a gap of 6, together
        // 144.
        QCOMPARE(p.panel, QRectF(0, tops.half, 520, 1125 - tops.half + 30));
        QCOMPARE(p.body_bottom, 30 + (1125 - 1017 + 6.0));
        in.detent = 1;
        QCOMPARE(place_console(in).panel.y(), tops.full);
        in.progress = 0; // slid out: the panel's top lies 30 below the screen
        QCOMPARE(place_console(in).panel.y(), 1125 + 30.0);

        in.size = {1440, 900};
        in.side = "links";
        in.dock = QRectF(10, 240, 88, 420);
        // Progress was 0 for the slid-out case and must be 1 again before the resting position can
        // be compared.
        in.progress = 1;
        p = place_console(in);
        QVERIFY(p.beside);
        // Beside the stage the panel is 576 wide, 0.4 of 1440, and keeps 10 to the right and
        // bottom edges. detent is still 1 from the sheet cases.
        QCOMPARE(p.panel, QRectF(1440 - 10 - 576, 206, 576, 900 - 206 - 10));
        QVERIFY(!p.grip);
        in.progress = 0.25;
        // The opacity runs ahead of the slide: a quarter of the way gives 0.4.
        QCOMPARE(place_console(in).opacity, 0.4);
    }

    void stage_frame_follows_dock_and_console() {
        ConsoleInput in;
        in.size = {520, 1125};
        in.insets = QMarginsF(0, 47, 0, 34);
        in.hud_bottom = 200;
        in.side = "unten";
        in.dock = QRectF(10, 1017, 500, 74);
        StageFrame f = stage_frame(in, 22, false);
        // With the console closed the frame runs from the bar's bottom to 6 above the dock, and
        // sits 10 closer to the screen's sides than the edge of 22.
        QCOMPARE(f.frame, QRectF(12, 200, 496, 1017 - 6 - 200));
        QVERIFY(!f.compact);
        in.detent = 0;
        f = stage_frame(in, 22, true);
        QVERIFY(f.compact);
        // An open sheet covers the dock, so the frame now ends 4 above the sheet's half position.
        QCOMPARE(f.frame.bottom(), sheet_tops(1125, 200).half - 4);

        in.size = {1440, 900};
        in.insets = QMarginsF();
        in.side = "links";
        in.dock = QRectF(10, 240, 88, 420);
        f = stage_frame(in, 16, true);
        QVERIFY(!f.compact);
        // The frame spans from the dock's right side at 98 to 4 before the console, which starts
        // at 854. It is 752 wide and runs down to the screen's bottom, since no dock lies below
        // it.
        QCOMPARE(f.frame, QRectF(98, 200, 1440 - 10 - 576 - 4 - 98, 700));

        // However little room is left, the frame keeps 40 x 40.
        in.size = {100, 120};
        in.side = "rechts";
        in.dock = QRectF(20, 40, 80, 74);
        f = stage_frame(in, 16, false);
        QCOMPARE(f.frame.size(), QSizeF(40, 40));
    }

    void events_banner_and_time_lines() {
        using namespace events_rules;
        const double now = 1'700'000'000; // 2023-11-14T22:13:20Z
        // A null title leaves the key out altogether, which is how the case without a title is
        // built.
        const auto ev = [](const char* title, bool running, const char* starts, const char* ends) {
            QJsonObject o{{"running", running}, {"starts_at", starts}, {"ends_at", ends}};
            if (title) o.insert("title", title);
            return o;
        };
        const char* past = "2023-11-13T00:00:00Z";
        const char* in_90_min = "2023-11-14T23:43:20Z";
        const char* in_2h = "2023-11-15T00:13:20Z";
        const char* in_1h = "2023-11-14T23:13:20Z";
        // A future event listed before a running one: the running one wins.
        QList<TimedEvent> list = TimedEvent::read_list({ev("Bald", false, in_90_min, in_2h), ev("Jetzt", true, past, in_1h),
                                              ev("Auch jetzt", true, past, in_2h)});
        // Two events are running; the first in the list is shown, with the time to its end.
        QCOMPARE(banner_text(list, now), QString("Jetzt — noch 1h 00m 00s"));
        // Two future events: the first in list order, even when the second starts sooner.
        list = TimedEvent::read_list({ev("Später", false, in_2h, ""), ev("Früher", false, in_90_min, "")});
        QCOMPARE(banner_text(list, now), QString("Später — startet in 2h 00m 00s"));
        list = TimedEvent::read_list({ev("Früher", false, in_90_min, "")});
        QCOMPARE(banner_text(list, now), QString("Früher — startet in 1h 30m 00s"));
        // 240 s later the text is 4 minutes shorter: the count follows the time passed in, not the
        // system clock.
        QCOMPARE(banner_text(list, now + 240), QString("Früher — startet in 1h 26m 00s"));
        // Only past events: no banner; their time line reads "fertig".
        list = TimedEvent::read_list({ev("Alt", false, past, past), QJsonValue(7), ev(nullptr, true, past, "")});
        // Three entries went in; the bare number is not an object and is dropped.
        QCOMPARE(list.size(), 2);
        QCOMPARE(banner_text(list.mid(0, 1), now), QString());
        QCOMPARE(time_line(list[0], now), QString("startet in fertig"));
        // No title: "Event"; running without an end: "fertig".
        QCOMPARE(list[1].title, QString("Event"));
        QCOMPARE(banner_text(list, now), QString("Event — noch fertig"));
        QCOMPARE(time_line(list[1], now), QString("läuft — endet in fertig"));
        // An "events" value that is not an array counts as an empty list. list_of hands its
        // entries on unchecked, so two numbers give a size of 2, and it is read_list that sorts
        // them out.
        QVERIFY(TimedEvent::list_of(QJsonObject{{"events", QJsonObject{}}}).isEmpty());
        QCOMPARE(TimedEvent::list_of(QJsonObject{{"events", QJsonArray{1, 2}}}).size(), 2);
    }

    void head_drag_rules() {
        using A = HeadDrag::Action;
        HeadDrag drag;
        QCOMPARE(drag.release(100, 0).action, A::None); // no press remembered
        drag.press(500, 0);
        // Moving up raises the detent by the way divided by the range: 100 / 200 = 0.5. The limits
        // are 1.0 and -1.2; unclamped, the next two moves would give 2.5 and -2.0.
        QCOMPARE(drag.move(400, 200).detent, 0.5);
        QCOMPARE(drag.move(0, 200).detent, 1.0);
        QCOMPARE(drag.move(900, 200).detent, -1.2);
        // 7 apart: a tap toggles; at detent exactly 0.5 it snaps to full.
        auto r = drag.release(507, 0.5);
        QCOMPARE(r.action, A::Snap);
        QCOMPARE(r.detent, 1.0);
        // A release ends the drag, so each case below needs its own press.
        QVERIFY(!drag.active());
        drag.press(500, 1);
        r = drag.release(493, 0.9);
        QCOMPARE(r.detent, 0.0);
        // 8 apart counts as a drag and snaps by the detent.
        drag.press(500, 0);
        // The same detent of 0.5 gave full after a tap and falls back to 0 after a drag.
        r = drag.release(492, 0.5);
        QCOMPARE(r.action, A::Snap);
        QCOMPARE(r.detent, 0.0);
        drag.press(500, 0);
        // The sheet closes just beyond -0.35; at exactly that value it snaps back to 0.
        QCOMPARE(drag.release(600, -0.36).action, A::Close);
        drag.press(500, 0);
        r = drag.release(600, -0.35);
        QCOMPARE(r.action, A::Snap);
        QCOMPARE(r.detent, 0.0);
    }
};

// The test object lives on main's stack for the whole run. The moc include below has to stay,
// because a class with Q_OBJECT declared in a .cpp needs its generated code there.
int main(int argc, char** argv) {
    TestShellRules test;
    return run_orbanel_test(argc, argv, &test);
}
#include "test_shell_rules.moc"
