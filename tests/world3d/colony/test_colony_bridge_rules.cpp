/*
 * Checks the colony bridge's plain rules as pure calls with fixed input: no window, no world, no
 * clock. Queue times are written as ISO text around one fixed moment and handed in together with
 * that moment, so results do not depend on when the test runs. Availability, affordability and
 * file lookups go in as small lambdas, which also record what they were asked. Most tests call
 * stateless functions; the tap and focus tests drive small objects through a sequence in which
 * each step depends on the ones before.
 */
#include "colony_bridge_rules.h"
#include "test_support.h"

#include <QDateTime>

using namespace colony_bridge_rules;

namespace {

// A whole number of seconds, because iso() cuts fractions; this lets the job tests compare elapsed
// and remaining times exactly.
const double NOW = 1'800'000'000.0;

QString iso(double unix_seconds) {
    return QDateTime::fromSecsSinceEpoch(qint64(unix_seconds), Qt::UTC).toString(Qt::ISODate);
}

// A building item that started `ago` seconds before NOW (negative: starts later) and ends in `left`.
QJsonObject item(const QString& key, QJsonValue id, double ago, double left = 100.0) {
    QJsonObject o{{"item_key", key}, {"started_at", iso(NOW - ago)}, {"finish_at", iso(NOW + left)}};
    // Only an undefined id leaves the key out. A default QJsonValue() is null, not undefined, so
    // it is stored as a null id.
    if (!id.isUndefined()) o.insert("id", id);
    return o;
}

} // namespace

class TestColonyBridgeRules : public QObject {
    Q_OBJECT
private slots:
    void viewport_sizing() {
        // `scale` is pixels per bridge unit and `expect` the resulting size. In the third case
        // 2000 x 2800 pixels would be 5.6 million; the factor sqrt(0.5) per side halves that to
        // 2.8 million. The height 1979.9 becomes 1979, so sizes are cut, not rounded. The 16 pixel
        // minimum changes the size but not the scale, which stays 0.6.
        struct Case { QSizeF bridge; double content; int quality; QSize expect; double scale; };
        const Case cases[] = {
            {{1000, 2000}, 1.0, 3, {1000, 2000}, 1.0},
            {{1000, 2000}, 1.0, 0, {600, 1200}, 0.6},
            {{1000, 1400}, 2.0, 3, {1414, 1979}, 2.0 * std::sqrt(0.5)},
            {{500, 1000}, 2.0, 1, {750, 1500}, 1.5},
            {{4, 4}, 1.0, 0, {16, 16}, 0.6},     // never under 16 pixels a side
            {{100, 100}, 1.0, 9, {100, 100}, 1.0}, // level clamped to 3
        };
        for (const Case& c : cases) {
            const auto s = viewport_size(c.bridge, c.content, c.quality);
            QVERIFY(s);
            QCOMPARE(s->viewport, c.expect);
            QVERIFY(std::abs(s->scale - c.scale) < 1e-9);
        }
        // One side this short is enough to give no size at all, however long the other is.
        QVERIFY(!viewport_size({1.9, 400}, 1.0, 3));
        QVERIFY(!viewport_size({400, 1.5}, 1.0, 3));
    }

    void slot_marks() {
        const QJsonObject capped{{"max_level", 5}, {"base", QJsonObject{{"metal", 10}}}};
        const QJsonObject open_ended{{"base", QJsonObject{{"metal", 10}}}, {"factor", 2.0}};
        double factor_seen = 0;
        int level_seen = 0;
        const auto afford = [&](bool yes) {
            // `yes` is captured by value because it is a parameter of the outer lambda and is gone
            // when the returned one runs. The metal check makes the answer true only if the inner
            // "base" object is passed, not the whole definition.
            return [&, yes](const QJsonObject& base, double factor, int level) {
                factor_seen = factor;
                level_seen = level;
                return yes && base.value("metal").toInt() == 10;
            };
        };
        const auto missing = [](bool yes) { return [yes](const QJsonValue&) { return yes; }; };
        // The marks are tested in order of precedence: a running order wins even at the top level
        // with requirements missing, then no definition or the top level gives plain, then a
        // missing requirement blocks although the cost is affordable.
        QCOMPARE(slot_mark(true, capped, 5, missing(true), afford(false)), MARK_BUSY);
        QCOMPARE(slot_mark(false, {}, 1, missing(false), afford(true)), MARK_PLAIN);
        QCOMPARE(slot_mark(false, capped, 5, missing(false), afford(true)), MARK_PLAIN);
        QCOMPARE(slot_mark(false, capped, 4, missing(true), afford(true)), MARK_BLOCKED);
        QCOMPARE(slot_mark(false, capped, 4, missing(false), afford(true)), MARK_OK);
        // Reads what the call just above recorded, so the two must stay together.
        QCOMPARE(factor_seen, 1.5); // no factor: 1.5
        QCOMPARE(level_seen, 5);    // the cost of the next level
        // Without "max_level" there is no top: level 40 still goes on to the cost check.
        QCOMPARE(slot_mark(false, open_ended, 40, missing(false), afford(false)), MARK_BLOCKED);
        QCOMPARE(factor_seen, 2.0);
        QCOMPARE(slot_mark(false, open_ended, 40, missing(false), afford(true)), MARK_OK);
    }

    void job_record_takes_started_items_oldest_first() {
        const QList<QJsonObject> queue = {
            item("metal_mine", 7, 30, 50),
            item("metal_mine", 8, 90, 10),   // older: wins
            item("metal_mine", 9, 90, 5),    // as old: the first stays
            item("nanite_factory", 2, -754), // waiting: left out
            item("solar_plant", QJsonValue(), 4, 60), // no id: the started_at text
            item("", 11, 20),
        };
        const ColonyJobs jobs = job_record(queue, NOW);
        QCOMPARE(jobs.size(), 2);
        // Id 8 started 90 s ago and ends in 10 s. The numeric id comes back as text.
        QCOMPARE(jobs.value("metal_mine"), (ColonyJob{"8", 90.0, 10.0}));
        QCOMPARE(jobs.value("solar_plant"), (ColonyJob{iso(NOW - 4), 4.0, 60.0}));
        // Past its end and not yet removed: a negative rest.
        QCOMPARE(job_record({item("senate", 3, 100, -5)}, NOW).value("senate").rest, -5.0);
        QVERIFY(job_record({}, NOW).isEmpty());
    }

    void running_map_keeps_started_items_over_waiting_ones() {
        const QJsonObject started = item("crystal_mine", 1, 60);
        const QJsonObject next_level = item("crystal_mine", 2, -700);
        const QJsonObject later_started = item("crystal_mine", 3, 10);
        // The opposite choice to job_record: of two started items the newer one is kept here, not
        // the oldest. Swapping the queue order must not let a waiting item displace a started one.
        QCOMPARE(running_map({started, next_level}, NOW).value("crystal_mine"), started);
        QCOMPARE(running_map({started, later_started}, NOW).value("crystal_mine"), later_started);
        QCOMPARE(running_map({next_level, started}, NOW).value("crystal_mine"), started);
        const QJsonObject other_waiting = item("crystal_mine", 4, -900);
        QCOMPARE(running_map({next_level, other_waiting}, NOW).value("crystal_mine"), other_waiting);
        // A lone waiting item is in the map and reads "wartet".
        QVERIFY(running_map({next_level}, NOW).contains("crystal_mine"));
        // Waiting is decided by the start time: this item starts in 700 s, and its finish time 100
        // s ahead is not counted down.
        QCOMPARE(bubble(next_level, NOW).text, QString("wartet"));
        QVERIFY(bubble(next_level, NOW).waiting);
        QCOMPARE(bubble(started, NOW).text, QString("1m 40s"));
        QVERIFY(!bubble(started, NOW).waiting);
    }

    void tags_hide_far_and_stay_inside() {
        const QSizeF bridge(400, 300);
        TagInput in;
        in.tag = {80, 20};
        in.bubble = {60, 18};
        in.in_front = true;
        in.anchor = {400, 200}; // at scale 2: (200, 100)
        TagPlace p = place_tag(in, 2.0, bridge);
        QVERIFY(p.tag_shown && !p.bubble_shown);
        // The tag is centred over the anchor with its bottom edge on it: x = 200 - 80 / 2, y = 100
        // - 20.
        QCOMPARE(p.tag_at, QPointF(160, 80));
        in.bubble_on = true;
        p = place_tag(in, 2.0, bridge);
        QVERIFY(p.bubble_shown);
        // The bubble is centred on the same anchor, 4 units above the tag: x = 200 - 60 / 2, y =
        // 58.
        QCOMPARE(p.bubble_at, QPointF(170, 80 - 18 - 4));

        struct Case { QPointF anchor; bool in_front; bool far; int level; bool on; bool shown; };
        const Case cases[] = {
            {{200, 100}, false, false, 3, false, false}, // behind the camera
            {{-39, 100}, true, false, 3, false, true},
            {{-41, 100}, true, false, 3, false, false},
            {{439, 100}, true, false, 3, false, true},
            {{441, 100}, true, false, 3, false, false},
            {{200, 0}, true, false, 3, false, false},
            {{200, 329}, true, false, 3, false, true},
            {{200, 331}, true, false, 3, false, false},
            {{200, 100}, true, true, 0, false, false}, // far, empty, no order
            {{200, 100}, true, true, 0, true, true},   // far, with an order
            {{200, 100}, true, true, 2, false, true},  // far, with a building
        };
        // Scale 1 makes anchors equal to bridge units. A tag survives an anchor about 40 units
        // past the left or right edge and about 30 past the bottom, but is hidden at y = 0.
        for (const Case& c : cases) {
            TagInput t = in;
            t.anchor = c.anchor;
            t.in_front = c.in_front;
            t.far = c.far;
            t.level = c.level;
            t.bubble_on = c.on;
            QCOMPARE(place_tag(t, 1.0, bridge).tag_shown, c.shown);
        }
        // Near the edges the tag stays 2 units inside; in a bridge narrower than the tag, x = 2.
        in.anchor = {0, 100};
        QCOMPARE(place_tag(in, 1.0, bridge).tag_at.x(), 2.0);
        in.anchor = {399, 100};
        QCOMPARE(place_tag(in, 1.0, bridge).tag_at.x(), 400.0 - 80.0 - 2.0);
        in.anchor = {30, 100};
        // The right limit would be 50 - 80 - 2 = -32, below the left limit of 2; the left limit
        // must win.
        QCOMPARE(place_tag(in, 1.0, {50, 300}).tag_at.x(), 2.0);
    }

    void taps() {
        // One tracker serves all the sequences, so every press needs its release; a finger left
        // down would spoil the next tap.
        TapTracker t;
        t.press(0, {100, 100});
        QVERIFY(t.release(0, {111, 100}));
        t.press(0, {100, 100});
        QVERIFY(!t.release(0, {112, 100})); // 12 units away
        t.press(0, {100, 100});
        t.drag({100, 113});
        QVERIFY(!t.release(0, {100, 101})); // dragged away and back
        // A second finger ends the chance of a tap for both.
        t.press(0, {100, 100});
        t.press(1, {200, 100});
        QVERIFY(!t.release(1, {200, 100}));
        QVERIFY(!t.release(0, {100, 100}));
        // Released while another finger was already down: no tap either.
        t.press(1, {50, 50});
        t.press(0, {100, 100});
        QVERIFY(!t.release(0, {100, 100}));
        QVERIFY(!t.release(1, {50, 50}));
        // With all fingers up again, the tracker accepts a new tap.
        t.press(0, {10, 10});
        QVERIFY(t.release(0, {10, 10}));
    }

    void focus_before_built() {
        FocusHold a;
        QVERIFY(!a.request("senate", false));
        QVERIFY(!a.request("metal_mine", false)); // the later call replaces the earlier
        QCOMPARE(a.on_built(), std::optional<QString>("metal_mine"));
        QVERIFY(!a.on_built()); // applied once
        QCOMPARE(a.request("", true), std::optional<QString>("")); // built: at once, empty too
        FocusHold b;
        QVERIFY(!b.request("", false));
        QVERIFY(!b.on_built()); // a held empty key does nothing
        FocusHold c;
        QVERIFY(!c.on_built());
    }

    void planet_surface_place_and_view_shift() {
        QCOMPARE(surface_name({{"class", "cold"}, {"surface", "desert"}}), QString("ice"));
        QCOMPARE(surface_name({{"class", "hot"}}), QString("volcanic"));
        QCOMPARE(surface_name({{"class", "temperate"}, {"surface", "desert"}}), QString("class_m"));
        // An unknown class falls back to the "surface" text; the three known classes above ignore
        // it.
        QCOMPARE(surface_name({{"class", "gas"}, {"surface", "desert"}}), QString("desert"));
        QCOMPARE(surface_name({}), QString("class_m"));
        // A missing number reads as 0.
        QCOMPARE(place_of({{"galaxy", 2}, {"position", 7}}), (std::array<int, 3>{2, 0, 7}));

        const auto v = view_shift(QRectF(0, 0, 200, 300), QSizeF(400, 600));
        QVERIFY(v);
        // The shift is measured from the view's centre in half views, y upwards: the free area's
        // centre (100, 150) against (200, 300) gives -100 / 200 and 150 / 300.
        QCOMPARE(v->shift, QVector2D(-0.5f, 0.5f));
        QCOMPARE(v->free_v, 0.5);
        QCOMPARE(v->free_h, 0.5);
        const auto tiny = view_shift(QRectF(0, 0, 1, 1), QSizeF(400, 600));
        // 1 / 600 is raised to 0.1, so the free share never gets near zero.
        QCOMPARE(tiny->free_v, 0.1);
        QVERIFY(!view_shift(QRectF(0, 0, 1, 1), QSizeF(1, 600)));
    }

    void bay_ship_checks_keys_before_paths() {
        QStringList asked;
        const auto has = [&](const QString& path) {
            asked << path;
            return path.endsWith("/cruiser.glb");
        };
        const QList<QJsonObject> queue = {
            {{"item_key", "../../secret"}}, {{"item_key", "Cruiser"}}, {{"item_key", "bomber"}},
            {{"item_key", "cruiser"}}, {{"item_key", "small_cargo"}},
        };
        QCOMPARE(bay_ship(queue, has), QString("cruiser"));
        // Malformed keys never reach the lookup, and the search stops at the first model found, so
        // small_cargo is not asked. This must precede the calls below, which add to `asked`.
        QCOMPARE(asked, (QStringList{"world3d/models/bomber.glb", "world3d/models/cruiser.glb"}));
        // The fallback is returned without a lookup having to confirm it: `has` would deny its
        // path.
        QCOMPARE(bay_ship({{{"item_key", "bomber"}}}, has), QString("light_fighter"));
        QCOMPARE(bay_ship({}, has), QString("light_fighter"));
    }
};

ORBANEL_TEST_MAIN(TestColonyBridgeRules)
#include "test_colony_bridge_rules.moc"
