// The intro coach's rules over a fake state: the decision (energy, full queue, short, wait, busy,
// finish), the bar, the anchor rules, the action button, the card's placement and the ring's shape,
// and the stored progress per server and account (escaping of section names, a file that does not
// read is left alone).
#include "coach_progress.h"
#include "coach_rules.h"
#include "settings_file.h"
#include "shell_test_support.h"
#include "ui.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTest>

namespace cr = coach_rules;

namespace {
// A fixed clock in whole seconds. Job times are written as offsets from it, so the remaining times
// in the expected notes come out exact, whenever the test runs.
constexpr double NOW = 1'800'000'000;

// The cast drops fractions of a second, so offsets from NOW should be whole seconds. UTC keeps the
// text independent of the machine's time zone.
QString iso(double unix_seconds) {
    return QDateTime::fromSecsSinceEpoch(qint64(unix_seconds), Qt::UTC).toString(Qt::ISODate);
}

// Game state held in public fields that a test sets directly, while the rules read it through the
// CoachFacts interface. Untouched, it describes a new player: no levels, no ships, empty queues,
// balanced energy and enough stock that costs do not get in the way.
class FakeFacts : public cr::CoachFacts {
public:
    QHash<QString, int> buildings, research;
    // Below zero is a deficit and brings up the energy step; exactly 0 counts as balanced.
    double energy = 0;
    bool ships = false;
    // Keyed by the singular kind, "building" or "ship", unlike the plural categories used in defs.
    QHash<QString, QList<QJsonObject>> queues;
    // With two slots, one queued job leaves room for another and two jobs make the queue full.
    int slot_count = 2;
    QHash<QString, QJsonObject> defs; // "category/key"
    double metal = 1e6, crystal = 1e6, deuterium = 1e6;

    bool has_planet() const override { return true; }
    // QHash::value gives 0 for a key that is not there, so an unset building reads as level 0.
    int building_level(const QString& key) const override { return buildings.value(key); }
    int research_level(const QString& key) const override { return research.value(key); }
    double energy_balance() const override { return energy; }
    bool has_ship() const override { return ships; }
    QList<QJsonObject> queue(const QString& kind) const override { return queues.value(kind); }
    int queue_slots() const override { return slot_count; }
    // A key that was not set gives an empty object, that is, a definition without cost or
    // requirements. Most cases below rely on this and define just the one item they are about.
    QJsonObject definition(const QString& category, const QString& key) const override {
        return defs.value(category + "/" + key);
    }
    // A resource the cost does not name reads as 0, so an empty cost is affordable. A stock equal
    // to the cost is enough.
    bool can_afford(const QJsonObject& c) const override {
        return metal >= c.value("metal").toDouble() && crystal >= c.value("crystal").toDouble() &&
               deuterium >= c.value("deuterium").toDouble();
    }
    QStringList missing_requirements(const QJsonValue& req) const override {
        QStringList out;
        for (const QJsonValue& v : req.toArray()) {
            const QString key = v["key"].toString();
            const int level = v["level"].toInt();
            // A requirement does not say whether its key is a building or a research, so the
            // higher of the two levels counts. With energy_tech at 1 and level 2 asked for, the
            // entry reads "energy_tech Stufe 2".
            if (std::max(buildings.value(key), research.value(key)) < level)
                out.append(QString("%1 Stufe %2").arg(display_name(key)).arg(level));
        }
        return out;
    }
    QString display_name(const QString& key) const override {
        static const QHash<QString, QString> names{{"solar_plant", "Solarkraftwerk"},
                                                   {"metal_mine", "Metallmine"},
                                                   {"research_lab", "Forschungslabor"},
                                                   {"robotics_factory", "Roboterfabrik"}};
        // Keys without a name come back unchanged, which is why some expected notes contain
        // "shipyard" or "energy_tech" instead of a German name.
        return names.value(key, key);
    }
    double stock(const QString& r) const override {
        // Any key other than metal and crystal is answered with the deuterium stock.
        return r == "metal" ? metal : r == "crystal" ? crystal : deuterium;
    }
    double now() const override { return NOW; }

    // Steps 1 to 5 done (resource display seen, power plant and three mines at level 1).
    void first_five() {
        // Only steps 2 to 5 leave a trace in the facts. Step 1 counts as done through the seen
        // argument of decide(), so a case needs both.
        for (const char* k : {"solar_plant", "metal_mine", "crystal_mine", "deuterium_synth"})
            buildings[k] = 1;
    }
};

// Builds one queue entry. A start after NOW stands for a job that is still waiting for a slot; a
// start before NOW for one under way.
QJsonObject job(const QString& key, int level, double started, double finish) {
    return {
        {"item_key", key}, {"target_level", level}, {"started_at", iso(started)}, {"finish_at", iso(finish)}};
}
} // namespace

// Each slot that needs game state makes its own FakeFacts, so nothing carries over from one slot
// to the next. The progress slot is the one that works on a settings file on disk, and it clears
// that up itself.
class TestCoachRules : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UI::create(); }

    void the_decision_follows_the_state() {
        struct Case {
            const char* name;
            std::function<void(FakeFacts&)> setup;
            bool seen;
            QString id, state, note;
        };
        const QList<Case> cases = {
            {"a new player starts at the resource display", [](FakeFacts&) {}, false, "resources", "todo",
             ""},
            {"the first build step", [](FakeFacts&) {}, true, "solar_plant", "todo", ""},
            {"an energy deficit after the mines",
             [](FakeFacts& f) {
                 f.first_five();
                 f.energy = -20;
             },
             true, "energy", "todo", ""},
            {"a balanced grid moves on to the laboratory",
             [](FakeFacts& f) {
                 f.first_five();
                 f.energy = 0;
             },
             true, "research_lab", "todo", ""},
            {"a later deficit goes back to the energy step",
             [](FakeFacts& f) {
                 // Being past the energy step is not remembered: laboratory and energy research
                 // are done, yet a balance of -5 brings the guide back to it.
                 f.first_five();
                 f.buildings["research_lab"] = 1;
                 f.research["energy_tech"] = 1;
                 f.energy = -5;
             },
             true, "energy", "todo", ""},
            {"a queued power plant with a full queue makes the metal mine wait for a slot",
             [](FakeFacts& f) {
                 // The queued power plant counts as handled, so the metal mine is the first open
                 // step, but both slots are taken. The note names the job that ends first, at 90
                 // seconds, and not the one that ends at 200.
                 f.queues["building"] = {job("solar_plant", 1, NOW - 10, NOW + 90),
                                         job("crystal_mine", 1, NOW + 90, NOW + 200)};
             },
             true, "metal_mine", "full",
             "Deine Bauschlange ist voll. Sobald Solarkraftwerk fertig ist (noch 1m 30s), geht es weiter."},
            {"a free slot but too little metal",
             [](FakeFacts& f) {
                 // One job in two slots leaves room, so the cost is what stops the mine. Level 1
                 // costs the plain base of 60 metal; 60 - 20.2 = 39.8 is missing and shown as 40.
                 // The 15 crystal are in stock and not mentioned.
                 f.queues["building"] = {job("solar_plant", 1, NOW - 10, NOW + 90)};
                 f.defs["buildings/metal_mine"] = {{"base", QJsonObject{{"metal", 60}, {"crystal", 15}}},
                                                   {"factor", 1.5}};
                 f.metal = 20.2;
             },
             true, "metal_mine", "short",
             "Dafür fehlen noch 40 Metall. Deine Minen fördern weiter, gleich reicht es."},
            {"a missing requirement while the laboratory is under way",
             [](FakeFacts& f) {
                 f.first_five();
                 // The queued laboratory moves the guide on to the research, whose requirement
                 // still fails because the laboratory stands at level 0. As the missing item is
                 // being built, the note gives its remaining 65 seconds as "1m 05s" and does not
                 // list the requirement.
                 f.queues["building"] = {job("research_lab", 1, NOW - 5, NOW + 65)};
                 f.defs["researches/energy_tech"] = {
                     {"requires", QJsonArray{QJsonObject{{"key", "research_lab"}, {"level", 1}}}}};
             },
             true, "energy_tech", "wait",
             "Forschungslabor ist in Arbeit (noch 1m 05s). Danach geht es hier weiter."},
            {"a missing requirement with nothing under way lists it",
             [](FakeFacts& f) {
                 f.first_five();
                 f.buildings["research_lab"] = 1;
                 // Level 1 completes the guide's own energy_tech step but not the level 2 that the
                 // drive asks for. With nothing in the queue to wait for, the note falls back to
                 // the list from missing_requirements().
                 f.research["energy_tech"] = 1;
                 f.defs["researches/combustion_drive"] = {
                     {"requires", QJsonArray{QJsonObject{{"key", "energy_tech"}, {"level", 2}}}}};
             },
             true, "combustion_drive", "wait", "Dafür fehlt noch: energy_tech Stufe 2."},
            {"everything left is done or queued: the last queued step is busy, waiting for a slot",
             [](FakeFacts& f) {
                 f.first_five();
                 f.buildings["research_lab"] = 1;
                 f.research["energy_tech"] = 1;
                 f.research["combustion_drive"] = 1;
                 f.buildings["robotics_factory"] = 2;
                 f.ships = true;
                 // The start lies 30 seconds ahead, so the job has no slot yet and the note says
                 // so in place of a remaining time. Owning a ship completes the last step, which
                 // leaves the queued shipyard as the one thing to show.
                 f.queues["building"] = {job("shipyard", 1, NOW + 30, NOW + 100)};
             },
             true, "shipyard", "busy", "shipyard ist in Arbeit (wartet auf einen freien Bauplatz)."},
            {"step 1 with a full queue shows the full note",
             [](FakeFacts& f) {
                 // The resource display needs no slot, yet it reports the full queue as well. The
                 // step itself stays "resources" until it has been seen.
                 f.queues["building"] = {job("metal_mine", 1, NOW - 1, NOW + 9),
                                         job("crystal_mine", 1, NOW + 9, NOW + 20)};
             },
             false, "resources", "full",
             "Deine Bauschlange ist voll. Sobald Metallmine fertig ist (noch 9s), geht es weiter."},
            {"a robotics factory queued to level 1 does not count for level 2",
             [](FakeFacts& f) {
                 f.first_five();
                 f.buildings["research_lab"] = 1;
                 f.research["energy_tech"] = 1;
                 f.research["combustion_drive"] = 1;
                 f.queues["building"] = {job("robotics_factory", 1, NOW - 1, NOW + 9)};
             },
             true, "robotics_factory", "todo", ""},
        };
        for (const Case& c : cases) {
            FakeFacts f;
            c.setup(f);
            const cr::Current cur = cr::decide(f, c.seen);
            // Checked first because it prints the case name; the comparisons after it show the
            // values alone.
            QVERIFY2(cur.valid(), c.name);
            QCOMPARE(cur.step.id, c.id);
            QCOMPARE(cur.state, c.state);
            QCOMPARE(cur.note, c.note);
        }
    }

    void costs_count_queued_levels_and_ships_finish_the_guide() {
        FakeFacts f;
        f.buildings["robotics_factory"] = 0;
        f.queues["building"] = {job("robotics_factory", 1, NOW - 1, NOW + 9)};
        f.defs["buildings/robotics_factory"] = {
            {"base", QJsonObject{{"metal", 400}, {"crystal", 120}, {"deuterium", 200}}}, {"factor", 2}};
        const cr::Step robotics = cr::steps()[9];
        // Pins the index used above: if a step is added or moved, the test stops here and not at a
        // puzzling cost below.
        QCOMPARE(robotics.id, QString("robotics_factory"));
        // The queued level 1 raises the next level to 2.
        QCOMPARE(cr::next_cost(robotics, f),
                 (QJsonObject{{"metal", 800}, {"crystal", 240}, {"deuterium", 400}}));
        f.defs["ships/light_fighter"] = {{"base", QJsonObject{{"metal", 3000}, {"crystal", 1000}}}};
        // Ships have no levels, so their base price is taken as it stands, here without any factor
        // in the definition.
        QCOMPARE(cr::next_cost(cr::steps()[11], f), (QJsonObject{{"metal", 3000}, {"crystal", 1000}}));
        // The resource display builds nothing, so its cost is an empty object.
        QCOMPARE(cr::next_cost(cr::steps()[0], f), QJsonObject{});

        QVERIFY(!cr::finished(f));
        // A ship in the queue already finishes the guide; it does not have to be built first. The
        // queue is emptied afterwards so that the next check rests on the owned ship alone.
        f.queues["ship"] = {job("light_fighter", 0, NOW, NOW + 10)};
        QVERIFY(cr::finished(f));
        f.queues["ship"].clear();
        f.ships = true;
        QVERIFY(cr::finished(f));
        // Every step done or not: a ship ends the decision's walk at the ship step only.
        QCOMPARE(cr::decide(f, true).step.id, QString("solar_plant"));
    }

    void the_bar_and_the_caption_count_twelve_steps() {
        QCOMPARE(cr::steps().size(), 12);
        // The bar shows (index + 1) / 13: the first step already fills a little, and the twelfth
        // stops at about 0.92, so a full bar is left for the finished guide.
        QCOMPARE(cr::bar_value(0), 1.0 / 13);
        QCOMPARE(cr::bar_value(11), 12.0 / 13);
        QCOMPARE(cr::caption(0), QString::fromUtf8("DARAV  ·  SCHRITT 1 VON 12"));
        QCOMPARE(cr::caption(11), QString::fromUtf8("DARAV  ·  SCHRITT 12 VON 12"));
    }

    void anchors_count_by_place_console_and_view() {
        struct Case {
            QString id;
            cr::Scene scene;
            bool allowed;
        };
        // A scene gives the place, the open console, whether the console leaves the colony usable
        // beside it, and whether a sheet is open. A building needs the colony in reach. A tab
        // counts only if tapping it would change something, so "tab:base" is out when the base is
        // shown with no console. The upgrade button is bound to neither place nor console.
        const QList<Case> cases = {
            {"building:metal_mine", {"base", "", false, false}, true},
            {"building:metal_mine", {"galaxy", "", false, false}, false},
            {"building:metal_mine", {"base", "research", false, false}, false},
            {"building:metal_mine", {"base", "research", true, false}, true},
            {"tab:base", {"base", "", false, false}, false},
            {"tab:base", {"base", "shipyard", false, false}, true},
            {"tab:base", {"galaxy", "", false, false}, true},
            {"tab:research", {"base", "research", false, false}, false},
            {"tab:research", {"base", "shipyard", false, false}, true},
            {"upgrade:metal_mine", {"galaxy", "fleet", false, false}, true},
            // With a sheet open only the sheet decides.
            {"building:metal_mine", {"galaxy", "", false, true}, true},
        };
        for (const Case& c : cases)
            QVERIFY2(cr::anchor_allowed(c.id, c.scene) == c.allowed, qPrintable(c.id));

        // The list ends at y = 500, so a row at 476 shows 24 of its 80 and passes, while one at
        // 477 shows 23 and fails. A control lower than 24 has to be visible in full, as the row of
        // height 10 shows.
        const QRectF list(0, 100, 300, 400);
        QVERIFY(cr::in_view(list, {0, 200, 300, 80}));
        QVERIFY(cr::in_view(list, {0, 476, 300, 80}));  // 24 visible
        QVERIFY(!cr::in_view(list, {0, 477, 300, 80})); // 23 visible
        QVERIFY(cr::in_view(list, {0, 490, 300, 10}));  // a short control wholly in view
        QVERIFY(!cr::in_view(list, {0, 600, 300, 80}));

        const cr::Step build = cr::steps()[1];
        // The chain runs from the goal outwards: the upgrade button, then the building in the
        // colony, then the dock tab leading there. The order matters, since an earlier entry is
        // the more direct target. The display name passed in goes into the hint text.
        const QList<cr::AnchorTry> chain = cr::anchor_chain(build, "Solarkraftwerk");
        QCOMPARE(chain.size(), 3);
        QCOMPARE(chain[0].id, QString("upgrade:solar_plant"));
        QCOMPARE(chain[1].hint, QString("Tippe in deiner Kolonie auf Solarkraftwerk."));
        QCOMPARE(chain[2].id, QString("tab:base"));
        QCOMPARE(cr::anchor_chain(cr::steps()[11], "Leichter Jäger")[0].id,
                 QString("buildunit:light_fighter"));
        QCOMPARE(cr::anchor_chain(cr::steps()[0], "")[0].id, QString("hud:resources"));
    }

    void the_action_button_follows_state_and_target() {
        // Builds the decision directly, without going through decide(), so that index and state
        // can be combined freely. The note stays empty.
        const auto at = [](int index, const QString& state) {
            return cr::Current{index, cr::steps()[index], state, {}};
        };
        struct Case {
            const char* name;
            cr::Current current;
            bool asking;
            QString target;
            int claimable;
            bool visible;
            QString text;
        };
        // The button appears while the target is just a stop on the way or is not found, and stays
        // hidden once the ring is on the control the player has to press, such as an upgrade
        // button. "short" offers a reward only if one can be claimed. The close question outranks
        // the rest, even with 3 rewards waiting.
        const QList<Case> cases = {
            {"info step", at(0, "todo"), false, "hud:resources", 0, true, "Verstanden"},
            {"info step with a full queue", at(0, "full"), false, "", 0, true, "Verstanden"},
            {"build step aimed at a building", at(1, "todo"), false, "building:solar_plant", 0, true,
             "Zeig es mir"},
            {"build step aimed at the dock", at(1, "todo"), false, "tab:base", 0, true, "Zeig es mir"},
            {"build step aimed at the upgrade button", at(1, "todo"), false, "upgrade:solar_plant", 0, false,
             ""},
            {"research step aimed at the panel", at(7, "todo"), false, "tech:energy_tech", 0, false, ""},
            {"no anchor found", at(7, "todo"), false, "", 0, true, "Zeig es mir"},
            {"waiting", at(7, "wait"), false, "", 0, false, ""},
            {"short with a reward to claim", at(2, "short"), false, "", 2, true, "Belohnung abholen"},
            {"short without", at(2, "short"), false, "", 0, false, ""},
            {"close question", at(1, "todo"), true, "", 3, false, ""},
        };
        for (const Case& c : cases) {
            const cr::Action a = cr::action_for(c.current, c.asking, c.target, c.claimable);
            QVERIFY2(a.visible == c.visible, c.name);
            // The text matters only for a visible button, so hidden rows do not compare it.
            if (c.visible) QCOMPARE(a.text, c.text);
        }
    }

    void the_card_stands_by_dock_console_and_sheet() {
        // Values shared by the cases; the loop copies them and replaces side, dock, beside,
        // covered and layer. QMarginsF takes left, top, right, bottom, so 20 is the inset at the
        // top and 30 the one at the bottom.
        cr::CardInput in;
        in.layer = {520, 900};
        in.insets = QMarginsF(0, 20, 0, 30);
        in.edge = 16;
        in.has_dock = true;
        in.dock = QRectF(16, 800, 488, 70);
        in.dock_top = 800;
        in.hud_bottom = 90;
        struct Case {
            const char* name;
            QString side;
            QRectF dock;
            bool beside, covered;
            QSizeF layer;
            QPointF pos;
            bool top;
            double width;
        };
        // The card's height is an input to card_place(), while card_width() works without it.
        const double h = 150;
        // The card is centred in a band and at most 430 wide. With the bar on the left, the band
        // runs from 90 + 12 = 102 to 1280 - 16 = 1264, which gives x = 102 + (1162 - 430) / 2 =
        // 468 and y = 800 - 30 - 150 - 8 = 612. Under the top bar it stands at 90 + 6 = 96. A band
        // of 328 is narrower than 430, so the card shrinks to it.
        const QList<Case> cases = {
            {"bottom bar, nothing open: centred, 12 above the dock",
             "unten",
             {16, 800, 488, 70},
             false,
             false,
             {520, 900},
             {16 + (488 - 430) / 2.0, 800 - h - 12},
             false,
             430},
            {"a console not beside: under the top bar",
             "unten",
             {16, 800, 488, 70},
             false,
             true,
             {520, 900},
             {16 + (488 - 430) / 2.0, 96},
             true,
             430},
            {"a console beside: left end of the band at the bottom",
             "unten",
             {16, 800, 488, 70},
             true,
             true,
             {1280, 800},
             {16, 800 - h - 12},
             false,
             430},
            {"bar on the left: band starts 12 right of the dock",
             "links",
             {10, 100, 80, 600},
             false,
             false,
             {1280, 800},
             {102 + (1280 - 16 - 102 - 430) / 2.0, 800 - 30 - h - 8},
             false,
             430},
            {"bar on the right: band ends 12 left of the dock",
             "rechts",
             {1190, 100, 80, 600},
             false,
             false,
             {1280, 800},
             {16 + (1178 - 16 - 430) / 2.0, 800 - 30 - h - 8},
             false,
             430},
            {"a narrow band gives the card its whole width",
             "unten",
             {16, 800, 328, 70},
             false,
             false,
             {360, 900},
             {16, 800 - h - 12},
             false,
             328},
        };
        for (const Case& c : cases) {
            cr::CardInput i = in;
            i.bar_side = c.side;
            i.dock = c.dock;
            i.beside = c.beside;
            i.covered = c.covered;
            i.layer = c.layer;
            QCOMPARE(cr::card_width(i), c.width);
            const cr::CardPlace p = cr::card_place(i, h);
            // qFuzzyCompare compares relative to the size of the values and is of no use against
            // 0; the expected positions here are all well above it.
            QVERIFY2(qFuzzyCompare(p.pos.x(), c.pos.x()) && qFuzzyCompare(p.pos.y(), c.pos.y()), c.name);
            QVERIFY2(p.top == c.top, c.name);
        }
    }

    void the_ring_pulses_points_and_fades() {
        // t = 0: pulse 0.5, box grown by 7, radius capped at 14.
        const cr::RingShape low = cr::ring_shape(QRectF(100, 300, 80, 40), 0);
        QCOMPARE(low.box, QRectF(93, 293, 94, 54));
        QCOMPARE(low.radius, 14.0);
        QVERIFY(low.arrow_above);
        QCOMPARE(low.tip, QPointF(140, 293 - 6 - 2.5));
        // A target near the top gets the arrow below, pointing up; a small one a smaller radius.
        const cr::RingShape high = cr::ring_shape(QRectF(20, 60, 10, 10), 0);
        QVERIFY(!high.arrow_above);
        QCOMPARE(high.radius, 12.0);
        QCOMPARE(high.tip, QPointF(25, 77 + 6 + 2.5));
        // The boundary: the grown box's top at exactly 64 is not "more than 64 below".
        QVERIFY(!cr::ring_shape(QRectF(0, 71, 10, 10), 0).arrow_above);
        QVERIFY(cr::ring_shape(QRectF(0, 71.5, 10, 10), 0).arrow_above);

        double fade = 0;
        // Twelve frames of 1/60 second make 0.2 seconds, the time of a full fade, so the fade
        // changes by 5 per second. On the way out 0.1 seconds therefore take away half.
        for (int i = 0; i < 12; ++i)
            fade = cr::fade_step(fade, true, 1.0 / 60);
        QCOMPARE(fade, 1.0);
        fade = cr::fade_step(fade, false, 0.1);
        QCOMPARE(fade, 0.5);
        // Another 0.2 seconds would lead to -0.5; the value has to stop at 0.
        QCOMPARE(cr::fade_step(fade, false, 0.2), 0.0);
    }

    void progress_is_kept_per_server_and_account() {
        // A file left by an earlier run would spoil both the first load, which expects default
        // flags, and the section count at the end.
        QFile::remove(SettingsFile(CoachProgress::FILE).path());
        const QString a = CoachProgress::section("http://127.0.0.1:9000", "vesta");
        const QString b = CoachProgress::section("http://127.0.0.1:9000", "juno");
        const QString c = CoachProgress::section("https://other.example", "vesta");
        // A name holding section syntax, quotes and newlines stays one section of its own.
        const QString tricky = CoachProgress::section("http://127.0.0.1:9000",
                                                      "x]\n[http://127.0.0.1:9000|vesta]\n\"beendet\"=false");
        // A section that was not saved yet gives default flags and no error.
        QCOMPARE(CoachProgress::load(a), CoachFlags{});
        QVERIFY(CoachProgress::save(a, {true, true, false}));
        QVERIFY(CoachProgress::save(b, {true, false, true}));
        QVERIFY(CoachProgress::save(tricky, {false, false, false}));
        QCOMPARE(CoachProgress::load(a), (CoachFlags{true, true, false}));
        QCOMPARE(CoachProgress::load(b), (CoachFlags{true, false, true}));
        QCOMPARE(CoachProgress::load(c), CoachFlags{});
        QCOMPARE(CoachProgress::load(tricky), CoachFlags{});
        // Saved again with all flags set, because the all-false flags from before read the same as
        // a section that does not exist.
        QVERIFY(CoachProgress::save(tricky, {true, true, true}));
        QCOMPARE(CoachProgress::load(a), (CoachFlags{true, true, false}));
        QCOMPARE(CoachProgress::load(tricky), (CoachFlags{true, true, true}));
        SettingsFile file(CoachProgress::FILE);
        QVERIFY(file.load());
        // The three are a, b and tricky. Section c was only loaded, and loading must not create a
        // section.
        QCOMPARE(file.sections().size(), 3);

        // A file that exists but does not read is not written over.
        const QString path = SettingsFile(CoachProgress::FILE).path();
        // The file has to go first, since mkpath() cannot create a folder where a file of that
        // name exists.
        QFile::remove(path);
        QVERIFY(QDir().mkpath(path)); // a folder in the file's place cannot be read
        QVERIFY(!CoachProgress::save(a, {true, true, true}));
        // save() must report the failure and also leave the folder in place, not clear it away to
        // write a new file.
        QVERIFY(QFileInfo(path).isDir());
        // QFile::remove() at the start of this slot cannot delete a folder, so one left behind
        // would break the next run.
        QVERIFY(QDir(path).removeRecursively());
    }
};

ORBANEL_VIEWS_TEST_MAIN(TestCoachRules)
#include "test_coach_rules.moc"
