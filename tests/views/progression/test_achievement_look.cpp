// How achievements look: symbol, tier and tone tables, the flat picture fallbacks, series order and
// the catalogue (one load, kept per server host and user), dates, stage diamonds, the dimming
// filter and the medal picture's check badge.
#include "achievement_look.h"
#include "api.h"
#include "frame_loop.h"
#include "resources.h"
#include "shell_test_support.h"
#include "ui.h"
#include "ui_parts.h"

#include <QJsonArray>
#include <QTest>

namespace ar = achievement_rules;

// QTest calls init() before each test slot, so a slot may fill the shared catalogue or change the
// host and username in Api::instance() without undoing it.
class TestAchievementLook : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        UI::create();
        Api::create();
    }
    // Without the reset, records left by an earlier slot could make has_catalogue() true, and
    // load_catalogue() would then send no request. Host and username are set again because the
    // catalogue slot ends on port 9200.
    void init() {
        AchievementLook::_reset();
        Api::instance().host = "http://127.0.0.1:9100";
        Api::instance().username = "ada";
    }

    void symbols_come_from_the_group_first_then_the_kind() {
        // A group that is set decides alone: "ships" with the group "nonsense" gives star, not the
        // fleet symbol of its kind. The kind counts when the group is empty. "rank" works as a
        // kind but not as a group.
        const struct {
            const char *kind, *group, *symbol;
        } cases[] = {
            {"ships", "trade", "trade"},   {"ships", "nonsense", "star"}, {"rank", "", "build"},
            {"ships", "rank", "star"},     {"", "", "star"},              {"spy", "", "explore"},
            {"alliance", "", "community"}, {"nest_level", "", "combat"},  {"unknown", "", "star"},
        };
        for (const auto& c : cases)
            QCOMPARE(AchievementLook::symbol_for(c.kind, c.group), QString(c.symbol));
    }

    void glow_tone_tier_and_tier_tone_tables() {
        QCOMPARE(ar::glow_for("research"), QString("violet"));
        QCOMPARE(ar::glow_for("explore"), QString("violet"));
        QCOMPARE(ar::glow_for("trade"), QString("warm"));
        QCOMPARE(ar::glow_for("rank"), QString("gold"));
        QCOMPARE(ar::glow_for("fleet"), QString("cyan"));
        QCOMPARE(ar::tone_for("rank"), UI::ENERGY);
        QCOMPARE(ar::tone_for("explore"), UiParts::TONE_VIOLET);
        // The last stage is gold, even when it is the only one; before it the first is bronze and
        // those between are silver. Stages out of range are held at the ends: 7 of 3 is gold, -1
        // of 3 is bronze.
        const struct {
            int stage, stages, tier;
        } tiers[] = {{0, 1, ar::GOLD},   {0, 0, ar::GOLD},   {0, 2, ar::BRONZE}, {1, 2, ar::GOLD},
                     {1, 3, ar::SILVER}, {7, 3, ar::GOLD},   {-1, 3, ar::BRONZE}, {2, 5, ar::SILVER}};
        for (const auto& t : tiers) QCOMPARE(ar::tier_of(t.stage, t.stages), t.tier);
        // Place tones run opposite to the tiers: index 0 belongs to the top tier, index 2 to the
        // lowest. Values past either end, here 9 and -2, take the nearest tone.
        QCOMPARE(ar::tier_tone(9), UiParts::PLACE_TONES[0]);
        QCOMPARE(ar::tier_tone(ar::SILVER), UiParts::PLACE_TONES[1]);
        QCOMPARE(ar::tier_tone(-2), UiParts::PLACE_TONES[2]);
    }

    void pictures_fall_back_to_the_old_badges() {
        QCOMPARE(ar::medal_path("fleet", 9), QString("assets/game/render3d/medal_fleet_gold.png"));
        QCOMPARE(ar::badge_for("star"), QString("badge_planets"));
        QCOMPARE(ar::badge_for("rank"), QString("badge_planets"));
        QCOMPARE(ar::badge_for("defense"), QString("badge_buildings"));
        QCOMPARE(ar::badge_for("combat"), QString("badge_xarr"));
        // A rendered medal is preferred; where none is rendered (no bronze rank) the badge stands in.
        const QImage star = AchievementLook::texture("star", ar::SILVER);
        // Two null images compare equal, so without this check a picture missing on both sides
        // would pass.
        QVERIFY(!star.isNull());
        QCOMPARE(star, Resources::image("assets/game/render3d/medal_star_silver.png"));
        const QImage rank = AchievementLook::texture("rank", ar::BRONZE);
        QVERIFY(!rank.isNull());
        QCOMPARE(rank, UiParts::game_texture("badges/badge_planets.png"));
    }

    void remember_orders_each_series_and_keeps_the_list() {
        // The thresholds of ids 2 and 3 are so close that they count as equal; sort_order then
        // puts 3 before 2. Id 1 comes last because of its threshold of 100, although its
        // sort_order is lower than that of id 2.
        QJsonArray list{
            QJsonObject{{"id", 1}, {"kind", "building"}, {"target_key", "metal_mine"}, {"threshold", 100}, {"sort_order", 2}},
            QJsonObject{{"id", 2}, {"kind", "building"}, {"target_key", "metal_mine"}, {"threshold", 10}, {"sort_order", 5}, {"earned", true}},
            "not a record",
            QJsonObject{{"id", 3}, {"kind", "building"}, {"target_key", "metal_mine"}, {"threshold", 10.00000001}, {"sort_order", 1}, {"earned", true}},
            QJsonObject{{"title", "ohne id"}},
            QJsonObject{{"id", 4}, {"title", "auch ohne Art"}},
        };
        AchievementLook::remember(list);
        QCOMPARE(list[0].toObject()["id"].toInt(), 1); // the caller's order stays
        QCOMPARE(list[2].toString(), QString("not a record"));
        QCOMPARE(list[3].toObject()["ach_stage"].toInt(), 0);
        QCOMPARE(list[1].toObject()["ach_stage"].toInt(), 1);
        QCOMPARE(list[0].toObject()["ach_stage"].toInt(), 2);
        // The flags stand in stage order, not list order: ids 3 and 2 are earned, id 1 is not.
        const QJsonArray flags{true, true, false};
        for (const int i : {0, 1, 3}) QCOMPARE(list[i].toObject()["ach_series"].toArray(), flags);
        // Records without kind and target key form one series; without an id they are not catalogued.
        QCOMPARE(list[4].toObject()["ach_stage"].toInt() + list[5].toObject()["ach_stage"].toInt(), 1);
        QVERIFY(AchievementLook::known(4).has_value());
        const auto gold = AchievementLook::known(1);
        QVERIFY(gold);
        // The tier follows from the place in the series, not from being earned: id 1 is unearned,
        // but as stage 2 of 3 it is the last and so gold.
        QCOMPARE(gold->tier, ar::GOLD);
        QCOMPARE(gold->symbol, QString("build"));
        QCOMPARE(gold->series, (QList<bool>{true, true, false}));
        QCOMPARE(AchievementLook::known(3)->tier, ar::BRONZE);
        QCOMPARE(AchievementLook::known(2)->tier, ar::SILVER);
        QVERIFY(!AchievementLook::known(99));
    }

    void the_catalogue_loads_once_and_belongs_to_its_host_and_user() {
        CannedServer server;
        // Keeps the first request unanswered while the second call is made, so that call meets a
        // running load and not a filled catalogue.
        server.delay = 0.1;
        server.on("GET /api/achievements",
                  RequestResult::success(QJsonObject{{"achievements", QJsonArray{QJsonObject{{"id", 7}, {"kind", "ships"}}}}}));
        AchievementLook::load_catalogue();
        AchievementLook::load_catalogue(); // while the first runs
        QVERIFY(step_until_done([] { return AchievementLook::has_catalogue(); }));
        AchievementLook::load_catalogue(); // filled: no request
        QCOMPARE(server.count("GET /api/achievements"), 1);
        QCOMPARE(AchievementLook::known(7)->symbol, QString("fleet"));

        Api::instance().username = "bea"; // another player on the same server
        QVERIFY(!AchievementLook::has_catalogue());
        QVERIFY(!AchievementLook::known(7));
        // The name goes back to ada first, so the host is the one difference from the key the
        // catalogue was loaded under.
        Api::instance().username = "ada";
        Api::instance().host = "http://127.0.0.1:9200"; // the same name on another server
        QVERIFY(!AchievementLook::has_catalogue());
    }

    void a_failed_load_is_silent_and_tried_again() {
        CannedServer server; // answers 404
        AchievementLook::load_catalogue();
        QVERIFY(step_until_done([&] { return server.count("GET /api/achievements") == 1 && AchievementLook::catalogue_requests() == 1; }));
        FrameLoop::instance().step(2);
        QVERIFY(!AchievementLook::has_catalogue());
        // A failed load must not go on counting as running, or this call would be ignored like the
        // second call in the slot above.
        AchievementLook::load_catalogue();
        QVERIFY(step_until_done([&] { return server.count("GET /api/achievements") == 2; }));
    }

    void dates_are_cut_by_position() {
        QCOMPARE(ar::date_text("2026-03-07T10:00:00Z"), QString("07.03.2026"));
        QCOMPARE(ar::date_text("2026-03-07"), QString("07.03.2026"));
        // The one-digit month moves the day out of its fixed place, so the result is empty and not
        // a shifted date.
        QCOMPARE(ar::date_text("2026-3-07"), QString());
        QCOMPARE(ar::date_text(""), QString());
    }

    void stage_diamonds() {
        QVERIFY(ar::stage_pips({}, 0).isEmpty());
        // Centres lie 12 apart, starting at x = 6. Stage 1 is the marked one: its diamond reaches
        // 5 from the centre instead of 3.6, so its box starts at 18 - 5 = 13. Unfilled, it is
        // drawn at 0.75, while the unfilled stage 2 gets 0.4.
        const QList<ar::Pip> pips = ar::stage_pips({true, false, false}, 1);
        QCOMPARE(pips.size(), 3);
        QCOMPARE(pips[0].diamond.boundingRect(), QRectF(6 - 3.6, 6 - 3.6, 7.2, 7.2));
        QCOMPARE(pips[1].diamond.boundingRect(), QRectF(18 - 5, 1, 10, 10));
        QVERIFY(pips[0].filled && !pips[1].filled);
        QCOMPARE(pips[1].opacity, 0.75);
        QCOMPARE(pips[2].opacity, 0.4);
        QCOMPARE(pips[0].tone, ar::tier_tone(ar::BRONZE));
        QCOMPARE(pips[2].tone, ar::tier_tone(ar::GOLD));
        // Stage 5 lies outside the two flags, so neither diamond is enlarged.
        for (const ar::Pip& p : ar::stage_pips({false, false}, 5)) QCOMPARE(p.diamond.boundingRect().width(), 7.2);
        QWidget* empty = AchievementLook::stage_pips({}, 0);
        QCOMPARE(empty->minimumWidth(), 0);
        delete empty;
    }

    void the_dimming_filter_greys_toward_cool_and_keeps_alpha() {
        QImage red(1, 1, QImage::Format_ARGB32);
        red.setPixel(0, 0, qRgba(255, 0, 0, 128));
        // The second argument is the share of grey, the third the brightness. Red has a luminance
        // of 76.245, which the three cool factors turn into 64, 70 and 84.
        const QRgb full = ar::dimmed(red, 1.0, 1.0).pixel(0, 0);
        const double lum = 0.299 * 255;
        QCOMPARE(qRed(full), int(std::lround(lum * 0.84)));
        QCOMPARE(qGreen(full), int(std::lround(lum * 0.92)));
        QCOMPARE(qBlue(full), int(std::lround(lum * 1.10)));
        QCOMPARE(qAlpha(full), 128);
        QCOMPARE(ar::dimmed(red, 0.0, 1.0).pixel(0, 0), red.pixel(0, 0));
        QCOMPARE(qRed(ar::dimmed(red, 0.0, 0.5).pixel(0, 0)), 128);
        // Made once per look: the same picture data comes back.
        const QImage a = AchievementLook::dimmed_texture("fleet", ar::GOLD, AchievementLook::OPEN);
        QVERIFY(!a.isNull());
        // The image a still holds its pixel data, so an equal address means shared data and not a
        // new buffer in freed memory.
        QCOMPARE(AchievementLook::dimmed_texture("fleet", ar::GOLD, AchievementLook::OPEN).constBits(), a.constBits());
        QVERIFY(AchievementLook::dimmed_texture("fleet", ar::GOLD, AchievementLook::NEAR) != a);
    }

    void the_check_badge_grows_with_the_medal() {
        // The badge grows much more slowly than the medal: 26 more on the medal add 3 to the
        // badge.
        QCOMPARE(ar::check_diameter(30), 16);
        QCOMPARE(ar::check_diameter(56), 19);
    }
};

ORBANEL_VIEWS_TEST_MAIN(TestAchievementLook)
#include "test_achievement_look.moc"
