// The base view hosting the 3D colony: a registered stand-in bridge with both scene files in a
// fake resource tree opens the 3D gate; taps, the view frame, compact and the focus hand-over
// between consoles and building sheets reach the bridge; the frame follows a sheet that a turned
// window moved.
#include "api.h"
#include "base_test_support.h"
#include "base_view.h"
#include "device_facts.h"
#include "frame_loop.h"
#include "game_state.h"
#include "kit_button.h"
#include "kit_label.h"
#include "resources.h"
#include "synthetic_pointer.h"
#include "ui.h"
#include "ui_parts.h"
#include "view_registry.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <memory>

namespace {
class StandInColony : public ColonyBridgeView {
    Q_OBJECT
public:
    QList<QRectF> frames;
    QList<bool> compacts;
    QStringList focuses;
    void set_view_frame(const QRectF& frame) override { frames.append(frame); }
    void set_compact(bool on) override { compacts.append(on); }
    void focus_slot(const QString& key) override { focuses.append(key); }
};

void write_scene(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("root=StandIn\n");
}

// A sheet whose second child is its panel, resting with its top edge at `panel_top`.
QWidget* sheet_with_panel(QWidget* window, int panel_top, const QString& focus_key = {}) {
    auto* sheet = new QWidget(window);
    sheet->setGeometry(window->rect());
    new QWidget(sheet);
    auto* panel = new QWidget(sheet);
    panel->setGeometry(0, panel_top, window->width(), window->height() - panel_top);
    if (!focus_key.isEmpty()) sheet->setProperty("focus_key", focus_key);
    sheet->show();
    return sheet;
}
} // namespace

class TestBase3d : public QObject {
    Q_OBJECT
    QTemporaryDir tree;

private slots:
    void initTestCase() {
        DeviceFacts facts = DeviceFacts::current();
        facts.gl_available = true;
        facts.adapter_name = "Stand-in GPU";
        DeviceFacts::inject(facts);
        Resources::set_root(tree.path());
        write_scene(tree.filePath("world3d/colony_bridge.scene"));
        write_scene(tree.filePath("world3d/colony_world.scene"));
        ViewRegistry::add(BaseView::BRIDGE, [] { return new StandInColony; });
        QVERIFY(ViewRegistry::three_d_gate(BaseView::BRIDGE, BaseView::WORLD));
    }

    void cleanupTestCase() {
        ViewRegistry::remove(BaseView::BRIDGE);
        Resources::set_root({});
    }

    void the_bridge_takes_taps_frames_compact_and_focus() {
        BaseView* view = nullptr;
        auto window = make_base_window(QSize(390, 844), &view);
        auto* bridge = dynamic_cast<StandInColony*>(view->_colony3d());
        QVERIFY(bridge);
        QCOMPARE(bridge->geometry(), view->rect());
        QVERIFY(view->hint()->text().endsWith(" · zwei Finger drehen"));
        QVERIFY(!view->slot_element("metal_mine")->tag); // the bridge draws its own tags
        QSignalSpy sheets(view, &BaseView::sheet_requested);
        emit bridge->slot_tapped("shipyard");
        QCOMPARE(sheets.size(), 1);
        QCOMPARE(sheets[0][0].toString(), QString("shipyard"));

        const double k = UI::instance().unit_points();
        view->set_stage_frame(QRectF(0, 60, 390 / k, 700 / k), false);
        QCOMPARE(bridge->frames.last(), QRectF(0, 60 * k, 390, 700));
        QCOMPARE(bridge->compacts.last(), false);
        view->set_stage_frame(QRectF(0, 60, 390 / k, 700 / k), true);
        QCOMPARE(bridge->compacts.last(), true);
        QVERIFY(view->header()->isHidden());
        view->set_stage_frame(QRectF(0, 60, 390 / k, 700 / k), false);
        view->focus_building("research_lab");
        QCOMPARE(bridge->focuses.last(), QString("research_lab"));

        // A building sheet takes the focus and makes the view compact; frames wait meanwhile.
        view->set_sheet(sheet_with_panel(window.get(), 500));
        view->_bind_sheet_focus("metal_mine");
        QCOMPARE(bridge->focuses.last(), QString("metal_mine"));
        QCOMPARE(bridge->compacts.last(), true);
        QVERIFY(view->quest_chip()->isHidden());
        const qsizetype frames = bridge->frames.size();
        view->set_stage_frame(QRectF(0, 50, 390 / k, 700 / k), false);
        QCOMPARE(bridge->frames.size(), frames);
        // While the sheet slides in, the 3D frame is fitted above its panel.
        FrameLoop::instance().step(30);
        QCOMPARE(bridge->frames.last(), QRectF(0, 50 * k, 390, 500 - 50 * k));

        // Building A, then B: focus moves to B and the view stays compact.
        view->set_sheet(sheet_with_panel(window.get(), 520));
        view->_bind_sheet_focus("shipyard");
        FrameLoop::instance().step(2);
        QCOMPARE(view->focus_sheet(), QString("shipyard"));
        QCOMPARE(bridge->focuses.last(), QString("shipyard"));
        QVERIFY(view->compact());

        // The tasks sheet replaces it: the focus goes back to the console's building.
        view->set_sheet(sheet_with_panel(window.get(), 400));
        FrameLoop::instance().step(2);
        QCOMPARE(view->focus_sheet(), QString());
        QCOMPARE(bridge->focuses.last(), QString("research_lab"));
        QVERIFY(!view->compact());
        QCOMPARE(bridge->frames.last(), view->free_rect());

        // Closing a bound sheet without a console restores the saved view.
        view->focus_building("");
        view->set_sheet(sheet_with_panel(window.get(), 500));
        view->_bind_sheet_focus("senate");
        QCOMPARE(bridge->focuses.last(), QString("senate"));
        delete view->sheet();
        FrameLoop::instance().step(2);
        QCOMPARE(bridge->focuses.last(), QString());
        QVERIFY(!view->compact());

        // In 3D the view pans nothing itself, neither for a finger nor for the mouse acting as one.
        const QPointF offset = view->camera().offset;
        synthetic_pointer::touch_press(view, QPointF(100, 300));
        synthetic_pointer::touch_move(view, QPointF(160, 340));
        synthetic_pointer::touch_release(view, QPointF(160, 340));
        synthetic_pointer::drag(view, QPointF(100, 300), QPointF(160, 340));
        QCOMPARE(view->camera().offset, offset);
    }

    void a_turned_window_refits_the_frame_to_the_moved_sheet() {
        BaseView* view = nullptr;
        auto window = make_base_window(QSize(390, 844), &view);
        auto* bridge = dynamic_cast<StandInColony*>(view->_colony3d());
        QVERIFY(bridge);
        auto* content = new KitLabel("Metallmine");
        content->setMinimumHeight(300);
        BottomSheet* sheet = UiParts::open_sheet(view, content);
        view->set_sheet(sheet);
        view->_bind_sheet_focus("metal_mine");
        FrameLoop::instance().step(40);

        // The frame the bridge should have: the free rectangle beside or above the panel at rest.
        const auto fitted = [&] {
            const QRectF f = view->free_rect();
            const QPointF at = view->mapFromGlobal(sheet->panel()->mapToGlobal(QPoint(0, 0)));
            return sheet->placement().card ? QRectF(f.left(), f.top(), at.x() - f.left(), f.height())
                                           : QRectF(f.left(), f.top(), f.width(), at.y() - f.top());
        };
        QVERIFY(!sheet->placement().card);
        QCOMPARE(bridge->frames.last(), fitted());

        // Turned to landscape, the sheet floats as a card at the right: the frame follows it.
        for (const QSize size : {QSize(1280, 800), QSize(390, 844)}) {
            window->resize(size);
            view->setGeometry(window->rect());
            view->set_stage_frame(QRectF(), false);
            FrameLoop::instance().step(30);
            QCOMPARE(sheet->placement().card, size.width() > size.height());
            QCOMPARE(bridge->frames.last(), fitted());
            QCOMPARE(bridge->focuses.last(), QString("metal_mine"));
            QVERIFY(view->compact());
        }
    }
};

int main(int argc, char** argv) {
    TestBase3d test;
    return run_orbanel_test(argc, argv, &test, base_test_setup(true));
}
#include "test_base_3d.moc"
