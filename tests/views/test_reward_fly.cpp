// Reward flights on the stepped clock: the flat pop-up, the 3D pop-up with a registered stand-in
// stage, and the crate sent from a rectangle into the inventory.
#include "kit_openers.h"
#include "frame_loop.h"
#include "gesture_taming.h"
#include "kit_button.h"
#include "node_groups.h"
#include "overlay_layer.h"
#include "resources.h"
#include "reward_fly.h"
#include "synthetic_pointer.h"
#include "test_support.h"
#include "ui.h"
#include "ui_parts.h"

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

namespace sp = synthetic_pointer;

// Stands in for the 3D reward stage: it has a crate for the kind "crate3d" only.
class StandInStage : public RewardStageView {
    Q_OBJECT
public:
    // The setters only record what the flight asks for, so the tests can read it back.
    void set_opens(bool on) override { opens = on; }
    void set_drop_in(bool on) override { drop_in = on; }
    void set_with_sound(bool on) override { with_sound = on; }
    // All three start as true, so a false seen in a test proves that the flight called the setter.
    // A true only shows that nothing switched it off.
    bool opens = true, drop_in = true, with_sound = true;
};

namespace {
FrameLoop& loop() {
    return FrameLoop::instance();
}
// Points per canvas unit. It depends on the root window, so it is asked for each time: 0.72 for
// the window 288 points wide, 1 for those 520 wide.
double u() {
    return UI::instance().unit_points();
}

// A flight that is hidden but not yet freed counts as none.
RewardFlight* flight_in(QWidget* window) {
    for (QWidget* layer : OverlayLayer::of(window)->layers())
        if (auto* f = qobject_cast<RewardFlight*>(layer); f && f->isVisible()) return f;
    return nullptr;
}

// The stage's rectangle in canvas units, as placed.
QRectF stage_units(RewardFlight* f) {
    // Needs a flight that has a stage. Widget geometry is in points, hence the division.
    const QRectF r = f->stage()->geometry();
    return QRectF(r.topLeft() / u(), r.size() / u());
}

// The wide default leaves room for geometry rounded to whole points. Values that are computed
// without such rounding are given a tighter tolerance.
bool near(double a, double b, double tolerance = 1.5) {
    return std::abs(a - b) <= tolerance;
}
} // namespace

// Each test builds its own window with make_window() and then steps the frames itself. The
// pictures in `dir` and the stage opener are set up once and serve all the tests.
class TestRewardFly : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Owns `host` and `inventory`, which are its children. Both pointers are stale once the window
    // is replaced, until make_window() sets them again.
    std::unique_ptr<QWidget> window;
    QWidget* host = nullptr;
    KitButton* inventory = nullptr;

    void make_window(QSize points) {
        window = std::make_unique<QWidget>();
        window->resize(points);
        // Comes before the button is made and before u() is read, as both belong to the current
        // root window.
        UI::instance().set_root_window(window.get());
        host = new QWidget(window.get());
        host->setGeometry(window->rect());
        inventory = UI::instance().make_button("Lager");
        inventory->setParent(window.get());
        // The button's centre is at (50, 55) in points, which is where the stage flight has to
        // arrive.
        inventory->setGeometry(20, 30, 60, 50);
        // No test hands the button to a flight; this group name is what makes it findable.
        NodeGroups::add(inventory, "inventory_button");
        window->show();
        loop().step();
    }

private slots:
    void initTestCase() {
        const QString items = dir.path() + "/assets/game/items/";
        QDir().mkpath(items);
        // One plain colour, so a single pixel is enough to tell that the crate was drawn.
        QImage crate(16, 16, QImage::Format_ARGB32);
        crate.fill(Qt::yellow);
        // Only two kinds get a picture. "build_boost" has none on purpose, which leads to the
        // resource pack.
        QVERIFY(crate.save(items + "item_resource_pack.png"));
        QVERIFY(crate.save(items + "item_peace_shield.png"));
        Resources::set_root(dir.path());
        kit_openers().reward_stage = [](const QString& kind) -> RewardStageView* {
            // Null for the other kinds selects the flat flight with a picture.
            return kind == "crate3d" ? new StandInStage : nullptr;
        };
    }

    // The test object lives in main() until after the run, and a widget must not outlive the
    // application, so the window goes here.
    void cleanupTestCase() { window.reset(); }

    void flat_flight_pops_up_and_flies_to_the_corner() {
        make_window({288, 648}); // 400 x 900 canvas units at 0.72 points per unit
        QVERIFY(near(window->width() / u(), 400, 0.01));
        UiParts::reward_fly(host, "build_boost", "Bauschub"); // no picture of its own: the resource pack
        RewardFlight* f = flight_in(window.get());
        QVERIFY(f);
        QCOMPARE(OverlayLayer::z_of(f), 4000);
        QVERIFY(!f->stage() && !f->picture().isNull());
        // The crate starts at a fifth of its full 248 units, 49.6, and fully transparent.
        QVERIFY(near(f->crate_rect().width(), 248 * 0.2, 0.01));
        QCOMPARE(f->crate_opacity(), 0.0);
        QCOMPARE(f->crate_centre(), QPointF(200, 360));
        loop().step(36); // 0.6 s: popped up to full size
        QVERIFY(near(f->crate_rect().width(), 248, 0.01));
        QCOMPARE(f->crate_opacity(), 1.0);
        QVERIFY(near(f->dim(), 0.6, 0.01));
        // Drawn by the flight: the crate's yellow at its centre, the dim beside it.
        const QImage shown = window->grab().toImage();
        // The rectangle is in units and the grabbed picture in points: a centre at (200, 360)
        // times 0.72 gives (144, 259.2), so pixel (144, 259) is read.
        const QPointF centre = f->crate_rect().center() * u();
        QCOMPARE(QColor(shown.pixel(centre.toPoint())), QColor(Qt::yellow));
        loop().step(69); // 1.75 s: arrived
        // The corner point, 400 - 104 = 296 across and 18 down. The flat flight goes there even
        // though the inventory button is visible.
        QVERIFY(near(f->crate_centre().x(), 296, 0.01));
        QVERIFY(near(f->crate_centre().y(), 18, 0.01));
        QVERIFY(near(f->crate_scale(), 0.12, 0.01));
        // The crate fades from 1 to 0.15 over 0.55 s, and 0.05 s of that is left here, so about
        // 0.23 is expected.
        QVERIFY(near(f->crate_opacity(), 0.15 + 0.85 * (0.05 / 0.55), 0.02));
        // The flight deletes itself, so `f` must not be used after the next steps; the QPointer
        // turns null instead.
        QPointer<RewardFlight> watched(f);
        loop().step(4);
        QVERIFY(!watched);
        QCOMPARE(inventory->scale(), 1.0); // the flat flight does not bump
    }

    void a_tap_ends_the_flight_without_a_bump() {
        make_window({520, 900});
        UiParts::reward_fly(host, "peace_shield", "Friedensschild", false);
        QPointer<RewardFlight> f = flight_in(window.get());
        QVERIFY(f);
        QCOMPARE(f->picture().pixelColor(0, 0), QColor(Qt::yellow));
        loop().step(20);
        sp::tap(window.get(), QPointF(260, 700));
        // The tap may free the flight at once or only hide it first. Two seconds later it must be
        // gone.
        QVERIFY(!f || !f->isVisible());
        loop().step(120);
        QVERIFY(!f);
        QCOMPARE(inventory->scale(), 1.0);
    }

    void no_picture_shows_nothing() {
        make_window({520, 900});
        // This folder has neither the picture of the kind nor the resource pack, so the fallback
        // fails too.
        Resources::set_root(dir.path() + "/none");
        UiParts::reward_fly(host, "build_boost", "Bauschub");
        QVERIFY(!flight_in(window.get()));
        Resources::set_root(dir.path());
    }

    void stage_flight_lands_then_flies_into_the_button() {
        make_window({520, 900});
        UiParts::reward_fly(host, "crate3d", "Kiste");
        RewardFlight* f = flight_in(window.get());
        QVERIFY(f);
        auto* stage = qobject_cast<StandInStage*>(f->stage());
        QVERIFY(stage);
        QVERIFY(!stage->opens);
        QVERIFY(!stage->with_sound);
        QVERIFY(stage->drop_in);
        // The three bounds are 364, 324 and 320 units, so at this window size the fixed 320
        // decides.
        QVERIFY(near(stage_units(f).width(), std::min({0.7 * 520, 0.36 * 900, 320.0})));
        // Without a landing the flight waits.
        loop().step(120);
        // Two seconds are longer than a whole flat flight, so only the missing landing can keep
        // this one up.
        QVERIFY(flight_in(window.get()) == f);
        QVERIFY(near(f->dim(), 0.55, 0.01));
        emit stage->landed();
        emit stage->landed(); // a second landing starts nothing more
        QPointer<RewardFlight> watched(f);
        double peak = 1;
        const QPointF button_centre = QRectF(inventory->geometry()).center() / u();
        bool arrived = false;
        // Arrival and bump pass by within a few frames, so each frame is checked; at the end
        // neither could be seen any more.
        for (int i = 0; i < 150; ++i) {
            loop().step();
            if (watched && near(watched->crate_centre().x(), button_centre.x(), 0.01) &&
                near(watched->crate_centre().y(), button_centre.y(), 0.01))
                arrived = true;
            peak = std::max(peak, inventory->scale());
        }
        QVERIFY(arrived);
        QVERIFY(!watched);
        QVERIFY2(peak > 1.25, qPrintable(QString::number(peak)));
        QVERIFY(near(inventory->scale(), 1.0, 0.001));
    }

    void crate_from_a_rectangle_into_the_inventory() {
        make_window({520, 900});
        int clicks = 0;
        auto* below = new QPushButton("unten", window.get());
        // The button lies under the crate's start, so the tap at (250, 350) goes through the
        // flight to reach it.
        below->setGeometry(150, 300, 200, 100);
        below->show();
        connect(below, &QPushButton::clicked, this, [&] { ++clicks; });
        UiParts::reward_to_inventory(host, "peace_shield", QRectF(200, 310, 60, 80));
        RewardFlight* f = nullptr;
        for (QWidget* layer : OverlayLayer::of(window.get())->layers())
            if (auto* r = qobject_cast<RewardFlight*>(layer)) f = r;
        QVERIFY(f);
        QCOMPARE(OverlayLayer::z_of(f), 4000);
        QVERIFY(f->testAttribute(Qt::WA_TransparentForMouseEvents));
        // The crate is a square with the longer side, 80, around the centre of the given
        // rectangle: 230 - 40 = 190 across, 310 down.
        QCOMPARE(f->crate_rect(), QRectF(190, 310, 80, 80));
        loop().step(10); // 0.16 s: grown to 1.25
        QVERIFY(near(f->crate_scale(), 1.25, 0.01));
        // The screen below stays usable during the flight.
        sp::tap(window.get(), QPointF(250, 350));
        QCOMPARE(clicks, 1);
        QPointer<RewardFlight> watched(f);
        double peak = 1;
        // The crate's growing and flying away are over within these 90 frames, and the button's
        // bump has settled as well.
        for (int i = 0; i < 90; ++i) {
            loop().step();
            peak = std::max(peak, inventory->scale());
        }
        QVERIFY(!watched);
        QVERIFY2(peak > 1.25, qPrintable(QString::number(peak)));
        QVERIFY(near(inventory->scale(), 1.0, 0.001));

        // A stage when one exists: closed and already landed.
        UiParts::reward_to_inventory(host, "crate3d", QRectF(0, 0, 50, 50));
        RewardFlight* staged = nullptr;
        for (QWidget* layer : OverlayLayer::of(window.get())->layers())
            if (auto* r = qobject_cast<RewardFlight*>(layer)) staged = r;
        QVERIFY(staged);
        auto* stage = qobject_cast<StandInStage*>(staged->stage());
        // Unlike in the pop-up, `drop_in` is off too, and the test never emits landed() for this
        // flight.
        QVERIFY(stage && !stage->opens && !stage->drop_in);
        loop().step(60);
    }

    void hidden_button_or_none_uses_the_corner_point() {
        make_window({520, 900});
        inventory->hide();
        // A hidden button does not count as a target: 520 - 104 = 416, the same corner the flat
        // flight uses.
        QCOMPARE(UiParts::_inventory_target(host), QPointF(520 - 104, 18));
        inventory->show();
        QCOMPARE(UiParts::_inventory_target(host), QRectF(inventory->geometry()).center());
        // Deleting the button must be enough; nothing takes it out of the group by hand.
        delete inventory;
        QCOMPARE(UiParts::_inventory_target(host), QPointF(520 - 104, 18));
        UiParts::_inventory_bump(host); // no button: nothing
        // A host that is gone: nothing happens.
        QPointer<QWidget> gone = new QWidget;
        UiParts::reward_to_inventory(gone, "peace_shield", QRectF(0, 0, 10, 10));
        UiParts::reward_fly(gone, "peace_shield", "x");
        delete gone;
    }
};

int main(int argc, char** argv) {
    TestRewardFly test;
    return run_orbanel_test(argc, argv, &test, [] {
        UI::create();
        GestureTaming::install();
    });
}
#include "test_reward_fly.moc"
