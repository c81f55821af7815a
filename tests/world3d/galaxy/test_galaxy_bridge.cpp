// The galaxy bridge drawn on the demo universe: its world ignores the host's standalone options,
// its tags never overlap and vanish during a transition, planet tags carry the records' names as
// plain text, a tap reaches the world's picking only when short and single while every release
// still reaches the world, also through the host's plain holders but not through a control on
// them, a spread brings the camera nearer and the wheel further (also through such holders); it
// glides over a new follow target and snaps, stays put when the target is hidden or freed, caps
// its viewport, and does no frame work while hidden.
#include "galaxy_bridge.h"
#include "galaxy_demo.h"
#include "galaxy_world.h"

#include "frame_loop.h"
#include "kit_label.h"
#include "mouse_finger.h"
#include "resources.h"
#include "synthetic_pointer.h"
#include "test_support.h"
#include "ui.h"
#include "user_args.h"
#include "viewport.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

namespace {
// Advances the frame loop by n steps. The glide test's 14.0 / 60 takes a step as 1/60 s, so
// frames(15) spans 0.25 s.
void frames(int n) {
    FrameLoop::instance().step(n);
}

QList<int> revealed() {
    QList<int> out;
    for (const QJsonValue& v : GalaxyDemo::revealed())
        out << v.toInt();
    return out;
}

// No two shown tags overlap; apart from the focus hint they keep a gap of 2 units.
QString overlap(const std::vector<GalaxyBridge::ShownTag>& tags, double u) {
    // Grows both rectangles by half the wanted gap on each side, so tags that are too close
    // intersect. With u = 1 the gap is 1, or 0 when one of the pair is the focus hint: ordinary
    // tags exactly 1 apart merely touch, the intersection has no width and they pass. The result
    // names the first offending pair and is empty when there is none.
    for (size_t i = 0; i < tags.size(); ++i)
        for (size_t j = i + 1; j < tags.size(); ++j) {
            const bool focus = tags[i].kind == "focus" || tags[j].kind == "focus";
            const double gap = (focus ? 1.0 : 2.0) * u - 1.0; // the widget geometry is rounded
            const QRectF a = tags[i].rect.adjusted(-gap / 2, -gap / 2, gap / 2, gap / 2);
            const QRectF b = tags[j].rect.adjusted(-gap / 2, -gap / 2, gap / 2, gap / 2);
            if (a.intersected(b).width() > 0 && a.intersected(b).height() > 0)
                return tags[i].text + " / " + tags[j].text;
        }
    return {};
}
} // namespace

// Qt Test runs the private slots in the order they are declared. The window and area are shared by
// the whole run, while init and cleanup give each test its own bridge, so camera, taps and
// transitions don't carry over. The two private helpers are not slots and so are not run as tests.
class TestGalaxyBridge : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> window;
    // Child of window and freed with it. Expected geometry in the tests relies on it staying at
    // 0,0 with 390 x 700.
    QWidget* area = nullptr;
    GalaxyBridge* bridge = nullptr;

    // Starts the flight to the own system, then hands over its planet slots. On return the
    // transition is still to run, so callers either step frames or call settle_transition.
    void open_home() {
        const int home = GalaxyDemo::OWN_SYSTEM;
        GalaxyWorld* world = bridge->world();
        bridge->open_system(home);
        const QJsonObject data = GalaxyDemo::system(home, world->system_entry(home), true);
        bridge->set_system(home, data["slots"].toArray(), data["positions"].toInt(), true, {});
    }
    // Steps frames until the flight ends, then long enough for the tags to be refreshed, since
    // they stay hidden in transit.
    void settle_transition() {
        // Generous: software rendering on a busy machine draws a few frames a second.
        QVERIFY(step_until_done([&] { return !bridge->world()->in_transition(); }, 90000));
        frames(15); // the 0.2 s text refresh
    }

private slots:
    void initTestCase() {
        Resources::set_root(QStringLiteral(ORBANEL_SOURCE_DIR) + "/res");
        // A host scene's options are not the embedded world's: it opens no system, sets no distance.
        UserArgs::set({"--mode=system", "--system=5144", "--dist=3", "--shot=/nonexistent/galaxy.png"});
        UI::create();
        // The tests' fixed coordinates (bottom edge 700, lower part from 300) depend on this size.
        window = std::make_unique<QWidget>();
        window->resize(390, 700);
        UI::instance().set_root_window(window.get());
        area = new QWidget(window.get());
        area->setGeometry(0, 0, 390, 700);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY2(Viewport().available(), "no OpenGL context");
    }

    void init() {
        bridge = new GalaxyBridge(window.get());
        bridge->follow(area);
        bridge->show();
        bridge->set_data(GalaxyDemo::COUNT, GalaxyDemo::systems(), GalaxyDemo::OWN_SYSTEM);
        bridge->set_revealed(revealed());
        bridge->set_fleets(GalaxyDemo::fleets());
        QVERIFY(bridge->world()->is_built());
        frames(2);
        // Had the arguments set in initTestCase been applied, the mode would be system and the
        // distance 3, which is why the bound lies just above 3.
        QCOMPARE(bridge->world()->mode(), QString("map"));
        QVERIFY(bridge->world()->camera_distance() > 3.5);
        // A new bridge takes its first target's place at once. Two frames would not be enough for
        // a glide, as follows_glides_and_snaps shows for a later target.
        QCOMPARE(bridge->geometry(), area->geometry());
    }
    void cleanup() { delete bridge; }
    void cleanupTestCase() { window.reset(); }

    void map_and_system_tags() {
        const double u = UI::instance().unit_points();
        GalaxyWorld* world = bridge->world();
        world->rig().set_distance(22);
        world->rig().set_target(world->system_pos(GalaxyDemo::OWN_SYSTEM));
        frames(15);
        // A copy, so it has to be fetched again after the view changes.
        auto tags = bridge->shown_tags();
        QVERIFY(tags.size() > 4);
        QVERIFY2(overlap(tags, u).isEmpty(), qPrintable(overlap(tags, u)));
        const auto own =
            std::find_if(tags.begin(), tags.end(), [](const auto& t) { return t.kind == "own"; });
        QVERIFY(own != tags.end());
        QCOMPARE(own->text, "Dein System " + UI::instance().coord_text(GalaxyDemo::OWN_SYSTEM));

        open_home();
        frames(2);
        // Confirms the flight is still under way, otherwise the empty tag list below would prove
        // nothing about transitions.
        QVERIFY(world->in_transition());
        QVERIFY(bridge->shown_tags().empty());
        settle_transition();
        tags = bridge->shown_tags();
        QVERIFY(tags.size() >= 3);
        QVERIFY2(overlap(tags, u).isEmpty(), qPrintable(overlap(tags, u)));
        // The map's tags, such as the one of kind own, must be gone once the system view is
        // reached.
        for (const auto& t : tags)
            QVERIFY(t.kind == "planet" || t.kind == "fleet");
        const bool home_named = std::any_of(tags.begin(), tags.end(), [](const auto& t) {
            return t.text.contains(GalaxyDemo::HOME_PLANET) && t.text.contains(" (du)");
        });
        QVERIFY(home_named);

        // A name holding markup is shown as it stands.
        QJsonArray slot_list = GalaxyDemo::system(GalaxyDemo::OWN_SYSTEM)["slots"].toArray();
        QJsonObject first = slot_list[0].toObject();
        first["planet_id"] = 77;
        first["planet_name"] = "<b>Fett</b>";
        first["owner"] = "<i>Gast</i>";
        // toObject returned a copy, so the edited slot has to be written back into the array.
        slot_list[0] = first;
        bridge->set_system(GalaxyDemo::OWN_SYSTEM, slot_list, int(slot_list.size()), true, {});
        frames(2);
        const QString position = QString::number(first["position"].toInt());
        bool literal = false;
        // ShownTag is used here for kind, text and rectangle; the text format has to be read from
        // the label widgets themselves. For position 1 the label sought reads "1 · <b>Fett</b>",
        // tags included.
        for (KitLabel* label : bridge->findChildren<KitLabel*>()) {
            if (label->text() == position + " · <b>Fett</b>") {
                QCOMPARE(label->textFormat(), Qt::PlainText);
                literal = true;
            }
        }
        // Without this the loop would pass silently when no label matched.
        QVERIFY(literal);

        bridge->open_map();
        frames(2);
        QVERIFY(bridge->shown_tags().empty());
    }

    void the_focus_hint_keeps_inside_the_hint_area() {
        const double u = UI::instance().unit_points();
        GalaxyWorld* world = bridge->world();
        world->rig().set_distance(8);
        world->rig().set_target(world->system_pos(GalaxyDemo::OWN_SYSTEM));
        frames(15);
        // Looks the hint up anew on each call because its place changes during the test. A missing
        // hint gives an empty rectangle, which the first check catches.
        const auto focus_rect = [&]() -> QRectF {
            for (const auto& t : bridge->shown_tags())
                if (t.kind == "focus") return t.rect;
            return {};
        };
        QVERIFY(!focus_rect().isEmpty());
        // Without a hint area the hint sits 8 units above the bridge's bottom edge; with u = 1
        // that is 692. The tolerance covers rounding to whole widget coordinates.
        QVERIFY(qAbs(focus_rect().bottom() - (700 - 8 * u)) < 1.5);

        auto* hint = new QWidget(window.get());
        hint->setGeometry(20, 120, 300, 400);
        hint->show();
        bridge->set_hint_area(hint);
        frames(2);
        QRectF r = focus_rect();
        // The area spans y 120 to 520 and x 20 to 320, so the hint must end 8 units above 520 and
        // be centred on 170.
        QVERIFY2(qAbs(r.bottom() - (520 - 8 * u)) < 1.5 && qAbs(r.center().x() - 170) < 1.5,
                 qPrintable(QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
        QVERIFY2(overlap(bridge->shown_tags(), u).isEmpty(), qPrintable(overlap(bridge->shown_tags(), u)));
        // A hidden hint area no longer counts, and the hint returns to the bridge's own bottom
        // edge.
        hint->hide();
        frames(2);
        QVERIFY(qAbs(focus_rect().bottom() - (700 - 8 * u)) < 1.5);
        delete hint;
    }

    void taps_and_releases() {
        GalaxyWorld* world = bridge->world();
        const int own = GalaxyDemo::OWN_SYSTEM;
        world->rig().set_distance(20);
        world->rig().set_target(world->system_pos(own));
        frames(3);
        // The world reports positions in viewport pixels; dividing by the scale gives widget
        // points. They serve as window coordinates because the bridge lies at the window's origin.
        const QPointF star = world->system_screen_pos(own).first / bridge->_scale();
        QSignalSpy tapped(bridge, &GalaxyBridgeView::system_tapped);
        const double slop = galaxy_bridge::TAP_SLOP * UI::instance().unit_points();

        // A drag of 12 units or more.
        synthetic_pointer::touch_press(window.get(), star);
        synthetic_pointer::touch_move(window.get(), star + QPointF(slop + 1, 0));
        // The finger comes back to where it started, so the farthest travel must decide, not the
        // distance between press and release. The touch count of 0 shows that the world still got
        // the release.
        synthetic_pointer::touch_release(window.get(), star);
        QCOMPARE(world->rig().touch_count(), 0);
        QCOMPARE(tapped.size(), 0);

        // A second finger down.
        world->rig().set_target(world->system_pos(own));
        world->rig().set_gliding(false);
        frames(2);
        synthetic_pointer::touches_press(window.get(), {star, star + QPointF(100, 0)});
        QCOMPARE(world->rig().touch_count(), 2);
        synthetic_pointer::touches_release(window.get(), {star, star + QPointF(100, 0)});
        QCOMPARE(world->rig().touch_count(), 0);
        QCOMPARE(tapped.size(), 0);

        // A short single touch, then the left mouse button as finger 0.
        world->rig().set_target(world->system_pos(own));
        world->rig().set_gliding(false);
        frames(2);
        const QPointF again = world->system_screen_pos(own).first / bridge->_scale();
        synthetic_pointer::touch_press(window.get(), again);
        synthetic_pointer::touch_release(window.get(), again + QPointF(slop - 2, 0));
        QCOMPARE(tapped.size(), 1);
        // takeFirst empties the spy, so the next count of 1 belongs to the mouse tap alone.
        QCOMPARE(tapped.takeFirst().at(0).toInt(), own);
        synthetic_pointer::tap(window.get(), again);
        QCOMPARE(tapped.size(), 1);
        QCOMPARE(world->rig().touch_count(), 0);
        // With the platform's pointer setting off, the mouse is no finger.
        tapped.clear();
        MouseFinger::set_enabled(false);
        synthetic_pointer::tap(window.get(), again);
        // Switched back on before the check, since a failing QCOMPARE leaves the function at once
        // and the setting would stay off for later tests.
        MouseFinger::set_enabled(true);
        QCOMPARE(tapped.size(), 0);

        // Plain holders of the host above the bridge let a tap through; a control on them keeps it.
        tapped.clear();
        auto* holder = new QWidget(window.get());
        holder->setGeometry(window->rect());
        auto* inner = new QWidget(holder);
        inner->setGeometry(holder->rect());
        // Shows inner as well, because it was added beforehand. The button is created after this
        // and therefore needs its own show.
        holder->show();
        holder->raise();
        for (bool blocked : {false, true}) {
            world->rig().set_target(world->system_pos(own));
            world->rig().set_gliding(false);
            frames(2);
            const QPointF at = world->system_screen_pos(own).first / bridge->_scale();
            QPushButton* button = nullptr;
            if (blocked) {
                button = new QPushButton("x", inner);
                // Centred on the star: with the star at 195,350 it covers 175,330 to 215,370.
                button->setGeometry(QRect(at.toPoint() - QPoint(20, 20), QSize(40, 40)));
                button->show();
            }
            synthetic_pointer::touch_press(window.get(), at);
            synthetic_pointer::touch_release(window.get(), at);
            // The touch must give the first tap and the mouse the second, so the counts run 1 then
            // 2 without the button and stay 0 with it.
            QCOMPARE(tapped.size(), blocked ? 0 : 1);
            synthetic_pointer::tap(window.get(), at);
            QCOMPARE(tapped.size(), blocked ? 0 : 2);
            tapped.clear();
            delete button;
        }
        delete holder;
    }

    void spread_and_wheel_move_the_camera() {
        GalaxyWorld* world = bridge->world();
        world->rig().set_distance(60);
        world->rig().set_gliding(false);
        frames(2);
        const QPointF c = bridge->geometry().center();
        const double before = world->camera_distance();
        // Through a plain holder of the host, as in the galaxy view.
        auto* holder = new QWidget(window.get());
        holder->setGeometry(window->rect());
        holder->show();
        holder->raise();
        synthetic_pointer::touches_press(window.get(), {c - QPointF(60, 0), c + QPointF(60, 0)});
        // Each finger moves out by 8 a step, from 60 to 140, so their distance grows from 120 to
        // 280. One frame per step lets the world follow the movement gradually.
        for (int i = 1; i <= 10; ++i) {
            synthetic_pointer::touches_move(window.get(),
                                            {c - QPointF(60 + 8 * i, 0), c + QPointF(60 + 8 * i, 0)});
            frames(1);
        }
        synthetic_pointer::touches_release(window.get(), {c, c});
        // Half a second for the camera to come to rest before its distance is read.
        frames(30);
        const double spread = world->camera_distance();
        QVERIFY2(spread < before * 0.7, qPrintable(QString("%1 -> %2").arg(before).arg(spread)));
        for (int i = 0; i < 4; ++i)
            synthetic_pointer::wheel(window.get(), c, false);
        frames(30);
        QVERIFY2(world->camera_distance() > spread * 1.1,
                 qPrintable(QString::number(world->camera_distance())));
        delete holder;
    }

    void follows_glides_and_snaps() {
        auto* side = new QWidget(window.get());
        side->setGeometry(0, 300, 390, 400);
        side->show();
        bridge->follow(side);
        frames(1);
        // Share of the remaining way covered in one frame, about 0.208, so the first frame should
        // bring y to about 62 of 300.
        const double k = 1 - std::exp(-14.0 / 60);
        QVERIFY(qAbs(bridge->y() - 300 * k) <= 1.0);
        QVERIFY(bridge->geometry() != side->geometry());
        int n = 1;
        // The limit turns a glide that never arrives into a failed check instead of an endless
        // loop.
        while (bridge->geometry() != side->geometry() && n < 200) {
            frames(1);
            ++n;
        }
        QCOMPARE(bridge->geometry(), side->geometry());
        // An exponential approach only gets ever closer, so exact equality needs the final snap.
        // By the formula about 23 points remain after 11 frames and less than half a point after
        // 28.
        QVERIFY(n > 10 && n < 120);

        side->hide();
        area->setGeometry(0, 0, 390, 700);
        frames(5);
        QCOMPARE(bridge->geometry(), QRect(0, 300, 390, 400));
        // The bridge is still following side when it is destroyed and must keep its last geometry.
        delete side;
        frames(5);
        QCOMPARE(bridge->geometry(), QRect(0, 300, 390, 400));
    }

    void viewport_cap_and_hidden_work() {
        auto* big = new QWidget(window.get());
        big->setGeometry(0, 0, 2000, 1500);
        big->show();
        bridge->follow(big);
        frames(1); // the first placement of this test's bridge already happened: it glides
        // Sets the final size directly instead of waiting for the glide; the viewport is checked
        // without a frame in between.
        bridge->setGeometry(0, 0, 2000, 1500);
        const double dpr = bridge->devicePixelRatioF();
        if (dpr == 1.0) {
            // 2000 x 1500 is 3.0 million pixels, and a scale of sqrt(0.8), about 0.8944, brings it
            // to 2.4 million. The sides 1788.85 and 1341.64 are cut to whole pixels while the
            // scale keeps its unrounded value. These numbers hold for a device pixel ratio of 1.
            QCOMPARE(bridge->_viewport()->size(), QSize(1788, 1341));
            QVERIFY(qAbs(bridge->_scale() - std::sqrt(0.8)) < 1e-6);
        }
        bridge->follow(area);
        bridge->setGeometry(area->geometry());
        // Below the cap the viewport matches the widget's size in device pixels.
        QCOMPARE(bridge->_viewport()->size(), (area->size() * dpr));
        delete big;

        open_home();
        frames(3);
        // The transition's progress serves as the clock here: it must stand still while the bridge
        // is hidden, although the frame loop keeps stepping.
        const double t = bridge->world()->transition_t();
        QVERIFY(t > 0);
        bridge->hide();
        QCOMPARE(bridge->_viewport()->update_mode(), Viewport::UpdateMode::Never);
        frames(10);
        QCOMPARE(bridge->world()->transition_t(), t);
        bridge->show();
        frames(2);
        // Showing the bridge resumes the flight from where it stopped.
        QVERIFY(bridge->world()->transition_t() > t);
    }
};

ORBANEL_TEST_MAIN(TestGalaxyBridge)
#include "test_galaxy_bridge.moc"
