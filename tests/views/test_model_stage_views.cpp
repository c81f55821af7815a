// The turning model in the screens with 3D on: the building sheet of a tier-2 shipyard with its
// default ship (not the queued one) growing in its bay, the shipyard's unit sheet and the fleets
// console's unit card hold a model stage, and the building sheet shows its flat picture on a
// resource tree without the model.
// Screenshots at 390 x 844 and 1280 x 800.
#include "api.h"
#include "base_view.h"
#include "bottom_sheet.h"
#include "console_test_support.h"
#include "fleet_view.h"
#include "frame_loop.h"
#include "game_state.h"
#include "model_life.h"
#include "model_stage.h"
#include "node_3d.h"
#include "node_groups.h"
#include "resources.h"
#include "shipyard_view.h"
#include "ui.h"
#include "user_args.h"
#include "view_registry.h"
#include "viewport.h"

#include <QLayout>
#include <QTemporaryDir>

namespace {
// The real resource tree. cleanup() points the resource root back here, because one test swaps in
// a temporary tree.
const QString SOURCE_RES = QStringLiteral(ORBANEL_SOURCE_DIR) + "/res";
// The tests that take shots run their whole open, check, shoot and close cycle once per size, so
// nothing may be left over from the first round.
const QList<QSize> SIZES = {{390, 844}, {1280, 800}};

// Gives "390x844" for the first size. It goes into the file name of each shot, so the two sizes do
// not overwrite each other.
QString tag(QSize s) {
    return QString("%1x%2").arg(s.width()).arg(s.height());
}

// Frames until every stage in `root` has shown a picture (software GL is slow; a bound keeps it).
void settle(QWidget* root) {
    // The number of frames is fixed; whether the pictures arrived is only checked afterwards.
    for (int i = 0; i < 12; ++i)
        FrameLoop::instance().step();
    // With no stage under `root` this loop checks nothing, so callers first make sure that a stage
    // exists. A failed check returns from this helper only, not from the test that called it.
    for (ModelStage* s : root->findChildren<ModelStage*>())
        QVERIFY(!s->viewport()->image().isNull());
}
} // namespace

// Each test works on a fresh ConsoleFixture from init() and puts its view into the layout of the
// fixture's window. Time passes only where a test steps the frame loop, so each opening or closing
// of a sheet is followed by steps before the next check.
class TestModelStageViews : public QObject {
    Q_OBJECT
    std::unique_ptr<ConsoleFixture> f;

    // Finds the sheets through their node group instead of through a view, so it also works in
    // cleanup(), where no view is at hand. They are deleted at once, without the closing that
    // close_sheet() starts.
    void cleanup_sheets() {
        for (QObject* sheet : NodeGroups::members("sheet_overlay"))
            delete sheet;
        FrameLoop::instance().step(2);
    }

private slots:
    void initTestCase() {
        // The switch is set before the services are created, so it is already in place when they
        // start. The first test checks that it took effect.
        UserArgs::set({"--3d"});
        create_services();
        Resources::set_root(SOURCE_RES);
    }

    void init() {
        f = std::make_unique<ConsoleFixture>();
        // Level 15 is what makes the building sheet use the key "shipyard_t2", which the first
        // test compares.
        f->set_building("shipyard", 15);
        f->set_building("research_lab", 3);
        f->set_ships("ships", "light_fighter", 12);
        f->set_ships("defenses", "rocket_launcher", 8);
        f->set_stock(900000, 600000, 300000);
        // Comes after all the setters, as it does again below once the queue has been set.
        f->refresh();
    }

    void cleanup() {
        // Sheets go before the fixture, as a test that stopped at a failed check may have left one
        // open on its window.
        cleanup_sheets();
        f.reset();
        // Needed even after a failure: the temporary tree is deleted when its test returns, and
        // the root would still point there.
        Resources::set_root(SOURCE_RES);
    }

    void the_building_sheet_turns_its_tier_model_with_a_ship_in_the_bay() {
        QVERIFY(UI::instance().use_3d());
        // Adding the view to the layout makes it a child of the window, so the window takes it
        // along if a failed check skips the `delete` at the end.
        auto* view = new BaseView;
        f->window->layout()->addWidget(view);
        FrameLoop::instance().step(3);
        // An idle yard stands still; a yard building ships is at work.
        view->_open_sheet("shipyard");
        FrameLoop::instance().step(3);
        QVERIFY(view->sheet()->findChild<ModelStage*>());
        QVERIFY(!view->sheet()->findChild<ModelStage*>()->active);
        view->close_sheet();
        // 30 frames are half a second at 60 frames a second, time for the closing before the sheet
        // is opened again.
        FrameLoop::instance().step(30);
        // The queue builds cruisers; the stage's bay keeps its default ship (only the colony
        // world follows the queue), so the ship shown must not be the queued one.
        f->set_queue({QJsonObject{{"id", 4},
                                  {"kind", "ship"},
                                  {"item_key", "cruiser"},
                                  {"amount", 5},
                                  {"started_at", iso_from_now(-10)},
                                  {"finish_at", iso_from_now(600)}}});
        f->refresh();
        for (const QSize size : SIZES) {
            // Resized before the sheet opens, so the sheet is built for the new size.
            f->window->resize(size);
            view->_open_sheet("shipyard");
            FrameLoop::instance().step(3);
            QVERIFY(view->sheet());
            // Looked up anew in each round, since the stage of the previous round belonged to the
            // sheet that was closed.
            auto* stage = view->sheet()->findChild<ModelStage*>();
            QVERIFY(stage);
            QCOMPARE(stage->key, QString("shipyard_t2"));
            QVERIFY(stage->active);
            QVERIFY(!stage->dimmed);
            QVERIFY(stage->life());
            // The model's time is moved on by hand. Reaching the same point with frames would take
            // 960 steps for the 16 seconds alone.
            stage->life()->process(ModelLife::PAUSE_SECONDS / 2); // the first ship starts
            stage->life()->process(16.0);                         // and is two thirds built
            QVERIFY(stage->life()->ship());
            QVERIFY(stage->life()->bay_phase() == ModelLife::BayPhase::Build);
            QCOMPARE(stage->life()->ship()->name(), ModelLife::DEFAULT_SHIP);
            settle(f->window);
            FrameLoop::instance().step(30); // the sheet has risen
            // save_shot() returns the size of the picture, so a shot of another size than the
            // window fails.
            QCOMPARE(save_shot(f->window, "model_stage_building_" + tag(size) + ".png"),
                     pixel_size(f->window));
            view->close_sheet();
            FrameLoop::instance().step(30);
        }
        delete view;
    }

    void the_building_sheet_shows_its_picture_without_a_model() {
        QTemporaryDir tree;
        // QFile::copy() does not create folders, so the path has to exist before the models are
        // copied.
        QDir(tree.path()).mkpath("world3d/models");
        for (const QString& key : {QString("shipyard"), QString("shipyard_t2")})
            QVERIFY(QFile::copy(SOURCE_RES + "/world3d/models/" + key + ".glb",
                                tree.filePath("world3d/models/" + key + ".glb")));
        // The root changes before the view is created, so the view never sees the real tree.
        Resources::set_root(tree.path());
        auto* view = new BaseView;
        f->window->layout()->addWidget(view);
        FrameLoop::instance().step(3);
        view->_open_sheet("shipyard");
        FrameLoop::instance().step(3);
        // The counter-check: with both models copied the stage does appear, so its absence further
        // down can only come from the removed files.
        QVERIFY(view->sheet()->findChild<ModelStage*>());
        QVERIFY(!view->sheet()->findChild<QWidget*>("picture"));
        view->close_sheet();
        FrameLoop::instance().step(30);
        // Both the tier's model and the plain one go. The same view then opens the sheet again, so
        // the test also fails if the first opening's result were kept.
        QFile::remove(tree.filePath("world3d/models/shipyard_t2.glb"));
        QFile::remove(tree.filePath("world3d/models/shipyard.glb"));
        view->_open_sheet("shipyard");
        FrameLoop::instance().step(3);
        QVERIFY(!view->sheet()->findChild<ModelStage*>());
        QVERIFY(view->sheet()->findChild<QWidget*>("picture"));
        delete view;
    }

    void the_unit_sheet_of_the_yard_turns_its_ship() {
        auto* view = new ShipyardView;
        f->window->layout()->addWidget(view);
        FrameLoop::instance().step(3);
        for (const QSize size : SIZES) {
            f->window->resize(size);
            view->_open_sheet(GameState::instance().definition("ships", "light_fighter"));
            FrameLoop::instance().step(3);
            QVERIFY(view->sheet());
            auto* stage = view->sheet()->findChild<ModelStage*>();
            QVERIFY(stage);
            QCOMPARE(stage->kind, QString("ship"));
            // minimumHeight() is in points, and dividing by the points per unit gives canvas
            // units. The bound of 299 lets a height of 300 units pass after rounding to whole
            // points.
            QVERIFY(stage->minimumHeight() / UI::instance().unit_points() >= 299.0);
            settle(f->window);
            FrameLoop::instance().step(30);
            QCOMPARE(save_shot(f->window, "model_stage_yard_" + tag(size) + ".png"), pixel_size(f->window));
            cleanup_sheets();
        }
        delete view;
    }

    void the_fleet_unit_card_turns_its_unit() {
        // A QPointer becomes null if the view is destroyed elsewhere, and deleting null at the end
        // does nothing.
        QPointer<FleetView> view = ViewRegistry::create<FleetView>("scripts/views/fleet_view");
        QVERIFY(view);
        f->window->layout()->addWidget(view);
        FrameLoop::instance().step(3);
        for (const QSize size : SIZES) {
            f->window->resize(size);
            // The flag goes to the card and also decides which kind the stage must report: "ship"
            // for true, "defense" for false.
            for (const auto& [key, ship] :
                 {std::pair{QString("light_fighter"), true}, std::pair{QString("rocket_launcher"), false}}) {
                view->_open_unit_card(key, ship, 12);
                FrameLoop::instance().step(3);
                ModelStage* stage = nullptr;
                // The search covers the whole window, and a sheet counts only if it holds a
                // "unit_card". The last match wins, so the sheets of the round before must be
                // gone. Without a match `stage` stays null and the next check fails.
                for (BottomSheet* s : f->window->findChildren<BottomSheet*>())
                    if (QWidget* card = s->findChild<QWidget*>("unit_card"))
                        stage = card->findChild<ModelStage*>();
                QVERIFY(stage);
                QCOMPARE(stage->kind, QString(ship ? "ship" : "defense"));
                QVERIFY(stage->minimumHeight() / UI::instance().unit_points() >= 239.0);
                // The defence is checked but not shot. Its sheet still has to go before
                // `continue`, or the next round could find the old card.
                if (!ship) {
                    cleanup_sheets();
                    continue;
                }
                settle(f->window);
                FrameLoop::instance().step(30);
                QCOMPARE(save_shot(f->window, "model_stage_unit_card_" + tag(size) + ".png"),
                         pixel_size(f->window));
                cleanup_sheets();
            }
        }
        delete view.data();
    }
};

ORBANEL_VIEWS_TEST_MAIN(TestModelStageViews)
#include "test_model_stage_views.moc"
