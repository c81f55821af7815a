// The ambience on a base view in a window, on the stepped frame clock: transporters driving and
// standing still on a broken table, the shuttle countdown with and without a shipyard, the live
// sheets following the queues, and screenshots with lights and traffic.
#include "api.h"
#include "base_test_support.h"
#include "base_view.h"
#include "frame_loop.h"
#include "game_state.h"
#include "live_sheets.h"
#include "ui.h"
#include "ui_parts.h"
#include "user_args.h"
#include "wall_clock.h"

#include <QDateTime>
#include <cmath>
#include <QJsonDocument>
#include <QTest>
#include <memory>

namespace {
QJsonObject planet(int shipyard, const QJsonObject& ships = {}) {
    QJsonObject p = json(R"({"id": 5, "name": "Nova", "surface": "class_m",
        "buildings": {"metal_mine": 16, "crystal_mine": 12, "deuterium_synth": 8, "solar_plant": 14,
                      "robotics_factory": 6, "research_lab": 4, "metal_storage": 3, "senate": 1,
                      "university": 31, "terraformer": 30, "trade_office": 2}})");
    QJsonObject buildings = p["buildings"].toObject();
    buildings["shipyard"] = shipyard;
    p["buildings"] = buildings;
    p["ships"] = ships;
    return p;
}

QJsonObject job(const char* kind, const char* key) {
    return QJsonObject{{"kind", kind},
                       {"item_key", key},
                       {"amount", 3},
                       {"started_at", iso(NOW - 60)},
                       {"finish_at", iso(NOW + 600)}};
}

// The direction of a picture's long axis (radians, y down, modulo π) from its opaque pixels.
double long_axis(const QImage& picture) {
    const QImage im = picture.convertToFormat(QImage::Format_ARGB32);
    double n = 0, mx = 0, my = 0, sxx = 0, syy = 0, sxy = 0;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x)
            if (qAlpha(im.pixel(x, y)) > 128) {
                n += 1;
                mx += x;
                my += y;
            }
    mx /= n;
    my /= n;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x)
            if (qAlpha(im.pixel(x, y)) > 128) {
                sxx += (x - mx) * (x - mx);
                syy += (y - my) * (y - my);
                sxy += (x - mx) * (y - my);
            }
    return 0.5 * std::atan2(2 * sxy, sxx - syy);
}

// The angle between two lines, ignoring which way they run.
double line_gap(double a, double b) {
    const double d = std::fmod(std::abs(a - b), M_PI);
    return std::min(d, M_PI - d);
}

void set_state(const QJsonObject& p, const QJsonArray& queue = {}) {
    GameState& gs = GameState::instance();
    gs.planet = p;
    gs.queue = queue;
    emit gs.state_updated();
}
} // namespace

class TestBaseAmbience : public QObject {
    Q_OBJECT
    std::unique_ptr<CannedServer> server;

private slots:
    void initTestCase() {
        server = std::make_unique<CannedServer>();
        server->on("GET /api/tasks", RequestResult::success(QJsonObject{}));
    }

    void cleanupTestCase() { server.reset(); }

    void init() {
        WallClock::set(NOW);
        UserArgs::set({});
        base_rules::clear_variant_cache();
    }

    void cleanup() {
        GameState::instance().planet = {};
        GameState::instance().queue = {};
    }

    void transporters_drive_on_the_frame_clock() {
        BaseView* view = nullptr;
        auto window = make_base_window(QSize(390, 844), &view);
        set_state(planet(5));
        QCOMPARE(view->transporters().size(), 3);
        QVERIFY(view->light_chains().size() > 20);
        // Each transporter gets the picture in its own tint, opaque where the picture is.
        QCOMPARE(view->transporter_pictures().size(), 3);
        for (const QImage& picture : view->transporter_pictures()) {
            const QColor middle = picture.pixelColor(picture.rect().center());
            QVERIFY(middle.alpha() > 200);
        }
        QVERIFY(view->transporter_pictures()[0].pixelColor(48, 48) !=
                view->transporter_pictures()[2].pixelColor(48, 48));
        // The first sets out at once, the others 1.5 s apart. Each starts at a random point of its
        // road and stands 0.4 to 2.2 s at every pad it reaches, so its progress is watched frame by
        // frame (a layout moves the pads, so the position alone tells nothing).
        QVERIFY(view->transporters()[1].pause > 1.4);
        QVERIFY(view->transporters()[2].pause > 2.9);
        const base_rules::Transporter first = view->transporters()[0], second = view->transporters()[1];
        const auto moved = [](const base_rules::Transporter& now, const base_rules::Transporter& then) {
            return now.t != then.t || now.from != then.from;
        };
        bool first_moved = false;
        int second_starts = 0;
        for (int frame = 1; frame <= 180; ++frame) {
            FrameLoop::instance().step(1);
            first_moved = first_moved || moved(view->transporters()[0], first);
            if (!second_starts && moved(view->transporters()[1], second)) second_starts = frame;
        }
        QVERIFY(first_moved);
        QVERIFY2(second_starts >= 85 && second_starts <= 95, qPrintable(QString::number(second_starts)));
        // A layout keeps the transporters and their roads; only the picture size changes.
        const int from = view->transporters()[2].from, to = view->transporters()[2].to;
        window->resize(1280, 800);
        view->setGeometry(window->rect());
        FrameLoop::instance().step(1);
        QCOMPARE(view->transporters().size(), 3);
        QCOMPARE(view->transporters()[2].from, from);
        QCOMPARE(view->transporters()[2].to, to);
    }

    void a_broken_road_table_leaves_transporters_standing() {
        BaseView* view = nullptr;
        auto window = make_base_window(QSize(390, 844), &view);
        set_state(planet(5));
        // Only pad 0 and 1 are joined; the other pads lie on no road.
        base_rules::RoadGraph broken = base_rules::road_graph();
        broken.edges = {{0, 1}};
        broken.vias.clear();
        view->set_road_graph(broken);
        QCOMPARE(view->transporters().size(), 3);
        QList<QPointF> start;
        for (const auto& tr : view->transporters())
            start.append(tr.position);
        FrameLoop::instance().step(120);
        for (int i = 0; i < 3; ++i) {
            const auto& tr = view->transporters()[i];
            const bool on_road = (tr.from == 0 || tr.from == 1) && tr.from != tr.to;
            if (!on_road) QCOMPARE(tr.position, start[i]);
        }
    }

    void shuttles_fly_only_with_a_shipyard() {
        BaseView* view = nullptr;
        auto window = make_base_window(QSize(390, 844), &view);
        set_state(planet(0, QJsonObject{{"small_cargo", 2}, {"espionage_probe", 2}}));
        // The traffic step at the frame clock's delta, without painting 13 s of frames.
        const double delta = FrameLoop::instance().delta();
        for (int frame = 0; frame < 13 * 60; ++frame)
            view->_advance_traffic(delta);
        QCOMPARE(view->shuttles_flying(), 0);
        QVERIFY(view->shuttle_countdown() > 18 && view->shuttle_countdown() <= 40);
        set_state(planet(3, QJsonObject{{"small_cargo", 2}, {"espionage_probe", 2}}));
        for (int frame = 0; frame < 41 * 60 && view->shuttles_flying() == 0; ++frame)
            view->_advance_traffic(delta);
        QCOMPARE(view->shuttles_flying(), 1);
        QVERIFY(QStringList({"small_cargo", "espionage_probe"}).contains(view->last_shuttle()));
    }

    void a_shuttle_flies_nose_first_in_the_picture_it_shows() {
        BaseView* view = nullptr;
        auto window = make_base_window(QSize(390, 844), &view);
        set_state(planet(3, QJsonObject{{"small_cargo", 2}}));
        view->_launch_shuttle();
        QCOMPARE(view->shuttles_flying(), 1);
        const QImage picture = view->shuttle_picture(0);
        QVERIFY(!picture.isNull());
        // The still rendered from the model is preferred; it shows the ship from the side, nose left.
        QVERIFY(UiParts::has_rendered_picture("ships/ship_small_cargo.png"));
        QCOMPARE(picture, UiParts::game_texture("ships/ship_small_cargo.png"));
        const double heading = view->shuttle_heading(0);
        QVERIFY2(line_gap(heading, long_axis(picture)) < 12 * M_PI / 180,
                 qPrintable(QString("heading %1, picture axis %2").arg(heading).arg(long_axis(picture))));
        QVERIFY(std::cos(heading) < 0);
    }

    void live_sheets_follow_the_queues() {
        LiveSheets::instance().clear();
        BaseView* view = nullptr;
        auto window = make_base_window(QSize(390, 844), &view);
        // A defence job alone animates the shipyard; the robotics factory waits for a building job.
        set_state(planet(5), QJsonArray{job("defense", "rocket_launcher")});
        QVERIFY(step_until_done([view] { return view->live_showing("shipyard"); }));
        QVERIFY(!view->live_showing("robotics_factory"));
        set_state(planet(5), QJsonArray{job("defense", "rocket_launcher"), job("building", "metal_mine")});
        QVERIFY(step_until_done([view] { return view->live_showing("robotics_factory"); }));
        // The frames advance at ten a second.
        FrameLoop::instance().step(1);
        const int frame = view->live_frame_shown("robotics_factory");
        FrameLoop::instance().step(12);
        QCOMPARE(view->live_frame_shown("robotics_factory"), (frame + 2) % 90);
        // An empty queue gives both their still pictures back at the next frame.
        set_state(planet(5));
        FrameLoop::instance().step(1);
        QVERIFY(!view->live_showing("robotics_factory"));
        QVERIFY(!view->live_showing("shipyard"));
        QCOMPARE(view->live_frame_shown("shipyard"), -1);
        // The sheets stay loaded: the next job plays at once.
        set_state(planet(5), QJsonArray{job("ship", "small_cargo")});
        FrameLoop::instance().step(1);
        QVERIFY(view->live_showing("shipyard"));
        // Buildings that always play do so without any job.
        QVERIFY(step_until_done(
            [view] { return view->live_showing("solar_plant") && view->live_showing("crystal_mine"); }));
    }

    void screenshots_with_lights_and_traffic() {
        for (const QSize size : {QSize(390, 844), QSize(1280, 800)}) {
            BaseView* view = nullptr;
            auto window = make_base_window(size, &view);
            set_state(planet(5, QJsonObject{{"small_cargo", 2}}), QJsonArray{job("building", "metal_mine")});
            // Transporters under way, a shuttle launched, the lights mid-pulse.
            FrameLoop::instance().step(200);
            view->_launch_shuttle();
            FrameLoop::instance().step(60);
            QCOMPARE(save_shot(window.get(),
                               QString("base_ambience_%1x%2.png").arg(size.width()).arg(size.height())),
                     pixel_size(window.get()));
        }
    }
};

int main(int argc, char** argv) {
    TestBaseAmbience test;
    return run_orbanel_test(argc, argv, &test, base_test_setup(false));
}
#include "test_base_ambience.moc"
