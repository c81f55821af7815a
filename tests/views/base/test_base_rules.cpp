// The base view's rules without a window: building looks on a fake resource tree, picture sizes,
// the camera, tags, jobs and header; the queue and arrivals bars; the gesture state machine; the
// isometric board.
#include "base_bars_rules.h"
#include "base_gestures.h"
#include "base_rules.h"
#include "iso_base_rules.h"
#include "json_read.h"
#include "resources.h"
#include "test_support.h"
#include "ui_colors.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

using namespace base_rules;
using namespace base_bars_rules;

namespace {
// One fixed moment, in seconds since the epoch, feeds the rules that tell time here, so every
// countdown text can be compared exactly. The job and arrival times are written as offsets from
// it.
const double NOW = 1'700'000'000;

// The cast drops fractions of a second and Qt::ISODate writes none, so only offsets in whole
// seconds survive the trip through text unchanged.
QString iso(double t) {
    return QDateTime::fromSecsSinceEpoch(qint64(t), Qt::UTC).toString(Qt::ISODate);
}

// A literal that does not parse gives an empty object and no error, so a typo in a test's JSON
// shows up as defaults in the result.
QJsonObject json(const char* text) {
    return QJsonDocument::fromJson(text).object();
}

QJsonArray array(const char* text) {
    return QJsonDocument::fromJson(text).array();
}

// Creates the parent directories first, because opening a file for writing does not. A failed
// QVERIFY leaves only this helper: the failure is recorded, but the calling test runs on.
void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// Handed to collect_arrivals as a callback, so the titles expected below, such as "[12:4]", depend
// on this format.
QString coords(int system, int position) {
    return QString("[%1:%2]").arg(system).arg(position);
}

// The world has to be set before refit, which fits the zoom to scene and world together. Passing
// false asks for a fresh fit; only_a_grown_scene_refits passes true to keep the pan and zoom where
// it can.
Camera phone_camera() {
    Camera c;
    c.scene = QSizeF(390, 844);
    c.world = world_size(c.scene, QSizeF(1200, 2052));
    refit(c, false);
    return c;
}
} // namespace

// The slots build their own cameras, gestures and JSON and can run in any order. Only the first
// one changes process-wide state, the resource root and the cache of looks, and it puts both back
// at its end.
class TestBaseRules : public QObject {
    Q_OBJECT
private slots:
    // A building gets the highest look that is not above the tier its level asks for and whose
    // files exist. The metal mine at level 20 therefore stays on the plain look although a _t3
    // picture is there, and the shipyard at level 30 drops to _t2, the tier that has both picture
    // and live sheet.
    void looks_fall_back_to_the_tiers_that_exist_and_are_cached() {
        QTemporaryDir tree;
        Resources::set_root(tree.path());
        // Looks remembered under another resource root would otherwise answer for this tree.
        clear_variant_cache();
        const QString b = tree.filePath("assets/game/buildings/bld_");
        const QString fx = tree.filePath("assets/game/fx/fx_bld_");
        touch(b + "metal_mine_t3.png");
        touch(b + "shipyard_t2.png");
        touch(fx + "shipyard_t2_live.png");
        touch(b + "shipyard_t3.png"); // its live sheet is missing
        QCOMPARE(model_variant("metal_mine", 14), QString());
        QCOMPARE(model_variant("metal_mine", 20), QString()); // no _t2 picture
        QCOMPARE(model_variant("metal_mine", 30), QString("_t3"));
        QCOMPARE(model_variant("shipyard", 30), QString("_t2"));
        QCOMPARE(model_variant("shipyard", 15), QString("_t2"));
        QCOMPARE(model_variant("../x", 30), QString());
        // Cached per key and wanted tier: a picture added later is not seen.
        touch(b + "metal_mine_t2.png");
        // The earlier call for level 20 stored the empty answer, so the new file goes unnoticed
        // until the cache is cleared.
        QCOMPARE(model_variant("metal_mine", 20), QString());
        clear_variant_cache();
        QCOMPARE(model_variant("metal_mine", 20), QString("_t2"));
        // The temporary tree is deleted when this slot ends, so neither the root nor a cached look
        // may go on pointing at it.
        Resources::set_root({});
        clear_variant_cache();
    }

    void picture_sizes_grow_with_the_root_of_the_level() {
        // The sizes follow 28.5 + 16.5 × √((level − 1) / 29), held at both ends. Level 8 gives
        // 28.5 + 16.5 × √(7 / 29) ≈ 36.607, level 0 counts as 1, and levels above 30 stay at 45.
        const QList<QPair<int, double>> table{{0, 28.5},    {1, 28.5},  {8, 36.607},
                                              {15, 39.964}, {30, 45.0}, {80, 45.0}};
        for (const auto& [level, units] : table)
            QVERIFY2(std::abs(size_units(level) - units) < 0.001, qPrintable(QString::number(level)));
        // The slot point lies 58 % down the picture; 20 units more below it are tappable.
        const QSizeF world(780, 780 * 1.709);
        const SlotBox box = slot_box(SLOTS[0], world, 1);
        // With a world 780 wide one unit is 2 pixels, so the 20 tappable units below the picture
        // come to the 40 pixels added to the height.
        const double u = 2.0;
        QCOMPARE(box.size, 28.5 * depth_of(6.5) * u);
        QCOMPARE(box.top + 0.58 * box.size, world.height() * 0.065);
        QCOMPARE(box.height, box.size + 40.0);
        // The stacking order is ten times the slot's vertical position in percent, 6.5 giving 65
        // here and 81.1 giving 811 for the last check. Slots further down the picture thus lie in
        // front of those above.
        QCOMPARE(box.z, 65);
        QCOMPARE(slot_box(SLOTS[17], world, 1).z, 811);
    }

    void the_camera_covers_the_scene_with_headroom_at_the_top() {
        Camera c = phone_camera();
        QCOMPARE(c.world.width(), 390 * 2.125);
        QCOMPARE(c.zoom, cover_zoom(c.scene, c.world));
        // An empty world has no size to divide by, so the rule answers with a neutral zoom of 1.
        QCOMPARE(cover_zoom(c.scene, QSizeF()), 1.0);
        // Centred: equal overhang on both sides.
        QCOMPARE(c.offset.x(), (390 - c.world.width() * c.zoom) / 2);
        // Horizontally the offset runs from scene width minus zoomed world width up to 0.
        // Vertically the upper limit is the headroom of 110 instead of 0, which is why a y of 60
        // passes unchanged in the last row.
        const QList<QPair<QPointF, QPointF>> clamps{
            {{50, 500}, {0, 110}}, // right and down past the edges
            {{-5000, -5000}, {390 - c.world.width() * c.zoom, 844 - c.world.height() * c.zoom}},
            {{-10, 60}, {-10, 60}}, // inside: unchanged
        };
        for (const auto& [in, out] : clamps) {
            const QPointF got = clamp_pan(in, c.scene, c.world, c.zoom, 110);
            QCOMPARE(got, out);
        }
        // Zoom: at most 2.6, never below cover, the point under the centre stays.
        const QPointF centre(200, 400);
        // The point of the world under the finger is (centre − offset) / zoom. It must be taken
        // before zooming, since apply_zoom changes both offset and zoom.
        const QPointF before = (centre - c.offset) / c.zoom;
        QVERIFY(apply_zoom(c, 1.5, centre));
        QCOMPARE(c.zoom, 1.5);
        QVERIFY(QLineF((centre - c.offset) / c.zoom, before).length() < 1e-6);
        QVERIFY(apply_zoom(c, 9, centre));
        QCOMPARE(c.zoom, MAX_ZOOM);
        // The result says whether the zoom changed: 3 is cut to the maximum the camera already
        // has, so nothing happens.
        QVERIFY(!apply_zoom(c, 3, centre));
        QVERIFY(apply_zoom(c, 0.01, centre));
        QCOMPARE(c.zoom, cover_zoom(c.scene, c.world));
    }

    void only_a_grown_scene_refits() {
        Camera c = phone_camera();
        apply_zoom(c, 1.4, QPointF(100, 100));
        const QPointF offset = c.offset;
        c.scene = QSizeF(380, 800); // smaller: pan and zoom stay (clamped)
        // The world is computed from the old scene size and so stays as it was; only the window
        // has shrunk, which isolates the case where the zoomed picture still covers the scene.
        c.world = world_size(QSizeF(390, 844), QSizeF(1200, 2052));
        // False means that no new fit was made. The pan is still clamped, because a smaller scene
        // has other limits.
        QVERIFY(!refit(c, true));
        QCOMPARE(c.zoom, 1.4);
        QCOMPARE(c.offset, clamp_pan(offset, c.scene, c.world, 1.4, 110));
        // At zoom 1.4 the world is 828.75 × 1.4 = 1160.25 wide and would leave a gap in a scene of
        // 1280, so keeping the zoom is not possible.
        c.scene = QSizeF(1280, 800); // wider than the zoomed picture: fit and centre again
        QVERIFY(refit(c, true));
        QCOMPARE(c.zoom, cover_zoom(c.scene, c.world));
    }

    void tags_stay_two_pixels_inside_the_picture() {
        // The arguments are the centre of the tag, its width and the width of the picture. 500 −
        // 50 gives 450, while 10 − 50 = −40 is raised to 2 and 990 − 50 = 940 is cut to 1000 − 100
        // − 2 = 898.
        QCOMPARE(tag_left(500, 100, 1000), 450.0);
        QCOMPARE(tag_left(10, 100, 1000), 2.0);
        QCOMPARE(tag_left(990, 100, 1000), 898.0);
    }

    void the_later_job_of_a_building_wins_and_waiting_jobs_say_so() {
        const QList<QJsonObject> queue{
            QJsonObject{
                {"item_key", "metal_mine"}, {"started_at", iso(NOW - 100)}, {"finish_at", iso(NOW + 60)}},
            QJsonObject{
                {"item_key", "metal_mine"}, {"started_at", iso(NOW + 60)}, {"finish_at", iso(NOW + 200)}},
            QJsonObject{
                {"item_key", "shipyard"}, {"started_at", iso(NOW - 10)}, {"finish_at", iso(NOW + 3725)}}};
        // The result holds one job per building. Of the two metal mine jobs the second replaces
        // the first, and as it starts only in 60 s the tag reads as waiting although the first is
        // running.
        const auto jobs = jobs_by_building(queue);
        QCOMPARE(jobs.size(), 2);
        const Countdown mine = countdown(jobs["metal_mine"], NOW);
        QCOMPARE(mine.text, QString("wartet"));
        QVERIFY(mine.waiting);
        // 3725 s is 3600 + 2 × 60 + 5, and minutes and seconds after the hour are padded to two
        // digits. At NOW + 4000 the finish has passed, which gives "fertig" and no negative time.
        QCOMPARE(countdown(jobs["shipyard"], NOW).text, QString("1h 02m 05s"));
        QCOMPARE(countdown(jobs["shipyard"], NOW + 4000).text, QString("fertig"));
        // Level 0 means not built yet, shown as a plus sign in place of a number.
        QCOMPARE(tag_text("Metallmine", 0), QString("Metallmine +"));
        QCOMPARE(tag_text("Metallmine", 7), QString("Metallmine 7"));
    }

    void the_header_fills_in_defaults() {
        QCOMPARE(header_text(json(R"({"id": 1})")), QString("Klasse M · 40 °C · Felder 0/0"));
        // The temperature is cut towards zero, not rounded: −12.7 becomes −12.
        QCOMPARE(
            header_text(json(
                R"({"surface_name": "Eiswelt", "temp_max": -12.7, "fields_used": 9, "fields_max": 163})")),
            QString("Eiswelt · -12 °C · Felder 9/163"));
        // When both names are present the class name wins over the surface name.
        QCOMPARE(header_text(json(R"({"class_name": "Heiß", "surface_name": "Vulkanwelt"})")),
                 QString("Heiß · 40 °C · Felder 0/0"));
        // Temperatures no planet can have: a whole number beyond an int, or the default.
        QCOMPARE(header_text(json(R"({"temp_max": 1e12})")), QString("Klasse M · 1000000000000 °C · Felder 0/0"));
        // 1e12 still fits a 64-bit whole number and is written out in full. −1e308 fits no integer
        // type, so converting it would be undefined in C++, and the default of 40 stands in.
        QCOMPARE(header_text(json(R"({"temp_max": -1e308})")), QString("Klasse M · 40 °C · Felder 0/0"));
    }

    void the_timetable_shows_two_deliveries_to_the_current_planet() {
        const QJsonArray planets = array(R"([{"id": 7, "name": "Nova"}])");
        // The samples are made for planet 7, and the title takes its name by looking that id up in
        // the planet list. The two rows lie 753 s and 3100 s ahead, hence 12m 33s and 51m 40s.
        const QList<Arrival> rows = collect_arrivals({}, {}, planets, timetable_samples(7, NOW), NOW, coords);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].titel, QString("Föderation → Nova"));
        QCOMPARE(arrival_clock(rows[0], NOW), QString("in 12m 33s · 6.42 Mio Deuterium"));
        QCOMPARE(rows[1].titel, QString("Handelsroute → Nova"));
        QCOMPARE(arrival_clock(rows[1], NOW), QString("in 51m 40s · 120.0k Metall 40.0k Kristall"));
        QCOMPARE(rows[0].farbe, UiColors::ACCENT_WARM);
    }

    void rows_shown_depend_on_the_free_height() {
        struct Case {
            int entries;
            double height;
            int queue, arrivals;
        };
        // Columns are entries, free height, queue rows and arrival rows. The height sets how many
        // rows fit and the entries cap that: 900 has room for 12 queue rows, yet two entries fill
        // only two.
        const QList<Case> table{
            {20, 600, 9, 9}, {20, 300, 6, 5}, {20, 900, 12, 10}, {2, 900, 2, 2}, {8, 300, 6, 5}};
        for (const Case& c : table) {
            QCOMPARE(queue_rows_shown(c.entries, c.height), c.queue);
            QCOMPARE(arrival_rows_shown(c.entries, c.height), c.arrivals);
        }
        // Of 8 entries 6 fit into a height of 300, and the remaining 2 are announced in the text.
        QCOMPARE(more_text(8 - queue_rows_shown(8, 300)), QString("+2 weitere"));
    }

    void queue_titles_and_ticks() {
        // Strands are stored from 0 but shown from 1, so strand 1 reads "S2"; strand 0 gets no
        // suffix. Ships carry an amount instead of a target level.
        QCOMPARE(queue_title(json(R"({"kind": "building", "target_level": 4, "strand": 1})"), "Metallmine"),
                 QString("Metallmine 4 · S2"));
        QCOMPARE(queue_title(json(R"({"kind": "research", "target_level": 2, "strand": 0})"), "Energie"),
                 QString("Energie 2"));
        QCOMPARE(queue_title(json(R"({"kind": "ship", "amount": 12})"), "Jäger"), QString("Jäger ×12"));
        struct Case {
            QJsonObject job;
            QString text;
            double progress;
        };
        // Ships and defences are counted by unit: 375 s at 150 s each is 2.5 units, so 2 are done
        // and the bar stands at 0.5 of the third. Buildings and research use the whole span, 30 of
        // 120 s giving 0.25. A job that has not started keeps its bar at 0.
        const QList<Case> table{
            {QJsonObject{{"kind", "ship"},
                         {"amount", 12},
                         {"unit_seconds", 150},
                         {"started_at", iso(NOW - 300)},
                         {"finish_at", iso(NOW + 1500)}},
             "Werft 2/12 · 25m 00s", 0.0},
            {QJsonObject{{"kind", "defense"},
                         {"amount", 12},
                         {"unit_seconds", 150},
                         {"started_at", iso(NOW - 375)},
                         {"finish_at", iso(NOW + 1425)}},
             "Wehr 2/12 · 23m 45s", 0.5},
            {QJsonObject{{"kind", "building"}, {"started_at", iso(NOW + 10)}, {"finish_at", iso(NOW + 100)}},
             "Bau · wartet", 0.0},
            {QJsonObject{{"kind", "research"}, {"started_at", iso(NOW - 30)}, {"finish_at", iso(NOW + 90)}},
             "Labor · 1m 30s", 0.25},
            {QJsonObject{{"kind", "building"}}, "Bau · fertig", 1.0}, // no times: running and done
        };
        for (const Case& c : table) {
            const QueueTick t = queue_tick(QueueRow::read(c.job), NOW);
            QCOMPARE(t.text, c.text);
            QVERIFY2(std::abs(t.progress - c.progress) < 1e-9, qPrintable(c.text));
        }
        // A unit time near zero puts the units done beyond an int: all of them are done.
        const QJsonObject instant{{"kind", "ship"},
                                  {"amount", 12},
                                  {"unit_seconds", 1e-300},
                                  {"started_at", iso(NOW - 300)},
                                  {"finish_at", iso(NOW + 1500)}};
        // 300 / 1e-300 is about 3e302 units, which must be limited to the amount before it becomes
        // an integer. The remaining time comes from finish_at alone and is unaffected.
        QCOMPARE(queue_tick(QueueRow::read(instant), NOW).text, QString("Werft 12/12 · 25m 00s"));
    }

    void arrivals_are_collected_labelled_and_sorted() {
        // The arrive_at texts are placeholders: the loop below puts in real times, which depend on
        // NOW. The bare 7 stands for an entry that is no object; the loop leaves it out, so it is
        // appended again afterwards.
        const QJsonArray incoming = array(R"([
            {"mission": "attack", "origin": {"system": 12, "position": 4}, "ships": {"total": 46, "x": 1}, "arrive_at": "%A"},
            {"mission": "spy", "origin": {"system": 3, "position": 9}, "ships": {}, "arrive_at": "%B"},
            {"mission": "spy", "origin": 5, "ships": {"probe": 2, "other": 3}, "arrive_at": "%C"}, 7])");
        QJsonArray in;
        const QStringList times{iso(NOW + 50), iso(NOW + 20), iso(NOW + 900)};
        for (int i = 0; i < 3; ++i) {
            QJsonObject o = incoming[i].toObject();
            o["arrive_at"] = times[i];
            in.append(o);
        }
        in.append(7);
        // The second planet has no name, so rows that lead to it use the general word "Kolonie".
        const QJsonArray planets =
            array(R"([{"id": 1, "name": "Heim", "galaxy": 1, "system": 12, "position": 4},
                                             {"id": 2, "galaxy": 1, "system": 40, "position": 2}])");
        QJsonArray fleets;
        fleets.append(QJsonObject{{"state", "outbound"},
                                  {"mission", "transport"},
                                  {"target", QJsonObject{{"galaxy", 1}, {"system", 40}, {"position", 2}}},
                                  {"arrive_at", iso(NOW + 30)}});
        // This target matches no planet in the list, so the fleet yields no row.
        fleets.append(QJsonObject{{"state", "outbound"},
                                  {"mission", "attack"},
                                  {"target", QJsonObject{{"galaxy", 1}, {"system", 99}, {"position", 2}}},
                                  {"arrive_at", iso(NOW + 40)}});
        // A returning fleet is placed by return_at and origin, not by arrive_at and target, and
        // its title shows coordinates even though that planet has a name.
        fleets.append(QJsonObject{{"state", "returning"},
                                  {"mission", "attack"},
                                  {"origin", QJsonObject{{"galaxy", 1}, {"system", 12}, {"position", 4}}},
                                  {"return_at", iso(NOW + 10)}});
        // The target is a listed planet, but without an arrival time there is nothing to sort or
        // count down, so the entry is left out.
        fleets.append(QJsonObject{{"state", "outbound"},
                                  {"mission", "deploy"},
                                  {"target", QJsonObject{{"galaxy", 1}, {"system", 40}, {"position", 2}}}});
        QJsonArray arrivals;
        // An arrival stays listed as "jetzt" for less than a minute after its time: 59 s ago is
        // kept, 60 s ago in the next entry is dropped. The unknown planet 9 falls back to
        // "Kolonie".
        arrivals.append(QJsonObject{{"kind", "route"}, {"planet_id", 9}, {"arrive_at", iso(NOW - 59)}});
        arrivals.append(QJsonObject{{"kind", "route"}, {"planet_id", 1}, {"arrive_at", iso(NOW - 60)}});
        arrivals.append(QJsonObject{{"kind", "federation"}, {"planet_id", 1}});
        const QList<Arrival> rows = collect_arrivals(in, fleets, planets, arrivals, NOW, coords);
        QStringList titles, clocks;
        for (const Arrival& a : rows) {
            titles << a.titel;
            clocks << arrival_clock(a, NOW);
        }
        // Six of the eleven entries remain, ordered by time across all three sources: −59, 10, 20,
        // 30, 50 and 900 s from NOW. An origin that is no object reads as [0:0].
        QCOMPARE(titles, (QStringList{"Handelsroute → Kolonie", "Rückkehr nach [12:4]", "Spionage aus [3:9]",
                                      "Transport → Kolonie", "Angriff aus [12:4]", "Spionage aus [0:0]"}));
        // A given total is used as it stands, so 46 ignores the extra ship. Without one the counts
        // are added, 2 + 3 = 5, and an empty fleet adds no ship text at all.
        QCOMPARE(clocks, (QStringList{"jetzt · Lieferung", "in 10s", "in 20s", "in 30s",
                                      "in 50s · 46 Schiffe", "in 15m 00s · 5 Schiffe"}));
        // Ship counts beyond an int are held to COUNT_MAX each and summed in 64 bits.
        const QJsonObject horde{{"mission", "attack"},
                                {"ships", QJsonObject{{"a", 2147483647}, {"b", 3e9}}},
                                {"arrive_at", iso(NOW + 50)}};
        const QList<Arrival> big = collect_arrivals(QJsonArray{horde}, {}, planets, {}, NOW, coords);
        QCOMPARE(big.size(), 1);
        // The factor is a qint64 so that the expected value is itself multiplied in 64 bits and
        // cannot wrap.
        QCOMPARE(arrival_clock(big.first(), NOW), QString("in 50s · %1 Schiffe").arg(qint64(2) * COUNT_MAX));
        QCOMPARE(arrival_clock(collect_arrivals(QJsonArray{QJsonObject{{"ships", QJsonObject{{"total", 3e9}}},
                                                                       {"arrive_at", iso(NOW + 50)}}},
                                                {}, planets, {}, NOW, coords)
                                   .first(),
                               NOW),
                 QString("in 50s · %1 Schiffe").arg(COUNT_MAX));
        QCOMPARE(rows[4].farbe, UiColors::DANGER);
        QVERIFY(rows[4].warnung);
        QCOMPARE(rows[2].farbe, UiColors::WARN);
        QCOMPARE(rows[1].farbe, UiColors::OK);
    }

    void cargo_and_mission_labels() {
        // An amount of 0 counts as absent, so the cargo is read from the separate resource fields.
        // With a positive amount, as in the third check, those fields are ignored and an unknown
        // get_kind is called "Rohstoff".
        QCOMPARE(arrival_cargo(json(R"({"amount": 0, "metal": 120000, "crystal": 40000})")),
                 QString("120.0k Metall 40.0k Kristall"));
        QCOMPARE(arrival_cargo(json(R"({})")), QString("Lieferung"));
        QCOMPARE(arrival_cargo(json(R"({"amount": 5000, "get_kind": "gold", "metal": 9})")),
                 QString("5000 Rohstoff"));
        const QList<QPair<QString, QString>> labels{{"transport", "Transport"},  {"deploy", "Verlegung"},
                                                    {"trade", "Lieferung"},      {"colonise", "Besiedlung"},
                                                    {"recycle", "Trümmerabbau"}, {"attack", "Anflug"}};
        for (const auto& [mission, label] : labels)
            QCOMPARE(arrival_mission_label(mission), label);
    }

    void bar_placement() {
        QCOMPARE(queue_bar_min_width(200), 108.0);
        QCOMPARE(queue_bar_min_width(1280), 150.0);
        // 171.6 is 44 % of 390.
        QCOMPARE(arrival_bar_min_width(390), 171.6);
        const QRectF free(0, 50, 390, 700);
        // With nothing in the way the bar starts 24 below the top of the free area, 50 + 24.
        // Otherwise it starts 8 below the largest edge in the list, 130 + 8, whatever the smaller
        // ones are.
        QCOMPARE(arrival_bar_top(free, {}), 74.0);
        QCOMPARE(arrival_bar_top(free, {60.0, 130.0}), 138.0);
    }

    void one_finger_pans_two_pinch_about_their_midpoint() {
        Camera c = phone_camera();
        BaseGestures g;
        g.press(1, QPointF(100, 300));
        QVERIFY(g.drag(1, QPointF(80, 300), 1 / 60.0, c));
        // The finger moved −20 in a sixtieth of a second, a speed of −1200 per second. A single
        // drag takes over half of it, so the fling stands at −600.
        QCOMPARE(g.fling().x(), -20 * 60 * 0.5);
        // Past the top edge only the headroom shows.
        g.drag(1, QPointF(80, 2000), 1 / 60.0, c);
        // The finger went down by 1700, but the offset is clamped as in clamp_pan.
        QCOMPARE(c.offset.y(), 110.0);
        // A second finger: the first drag only measures, the next one zooms about the midpoint.
        g.press(2, QPointF(200, 300));
        // Pinching must not leave a glide behind, so the second finger clears the fling. The press
        // also stores the distance between the fingers, measured from where the first one is now
        // and not from where it went down.
        QCOMPARE(g.fling(), QPointF());
        QCOMPARE(g.pinch_distance(), QLineF(QPointF(80, 2000), QPointF(200, 300)).length());
        g.release(1);
        g.release(2);
        c = phone_camera();
        g.press(1, QPointF(100, 400));
        g.press(2, QPointF(200, 400));
        // This is the midpoint after the coming drag, (100 + 250) / 2. The zoom turns about that
        // new midpoint, so the world point beneath it is worked out with the camera as it is
        // before the drag.
        const QPointF mid(175, 400);
        const QPointF under = (mid - c.offset) / c.zoom;
        const double z0 = c.zoom;
        QVERIFY(g.drag(2, QPointF(250, 400), 1 / 60.0, c));
        // The fingers go from 100 to 150 apart, and the zoom grows by the same ratio of 1.5.
        QCOMPARE(c.zoom, z0 * 1.5);
        QVERIFY(QLineF((mid - c.offset) / c.zoom, under).length() < 1e-6);
        // Lifting one finger and dragging on pans; the second finger again starts without a jump.
        g.release(2);
        const double z1 = c.zoom;
        g.drag(1, QPointF(90, 400), 1 / 60.0, c);
        QCOMPARE(c.zoom, z1);
        // The new distance is 400 − 90 = 310, from where the first finger was dragged to. Keeping
        // the old 150 would make the zoom jump on the next drag.
        g.press(2, QPointF(400, 400));
        QVERIFY(!g.drag(1, QPointF(90, 400), 1 / 60.0, c)); // same distance: no change
        QCOMPARE(c.zoom, z1);
        g.drag(2, QPointF(410, 400), 1 / 60.0, c);
        // Each drag scales by the new distance over the last one, here 410 − 90 = 320 over 310.
        QCOMPARE(c.zoom, z1 * 320.0 / 310.0);
        // Pinching in never goes below cover.
        for (int i = 0; i < 20; ++i)
            g.drag(2, QPointF(400 - 15 * i, 400), 1 / 60.0, c);
        // The second finger ends at x = 115, only 25 from the first. That ratio alone would shrink
        // the picture far below the scene, so the lower limit has to hold at each step.
        QCOMPARE(c.zoom, cover_zoom(c.scene, c.world));
    }

    void a_fling_glides_out_and_a_touch_stops_it() {
        Camera c = phone_camera();
        // Zooming in first gives the picture room on both sides. Near the edge the clamp could
        // stop the offset and hide whether the glide moves it.
        apply_zoom(c, 2, QPointF(195, 422));
        BaseGestures g;
        g.press(1, QPointF(100, 300));
        g.drag(1, QPointF(110, 300), 1 / 60.0, c);
        g.release(1);
        QVERIFY(g.gliding());
        const double x = c.offset.x();
        QVERIFY(g.glide(1 / 60.0, c));
        QVERIFY(c.offset.x() > x);
        int frames = 0;
        // Every step slows the fling, and glide returns false once its speed is no longer above
        // FLING_MIN. Without that slowing this loop would not end.
        while (g.glide(1 / 60.0, c))
            ++frames;
        QVERIFY(frames > 10);
        QVERIFY(std::hypot(g.fling().x(), g.fling().y()) <= BaseGestures::FLING_MIN);
        // Slow drags never glide; a press stops a glide at once.
        g.press(1, QPointF(100, 300));
        // 0.1 pixels in a frame is 6 per second, of which half is taken over, too slow to start a
        // glide on release.
        g.drag(1, QPointF(100.1, 300), 1 / 60.0, c);
        g.release(1);
        QVERIFY(!g.gliding());
        g.press(1, QPointF(100, 300));
        g.drag(1, QPointF(140, 300), 1 / 60.0, c);
        g.release(1);
        QVERIFY(g.gliding());
        // The finger that stops the glide need not be the one that started it; any new press
        // clears the fling.
        g.press(3, QPointF(10, 10));
        QVERIFY(!g.glide(1 / 60.0, c));
    }

    void claimable_entries_count() {
        // Counted are the story step, the guide and the first daily. A claimed daily, an
        // unfinished one, the bare 3 and the finished colony entry add nothing.
        QCOMPARE(claimable_count(json(R"({"story": {"step": {"claimable": true}}, "guide": {"done": true},
            "dailies": [{"done": true}, {"done": true, "claimed": true}, {"done": false}, 3],
            "colony": [{"done": true}]})")),
                 3);
        // A step that is a number and not an object counts as nothing to claim.
        QCOMPARE(claimable_count(json(R"({"story": {"step": 1}, "guide": {"done": false}})")), 0);
    }

    void iso_blocks_windows_hits_and_stars() {
        // Height rises ever more slowly, by 10.6 from level 1 to 2 but only 16.6 from 8 to 16, and
        // is capped at 90 from level 17 on.
        const QList<QPair<int, double>> heights{{1, 34.0},  {2, 44.6},  {8, 73.1},
                                                {16, 89.7}, {17, 90.0}, {60, 90.0}};
        for (const auto& [level, h] : heights)
            QVERIFY2(std::abs(iso_base_rules::block_height(level) - h) < 0.05,
                     qPrintable(QString::number(level)));
        QCOMPARE(iso_base_rules::window_rows(1, iso_base_rules::block_height(1)), 1);
        QCOMPARE(iso_base_rules::window_rows(2, iso_base_rules::block_height(2)), 1);
        QCOMPARE(iso_base_rules::window_rows(5, iso_base_rules::block_height(5)), 2);
        QCOMPARE(iso_base_rules::window_rows(8, iso_base_rules::block_height(8)), 4);
        // Level 8 would have four rows at its own height of 73.1, but at a height of 30 only two
        // of them fit.
        QCOMPARE(iso_base_rules::window_rows(8, 30), 2); // rows stop above the foot
        // A block drawn later in front wins over the plot behind it.
        const QPointF back = iso_base_rules::cell_centre({200, 100}, 0, 0);
        const QPointF front = iso_base_rules::cell_centre({200, 100}, 1, 1);
        const QRectF block = iso_base_rules::block_hit(front, 60);
        // Makes sure that the test point really lies in the front block, which rises over the plot
        // behind it. Otherwise the hit below would say nothing about which area wins.
        QVERIFY(block.contains(back + QPointF(0, 10)));
        const QList<QPair<QString, QRectF>> areas{{"metal_mine", iso_base_rules::plot_hit(back)},
                                                  {"crystal_storage", block}};
        // Where areas overlap, the last one in the list wins, so callers must pass them in drawing
        // order. 35 to the left the block no longer reaches, and the plot is hit.
        QCOMPARE(iso_base_rules::hit(areas, back + QPointF(0, 10)), QString("crystal_storage"));
        QCOMPARE(iso_base_rules::hit(areas, back - QPointF(35, 0)), QString("metal_mine"));
        QCOMPARE(iso_base_rules::hit(areas, QPointF(-500, -500)), QString());
        // Drawing order by depth.
        const auto order = iso_base_rules::drawing_order();
        // Depth is column plus row and may never fall along the list. Cells of equal depth may
        // come in either order.
        for (qsizetype i = 1; i < order.size(); ++i)
            QVERIFY(order[i - 1].col + order[i - 1].row <= order[i].col + order[i].row);
        // The same sky every time, within the drawn ranges.
        const auto a = iso_base_rules::star_field(), b = iso_base_rules::star_field();
        QCOMPARE(a.size(), 60);
        for (int i = 0; i < 60; ++i) {
            QCOMPARE(a[i].x, b[i].x);
            QCOMPARE(a[i].phase, b[i].phase);
            QVERIFY(a[i].radius >= 0.7 && a[i].radius <= 1.9);
            QVERIFY(a[i].x >= 0 && a[i].x <= 1 && a[i].y >= 0 && a[i].y <= 1);
        }
        // Equal fields would also come from a generator that repeats one value, so two stars of
        // the same field must differ.
        QVERIFY(a[0].x != a[1].x);
    }
};

ORBANEL_TEST_MAIN(TestBaseRules)
#include "test_base_rules.moc"
