// The base view in a window: slots grown by level with their tags and countdowns, the header, the
// bars and their taps, pan and pinch by real touch input and a mouse acting as one finger,
// compact, the surface race, missing pictures, the timetable option, and the isometric board.
#include "api.h"
#include "base_test_support.h"
#include "base_view.h"
#include "elided_label.h"
#include "frame_loop.h"
#include "game_state.h"
#include "iso_base.h"
#include "kit_button.h"
#include "kit_label.h"
#include "kit_panel.h"
#include "resources.h"
#include "synthetic_pointer.h"
#include "ui.h"
#include "user_args.h"
#include "wall_clock.h"

#include <QDateTime>
#include <QDir>
#include <QJsonDocument>
#include <QPointingDevice>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {
// Creates the parent folders first, because QImage::save does not. QVERIFY in a helper leaves only
// the helper: a failed save marks the test as failed, but the caller runs on.
void write_png(const QString& path, QSize size, QColor colour) {
    QDir().mkpath(QFileInfo(path).path());
    QImage img(size, QImage::Format_ARGB32);
    img.fill(colour);
    QVERIFY(img.save(path));
}

// Replaces the planet and all four lists together, so a list left out is emptied, not kept from an
// earlier call. The signal comes last, so listeners never see a half-filled state.
void set_state(const QJsonObject& planet, const QJsonArray& queue = {}, const QJsonArray& fleets = {},
               const QJsonArray& incoming = {}, const QJsonArray& arrivals = {}) {
    GameState& gs = GameState::instance();
    // The clock is set before the signal, so texts built in answer to it count from NOW. This also
    // takes back a clock that a test has moved on.
    WallClock::set(NOW);
    gs.planet = planet;
    gs.planets = QJsonArray{QJsonObject{
        {"id", planet["id"]}, {"name", planet["name"]}, {"galaxy", 1}, {"system", 42}, {"position", 7}}};
    gs.queue = queue;
    gs.fleets = fleets;
    gs.incoming = incoming;
    gs.arrivals = arrivals;
    emit gs.state_updated();
}

// The levels that later checks lean on: metal_mine 16 is one below the target of its job, and
// geo_power is absent, so its slot stays empty.
QJsonObject colony() {
    return json(R"({"id": 5, "name": "Nova", "galaxy": 1, "system": 42, "position": 7, "surface": "class_m",
        "class_name": "Gemäßigt", "temp_max": 38, "fields_used": 41, "fields_max": 163,
        "buildings": {"metal_mine": 16, "crystal_mine": 12, "deuterium_synth": 8, "solar_plant": 14,
                      "robotics_factory": 6, "shipyard": 5, "research_lab": 4, "metal_storage": 3,
                      "crystal_storage": 2, "deuterium_tank": 2, "senate": 1, "trade_office": 2,
                      "university": 31, "wind_power": 3, "terraformer": 30}})");
}

// Four jobs whose times fit together: the mine runs until NOW + 1380, and the shipyard starts at
// just that second, so it waits. The ships have run 300 seconds at 150 each, which makes 2 of 12,
// and the other ten need the remaining 1500 seconds.
QJsonArray jobs() {
    return QJsonArray{QJsonObject{{"kind", "building"},
                                  {"item_key", "metal_mine"},
                                  {"target_level", 17},
                                  {"strand", 1},
                                  {"started_at", iso(NOW - 120)},
                                  {"finish_at", iso(NOW + 1380)}},
                      QJsonObject{{"kind", "building"},
                                  {"item_key", "shipyard"},
                                  {"target_level", 6},
                                  {"started_at", iso(NOW + 1380)},
                                  {"finish_at", iso(NOW + 4000)}},
                      QJsonObject{{"kind", "research"},
                                  {"item_key", "energy_tech"},
                                  {"target_level", 3},
                                  {"started_at", iso(NOW - 60)},
                                  {"finish_at", iso(NOW + 600)}},
                      QJsonObject{{"kind", "ship"},
                                  {"item_key", "light_fighter"},
                                  {"amount", 12},
                                  {"unit_seconds", 150},
                                  {"started_at", iso(NOW - 300)},
                                  {"finish_at", iso(NOW + 1500)}}};
}

QJsonArray hostile() {
    return QJsonArray{QJsonObject{{"mission", "attack"},
                                  {"origin", QJsonObject{{"galaxy", 1}, {"system", 40}, {"position", 3}}},
                                  {"ships", QJsonObject{{"total", 46}}},
                                  {"arrive_at", iso(NOW + 420)}}};
}

// The centre of w in the coordinates of in, which must be one of its ancestors for mapTo. The
// rectangle holds fractions, so an odd width of 5 gives 2.5 and is not rounded.
QPointF centre_of(const QWidget* w, const QWidget* in) {
    return QRectF(w->mapTo(in, QPoint(0, 0)), w->size()).center();
}
} // namespace

// Counts the mouse presses that reach a widget, also those its children passed on.
class PressCounter : public QObject {
public:
    // The counter is borrowed: the int must outlive this object, so callers declare it first.
    explicit PressCounter(int* count) : _count(count) {}

protected:
    // Returning false lets the event go on to the widget, so counting does not change what the
    // press does.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) ++*_count;
        return false;
    }

private:
    int* _count;
};

// Each test builds its own window, feeds it through set_state and reads the result back from the
// view. GameState, WallClock, UserArgs and Resources are shared by the whole process, so what one
// test puts there must be undone before the next. With Q_OBJECT in a .cpp file, the moc include at
// the end is needed to link.
class TestBaseView : public QObject {
    Q_OBJECT
    std::unique_ptr<CannedServer> server;
    // One device serves the whole run; the fingers differ by the point ids given to press, move
    // and release.
    QPointingDevice* touch = nullptr;

private slots:
    void initTestCase() {
        Api::instance().gamedata = json(R"({"buildings": [{"key": "metal_mine", "name": "Metallmine"},
            {"key": "shipyard", "name": "Raumschiffwerft"}, {"key": "geo_power", "name": "Geothermie"}],
            "researches": [{"key": "energy_tech", "name": "Energietechnik"}],
            "ships": [{"key": "light_fighter", "name": "Leichter Jäger"}]})");
        server = std::make_unique<CannedServer>();
        // Three entries are done and one of them is already claimed, so the claimable count is 2.
        // The quest chip check relies on this answer.
        server->on("GET /api/tasks", RequestResult::success(json(R"({"guide": {"done": true},
            "dailies": [{"done": true}, {"done": true, "claimed": true}]})")));
        touch = QTest::createTouchDevice();
    }

    void cleanupTestCase() {
        delete touch; // the test's own device: Qt does not free it
        server.reset();
    }

    // Runs before every test. One test points Resources at a temporary tree, so picture variants
    // remembered from one tree must not answer for another.
    void init() {
        WallClock::set(NOW);
        UserArgs::set({});
        base_rules::clear_variant_cache();
    }

    // Qt Test calls this after a failed test too. The fields are emptied without the signal; the
    // test's window is already gone by then.
    void cleanup() {
        GameState::instance().planet = {};
        GameState::instance().queue = {};
        GameState::instance().arrivals = {};
        GameState::instance().incoming = {};
        GameState::instance().fleets = {};
    }

    void slots_tags_countdowns_and_header_follow_the_state() {
        BaseView* view = nullptr;
        auto window = make_base_window(QSize(390, 844), &view);
        // Before the first state every slot is empty; the picture is fitted already.
        QVERIFY(view->centred());
        QCOMPARE(view->slot_element("metal_mine")->level, 0);
        set_state(colony(), jobs());
        QCOMPARE(view->header()->text(), QString("Gemäßigt · 38 °C · Felder 41/163"));
        QCOMPARE(view->surface_wanted(), QString("class_m"));
        // This pointer is read again after the pinch and after the ticks, so the view has to
        // update a slot in place and not replace it.
        const auto* mine = view->slot_element("metal_mine");
        QCOMPARE(mine->level, 16);
        QCOMPARE(*mine->suffix, QString("_t2"));
        QVERIFY(!mine->picture.isNull());
        QVERIFY(!mine->glow.isNull());
        // The tag shows the level reached, 16, while the job already aims at 17. The countdown is
        // 1380 seconds, or 23 minutes.
        QCOMPARE(mine->tag_label->text(), QString("Metallmine 16"));
        QCOMPARE(mine->cd_label->text(), QString("23m 00s"));
        QVERIFY(mine->cd->isVisibleTo(view));
        const auto* yard = view->slot_element("shipyard");
        // The start of this job lies ahead of the clock, so the word for waiting stands in place
        // of a time, although finish_at is known.
        QCOMPARE(yard->cd_label->text(), QString("wartet"));
        const auto* geo = view->slot_element("geo_power");
        QCOMPARE(geo->tag_label->text(), QString("Geothermie +"));
        // Colours: a job in ENERGY, a built building in TEXT, an empty slot dim; a waiting job dim.
        auto tone = [](const QWidget* label) { return label->property("tone").value<QColor>(); };
        // The mine is both built and being upgraded, which shows that the job's colour wins over
        // that of a built slot.
        QCOMPARE(tone(mine->tag_label), UI::ENERGY);
        QCOMPARE(tone(view->slot_element("solar_plant")->tag_label), UI::TEXT);
        QCOMPARE(tone(geo->tag_label), UI::TEXT_DIM);
        QCOMPARE(tone(mine->cd_label), UI::ENERGY);
        QCOMPARE(tone(yard->cd_label), UI::TEXT_DIM);
        QVERIFY(geo->picture.isNull());
        QVERIFY(!geo->cd->isVisibleTo(view));
        // Tags keep their screen size and stay over their building at any zoom.
        const QSize tag_size = mine->tag->size();
        // Each statement sends one touch event when its temporary ends, so both fingers must stand
        // in the same chain to move together. The gap grows from 90 to 150 around the fixed middle
        // x = 195, a spread of about 1.67.
        QTest::touchEvent(window.get(), touch).press(0, QPoint(150, 500)).press(1, QPoint(240, 500));
        QTest::touchEvent(window.get(), touch).move(0, QPoint(150, 500)).move(1, QPoint(240, 500));
        QTest::touchEvent(window.get(), touch).move(0, QPoint(120, 500)).move(1, QPoint(270, 500));
        QTest::touchEvent(window.get(), touch).release(0, QPoint(120, 500)).release(1, QPoint(270, 500));
        // Makes sure the pinch really zoomed in; otherwise the tag checks below would pass without
        // testing anything.
        QVERIFY(view->camera().zoom > base_rules::cover_zoom(view->camera().scene, view->camera().world));
        QCOMPARE(mine->tag->size(), tag_size);
        // Turns screen into world: subtract the offset, then divide by the zoom. The + 1 is there
        // because QRect::bottom() is top + height - 1, one short of the real edge.
        const double tag_bottom_world =
            (mine->tag->geometry().bottom() + 1 - view->camera().offset.y()) / view->camera().zoom;
        // The tag ends 5 world units above the box. Widgets sit on whole pixels, so up to 1.5
        // screen pixels are allowed, divided by the zoom to compare in world units.
        QVERIFY(std::abs(tag_bottom_world - (mine->box.top - 5)) < 1.5 / view->camera().zoom + 0.01);
        // The queue bar: every kind in order, the strand mark, units, waiting jobs.
        QCOMPARE(
            view->queue_texts(),
            (QStringList{"Metallmine 17 · S2 | Bau · 23m 00s", "Raumschiffwerft 6 | Bau · wartet",
                         "Energietechnik 3 | Labor · 10m 00s", "Leichter Jäger ×12 | Werft 2/12 · 25m 00s"}));
        // Ticks move the countdowns on.
        WallClock::set(NOW + 59.7);
        FrameLoop::instance().step(16);
        QCOMPARE(mine->cd_label->text(), QString("22m 00s"));
        QCOMPARE(view->quest_chip()->text(), QString("Aufgaben (2)"));
        QCOMPARE(view->_claimable_count(view->_tasks_cache()), 2);
    }

    // Runs through the gestures in one window, so each part starts from the camera the last one
    // left. Sheets are closed before the next gesture, which is aimed at the view or its bars.
    void taps_open_sheets_and_tabs_and_drags_pan() {
        BaseView* view = nullptr;
        auto window = make_base_window(QSize(390, 844), &view);
        set_state(colony(), jobs(), {}, hostile());
        // The spies are attached after the state is set, so they count what the gestures cause.
        QSignalSpy sheets(view, &BaseView::sheet_requested);
        QSignalSpy tabs(view, &GameView::request_tab);
        // A mouse click on a building taps it; a drag from it pans instead.
        const auto* mine = view->slot_element("metal_mine");
        // World to screen is offset + point * zoom. The camera is read at the call, so a result is
        // good only until the next pan or zoom.
        auto screen_of = [view](const base_rules::SlotBox& b) {
            const auto& c = view->camera();
            return c.offset + QPointF(b.left + b.width / 2, b.top + b.size * 0.5) * c.zoom;
        };
        const QPointF at = screen_of(mine->box);
        synthetic_pointer::tap(window.get(), at);
        QCOMPARE(sheets.size(), 1);
        QCOMPARE(sheets[0][0].toString(), QString("metal_mine"));
        QVERIFY(view->sheet());
        view->close_sheet();
        FrameLoop::instance().step(2);
        const QPointF before = view->camera().offset;
        synthetic_pointer::drag(window.get(), at, at + QPointF(-60, 40));
        // Still one signal: the drag began on the mine and must not count as a tap when it is let
        // go.
        QCOMPARE(sheets.size(), 1);
        // The picture may have less room than the finger asks for, so the expected offset goes
        // through the same clamp. The full (-60, 40) is expected, with no distance lost to telling
        // a drag from a tap.
        QCOMPARE(view->camera().offset,
                 base_rules::clamp_pan(before + QPointF(-60, 40), view->camera().scene, view->camera().world,
                                       view->camera().zoom, view->camera().headroom));
        // The wheel does nothing.
        const QPointF still = view->camera().offset;
        // An angle delta of 120 is one notch of a usual wheel. The event goes straight to the
        // view, so it cannot end up at another widget.
        QWheelEvent wheel(QPointF(200, 400), window->mapToGlobal(QPointF(200, 400)), {}, QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
        QCOMPARE(view->camera().offset, still);
        // Touch: a one-finger drag pans and flings; a new finger stops the glide.
        QTest::touchEvent(window.get(), touch).press(3, QPoint(200, 400));
        QTest::touchEvent(window.get(), touch).move(3, QPoint(230, 400));
        QTest::touchEvent(window.get(), touch).release(3, QPoint(230, 400));
        QVERIFY(view->gestures().gliding());
        const QPointF gliding_from = view->camera().offset;
        FrameLoop::instance().step(3);
        // The finger moved right, so the offset should grow. At 0 the left edge of the picture has
        // met the window and cannot go further, which is accepted too.
        QVERIFY(view->camera().offset.x() > gliding_from.x() || view->camera().offset.x() == 0);
        QTest::touchEvent(window.get(), touch).press(4, QPoint(100, 100));
        // Checked before the finger lifts: the press alone must end the glide.
        QVERIFY(!view->gestures().gliding());
        QTest::touchEvent(window.get(), touch).release(4, QPoint(100, 100));
        // Bar rows: a building job opens its sheet, research and ships their consoles, arrivals the fleets.
        QList<QWidget*> rows;
        // Direct children only, since the labels inside a row are widgets too and would shift the
        // indexes. Rows follow the order of jobs(): 0 is the mine, 2 the research, 3 the ships.
        // The pointers are kept across several taps, so the state must not be set again in
        // between.
        for (QWidget* w : view->queue_bar()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            rows << w;
        // Guards the indexes up to 3 used below.
        QVERIFY(rows.size() >= 4);
        FrameLoop::instance().step(20); // the glide ends
        synthetic_pointer::tap(window.get(), centre_of(rows[0], window.get()));
        QCOMPARE(sheets.last()[0].toString(), QString("metal_mine"));
        QVERIFY(view->sheet());
        view->close_sheet();
        FrameLoop::instance().step(2);
        synthetic_pointer::tap(window.get(), centre_of(rows[2], window.get()));
        QCOMPARE(tabs.last()[0].toString(), QString("research"));
        synthetic_pointer::tap(window.get(), centre_of(rows[3], window.get()));
        QCOMPARE(tabs.last()[0].toString(), QString("shipyard"));
        const QList<QWidget*> arrivals =
            view->arrival_bar()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        QVERIFY(!arrivals.isEmpty());
        synthetic_pointer::tap(window.get(), centre_of(arrivals[0], window.get()));
        QCOMPARE(tabs.last()[0].toString(), QString("fleet"));
        const QStringList attack = view->arrival_texts();
        QCOMPARE(attack.size(), 1);
        // The arrival was 420 seconds ahead at NOW and has dropped below seven minutes by here.
        // Only the minute is fixed, since the seconds depend on how far the clock has run.
        QVERIFY2(attack[0].startsWith("Angriff aus " + UI::instance().coord_text(40, 3) + " | in 6m "),
                 qPrintable(attack[0]));
        QVERIFY(attack[0].endsWith("s · 46 Schiffe"));
    }

    // The stage frame is given in design units while widget geometry is in window coordinates, so
    // the expected values are multiplied by k and cut to int.
    void the_stage_frame_moves_overlays_and_compact_hides_them() {
        BaseView* view = nullptr;
        auto window = make_base_window(QSize(1280, 800), &view);
        set_state(colony(), jobs(), {}, hostile());
        const double k = UI::instance().unit_points();
        const QPointF picture = view->camera().offset;
        view->set_stage_frame(QRectF(0, 60, 900, 600), false);
        // The frame places the overlays only; the camera must stay where it was.
        QCOMPARE(view->camera().offset, picture);
        // Places are measured from the frame's top at 60: the header 2 units below it, the queue
        // bar 26. The arrival bar ends 10 units inside the right edge, at 890 of 900.
        QCOMPARE(view->header()->pos(), QPoint(int(14 * k), int(62 * k)));
        QCOMPARE(view->queue_bar()->pos(), QPoint(int(10 * k), int(86 * k)));
        QVERIFY(view->arrival_bar()->geometry().top() >=
                view->mission_chip()->geometry().bottom() + int(8 * k));
        // QRect::right() is left + width - 1, hence the + 1.
        QCOMPARE(view->arrival_bar()->geometry().right() + 1, int(890 * k));
        view->set_stage_frame(QRectF(0, 60, 900, 600), true);
        // isHidden() asks for the widget's own flag, so the result does not depend on whether the
        // window is shown. The casts give the list one common type.
        for (QWidget* w :
             {static_cast<QWidget*>(view->header()), static_cast<QWidget*>(view->quest_chip()),
              static_cast<QWidget*>(view->mission_chip()), view->queue_bar(), view->arrival_bar()})
            QVERIFY(w->isHidden());
        QVERIFY(view->queue_texts().isEmpty());
        view->set_stage_frame(QRectF(0, 60, 900, 600), false);
        QVERIFY(!view->queue_bar()->isHidden());
        // Leaving compact brings the four rows back from the state already held, with no new
        // signal.
        QCOMPARE(view->queue_texts().size(), 4);
        view->focus_building("research_lab"); // no visible effect in 2D
        QCOMPARE(view->camera().offset, picture);
    }

    // Every file gets its own size, so background_size() tells which one is shown. The root is
    // switched before the view is made, so that it never looks in another tree.
    void the_newest_surface_wins_and_missing_pictures_leave_fallbacks() {
        QTemporaryDir tree;
        Resources::set_root(tree.path());
        const QString bg = tree.filePath("assets/game/backgrounds/surface_");
        write_png(bg + "dune_world.png", QSize(600, 1200), Qt::yellow);
        write_png(bg + "dune_world_quick.png", QSize(60, 120), Qt::darkYellow);
        write_png(bg + "ice_world.png", QSize(600, 900), Qt::white);
        write_png(bg + "rock.png", QSize(100, 150), Qt::gray);
        BaseView* view = nullptr;
        auto window = make_base_window(QSize(390, 844), &view);
        QJsonObject planet = colony();
        planet["surface"] = "dune";
        set_state(planet);
        // No frame has been stepped yet, so this is the small picture; the full 600x1200 one is
        // still to come.
        QCOMPARE(view->background_size(), QSizeF(60, 120)); // quick at once
        planet["surface"] = "ice";
        set_state(planet);
        // The ice surface has no quick picture, so the test steps frames until the full one is
        // there. The dune load started earlier and may end before or after it.
        QVERIFY(step_until_done([&] { return view->background_size() == QSizeF(600, 900); }));
        // The older load ends without effect.
        FrameLoop::instance().step(10);
        // A late dune picture would show here as a height of 1200.
        QCOMPARE(view->background_size(), QSizeF(600, 900));
        // Only the plain picture: it is taken; nothing at all: the default aspect.
        planet["surface"] = "rock";
        set_state(planet);
        // Read without stepping a frame: the plain picture has to be in place as soon as the state
        // is handled.
        QCOMPARE(view->background_size(), QSizeF(100, 150));
        planet["surface"] = "void";
        set_state(planet);
        QCOMPARE(view->background_size(), QSizeF(0, 0));
        QCOMPARE(view->camera().world.height(), view->camera().world.width() * 1.709);
        // No building pictures in this tree: built slots stay empty, nothing breaks.
        QVERIFY(view->slot_element("metal_mine")->picture.isNull());
        QVERIFY(view->slot_element("metal_mine")->glow.isNull());
        // A view freed while its full picture loads ends the wait.
        write_png(bg + "sand_world.png", QSize(600, 1200), Qt::red);
        planet["surface"] = "sand";
        set_state(planet);
        // A QObject takes itself off its parent when deleted, so the window does not free the view
        // a second time. The steps after it give the pending load time to end with the view gone.
        delete view;
        FrameLoop::instance().step(10);
        // The temporary folder is removed when this test returns, so the root must not keep
        // pointing at it.
        Resources::set_root({});
    }

    void an_empty_slots_ring_is_drawn_once_for_its_size_and_zoom() {
        BaseView* view = nullptr;
        auto window = make_base_window(QSize(390, 844), &view);
        const auto* slot = view->slot_element("metal_mine");
        QCOMPARE(slot->level, 0);
        // grab() paints the window, and with it the ring of the empty slot, so the picture can be
        // read from here on.
        window->grab();
        const BaseView::RingPicture& ring = slot->ring_px;
        const double scale = view->camera().zoom * view->devicePixelRatioF();
        // The pen is 1.5 pixels wide on screen at any zoom, so in world units it is divided by the
        // zoom.
        const double pen = 1.5 / view->camera().zoom;
        QCOMPARE(ring.size, slot->box.size);
        // The ring is half as high as it is wide, with one pen width of margin on every side.
        QCOMPARE(ring.image.size(),
                 (QSizeF(slot->box.size + 2 * pen, 0.5 * slot->box.size + 2 * pen) * scale).toSize());
        const qint64 kept = ring.image.cacheKey();
        window->grab();
        // A QImage gets another cache key when it is replaced or drawn on, so an equal key after a
        // second paint shows that the picture was reused.
        QCOMPARE(slot->ring_px.image.cacheKey(), kept);

        // The dashes reach each side of the picture without being cut, and leave its middle open.
        BaseView::RingPicture big;
        const QImage& image = big.of(100, 2, 1.5);
        // (100 + 2 * 1.5) * 2 = 206 wide and (50 + 2 * 1.5) * 2 = 106 high.
        QCOMPARE(image.size(), QSize(206, 106));
        // The strongest alpha in one column: 0 means that the whole column is empty. row_alpha
        // does the same for a row.
        const auto column_alpha = [&image](int x) {
            int most = 0;
            for (int y = 0; y < image.height(); ++y) most = std::max(most, qAlpha(image.pixel(x, y)));
            return most;
        };
        const auto row_alpha = [&image](int y) {
            int most = 0;
            for (int x = 0; x < image.width(); ++x) most = std::max(most, qAlpha(image.pixel(x, y)));
            return most;
        };
        for (int edge : {0, image.width() - 1}) QCOMPARE(column_alpha(edge), 0);
        for (int edge : {0, image.height() - 1}) QCOMPARE(row_alpha(edge), 0);
        // The margin of 1.5 at scale 2 is 3 pixels, so the ring's outline runs at index 3 from
        // each side. A limit of 100 out of 255 leaves room for soft edges.
        for (int inside : {3, image.width() - 4}) QVERIFY(column_alpha(inside) > 100);
        for (int inside : {3, image.height() - 4}) QVERIFY(row_alpha(inside) > 100);
        QCOMPARE(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 0);
        const qint64 first = image.cacheKey();
        QCOMPARE(big.of(100, 2, 1.5).cacheKey(), first);
        // At scale 3 the same sums give 103 * 3 = 309 and 53 * 3 = 159.
        QCOMPARE(big.of(100, 3, 1.5).size(), QSize(309, 159)); // a new zoom: drawn again
    }

    void the_timetable_option_shows_two_deliveries() {
        // The option is set before the view is built; init() clears it again for the next test.
        UserArgs::set({"--fahrplan"});
        BaseView* view = nullptr;
        auto window = make_base_window(QSize(390, 844), &view);
        set_state(colony());
        QVERIFY(view->arrival_bar()->isHidden());
        // Turns the delay from seconds into frames at 60 a second, with two frames to spare.
        FrameLoop::instance().step(int(BaseView::OPTION_DELAY * 60) + 2);
        const double now = WallClock::now();
        // The samples' times are whole seconds; the next tick falls just before the next second.
        WallClock::set(std::floor(now) - 0.3);
        FrameLoop::instance().step(16);
        const QStringList rows = view->arrival_texts();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0], QString("Föderation → Nova | in 12m 33s · 6.42 Mio Deuterium"));
        QCOMPARE(rows[1], QString("Handelsroute → Nova | in 51m 40s · 120.0k Metall 40.0k Kristall"));
        // The next refresh replaces the samples.
        set_state(colony());
        QVERIFY(view->arrival_texts().isEmpty());
    }

    void long_row_titles_are_cut_at_the_bar_width() {
        BaseView* view = nullptr;
        auto window = make_base_window(QSize(390, 844), &view);
        QJsonObject planet = colony();
        planet["name"] = "Neu-Amsterdam am Rande der bekannten Sterne";
        // The key is not among the researches set up in initTestCase, so no short catalogue name
        // can stand in for it.
        const QJsonObject job{{"kind", "research"},
                              {"item_key", "a_research_whose_catalogue_name_is_missing_and_long"},
                              {"target_level", 12},
                              {"started_at", iso(NOW - 60)},
                              {"finish_at", iso(NOW + 600)}};
        // The planet id is that of colony(), so the long name set above ends up in this row's
        // title.
        const QJsonObject delivery{
            {"kind", "route"}, {"planet_id", 5}, {"metal", 1000}, {"arrive_at", iso(NOW + 900)}};
        set_state(planet, {job}, {}, {}, {delivery});
        FrameLoop::instance().step(16);
        const double k = UI::instance().unit_points();
        // Both bars keep their own width: a long title neither widens them nor lets them meet.
        QCOMPARE(view->queue_bar()->width(), int(std::lround(base_bars_rules::queue_bar_min_width(390 / k) * k)));
        QCOMPARE(view->arrival_bar()->width(),
                 int(std::lround(base_bars_rules::arrival_bar_min_width(390 / k) * k)));
        QVERIFY(view->queue_bar()->geometry().right() < view->arrival_bar()->geometry().left());
        // The arrival title ends in an ellipsis; the full text stays the row's.
        const QString full = "Handelsroute → " + planet["name"].toString();
        QCOMPARE(view->arrival_texts().size(), 1);
        // 900 seconds read as 15 minutes, or 14 once the clock has moved; the prefix fits both.
        QVERIFY(view->arrival_texts()[0].startsWith(full + " | in 1"));
        const QList<ElidedLabel*> shown = view->arrival_bar()->findChildren<ElidedLabel*>();
        QCOMPARE(shown.size(), 1);
        // text() of the label gives the shortened title, unlike arrival_texts(), which was just
        // seen to hold the full one.
        QVERIFY2(shown[0]->text().endsWith("…") && shown[0]->text().size() < full.size(),
                 qPrintable(shown[0]->text()));
        QVERIFY(shown[0]->fontMetrics().horizontalAdvance(shown[0]->text()) <= shown[0]->contentsRect().width());
        QCOMPARE(save_shot(window.get(), "base_long_titles_390x844.png"), pixel_size(window.get()));
    }

    void the_isometric_board_reports_taps() {
        std::unique_ptr<QWidget> window(make_window(QSize(390, 600)));
        auto* board = new IsoBase(window.get());
        board->setGeometry(window->rect());
        board->show();
        // One building only, yet 11 hit areas are expected below: plots without a building can be
        // hit as well.
        set_state(json(R"({"id": 1, "buildings": {"crystal_storage": 6}})"));
        // The board is painted once before its hit areas are read.
        board->grab();
        QCOMPARE(board->hit_areas().size(), 11);
        QSignalSpy taps(board, &IsoBase::building_tapped);
        const double k = UI::instance().unit_points();
        const QRectF block = board->hit_areas()[4].second; // depth order: crystal_storage is drawn fifth
        QCOMPARE(board->hit_areas()[4].first, QString("crystal_storage"));
        // Hit areas are in design units, so the point is multiplied by k for the window. It lies 4
        // units below the top of the block, halfway across.
        synthetic_pointer::tap(window.get(), QPointF(block.center().x(), block.top() + 4) * k);
        QCOMPARE(taps.size(), 1);
        QCOMPARE(taps[0][0].toString(), QString("crystal_storage"));
        QCOMPARE(board->selected(), QString("crystal_storage"));
        // A press beside every plot does nothing, and the board keeps it from what lies below.
        int passed_on = 0;
        PressCounter counter(&passed_on);
        // The filter sits on the parent: Qt hands a press the board ignores up to the window,
        // where it would be counted. A count of 0 means the board accepted it.
        window->installEventFilter(&counter);
        synthetic_pointer::tap(window.get(), QPointF(2, 2));
        QCOMPARE(taps.size(), 1);
        QCOMPARE(board->selected(), QString("crystal_storage"));
        QCOMPARE(passed_on, 0);
        // One pixel of slack for rounding 300 units to whole pixels.
        QVERIFY(board->minimumHeight() >= int(300 * k) - 1);
        QCOMPARE(save_shot(window.get(), "iso_base.png"), pixel_size(window.get()));
    }

    void screenshots_of_a_living_colony() {
        // Both fleets concern the colony at 1:42:7, one by its target and arrive_at, the other by
        // its origin and return_at.
        const QJsonArray fleets{
            QJsonObject{{"state", "outbound"},
                        {"mission", "transport"},
                        {"target", QJsonObject{{"galaxy", 1}, {"system", 42}, {"position", 7}}},
                        {"arrive_at", iso(NOW + 95)}},
            QJsonObject{{"state", "returning"},
                        {"mission", "attack"},
                        {"origin", QJsonObject{{"galaxy", 1}, {"system", 42}, {"position", 7}}},
                        {"return_at", iso(NOW + 1900)}}};
        const QJsonArray arrivals{QJsonObject{{"kind", "route"},
                                              {"planet_id", 5},
                                              {"metal", 120000},
                                              {"crystal", 40000},
                                              {"arrive_at", iso(NOW + 3100)}}};
        for (const QSize size : {QSize(390, 844), QSize(1280, 800)}) {
            BaseView* view = nullptr;
            auto window = make_base_window(size, &view);
            set_state(colony(), jobs(), fleets, hostile(), arrivals);
            // The strip kept free at the top is 56 units in landscape and 64 in portrait, with 70
            // more at the bottom. With k = 1, the 844 high window leaves 844 - 64 - 70 = 710.
            const double hud = size.width() > size.height() ? 56 : 64;
            view->set_stage_frame(QRectF(0, hud, size.width() / UI::instance().unit_points(),
                                         size.height() / UI::instance().unit_points() - hud - 70),
                                  false);
            FrameLoop::instance().step(20);
            // The file name carries the size, so the second pass does not overwrite the first
            // picture.
            QCOMPARE(save_shot(window.get(), QString("base_view_%1x%2.png").arg(size.width()).arg(size.height())),
                     pixel_size(window.get()));
        }
    }
};

// The test object lives on the stack until the run returns, and the run's result becomes the exit
// code.
int main(int argc, char** argv) {
    TestBaseView test;
    return run_orbanel_test(argc, argv, &test, base_test_setup(true));
}
#include "test_base_view.moc"
