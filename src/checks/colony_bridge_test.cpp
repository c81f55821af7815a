/*
 * Shows the colony bridge on a made-up planet and can photograph it. The constructor fills
 * `GameState`, creates the bridge alone or through the base view, and then announces the state so
 * that the screens pick it up. With a shot path it also switches to stepped frames; `check_frame`
 * then sends the tap, prints the debug line and calls `_shot`, which ends the run through
 * `finish`. `_bridge` can be empty even when a view is hosted, so each use after construction
 * checks it first.
 */
#include "colony_bridge_test.h"

#include "api.h"
#include "canned_state.h"
#include "colony_bridge.h"
#include "colony_world.h"

#include "console.h"
#include "game_state.h"
#include "kit_label.h"
#include "synthetic_pointer.h"
#include "ui.h"
#include "user_args.h"
#include "view_contract.h"
#include "view_registry.h"
#include "viewport.h"

#include <QPainter>
#include <QTimer>
#include <algorithm>

namespace {
// The tap comes before the debug line, and both come before the earliest possible shot at frame
// 101.
constexpr int TAP_FRAME = 90;
constexpr int DEBUG_FRAME = 100;
// Frames a shot may wait beyond --frames= for a world still building.
constexpr int BUILD_GRACE = 1800;

// Needs exactly two numbers: "--tap=195,400" gives the point (195, 400). Anything else gives
// nullopt, and no touch is sent.
std::optional<QPointF> tap_option() {
    const auto v = UserArgs::last_value("--tap=");
    if (!v) return std::nullopt;
    const QStringList parts = v->split(',');
    bool okx = false, oky = false;
    if (parts.size() != 2) return std::nullopt;
    const double x = parts[0].toDouble(&okx), y = parts[1].toDouble(&oky);
    if (!okx || !oky) return std::nullopt;
    return QPointF(x, y);
}

// The window size a shot asks for ("--fenster=390x844").
QSize window_option() {
    const auto v = UserArgs::last_value("--fenster=");
    if (!v) return {};
    const QStringList wh = v->split('x');
    const int w = wh.value(0).toInt(), h = wh.value(1).toInt();
    // A part that is missing or no number reads as 0 and fails the lower limit. The empty size
    // returned then is invalid, and the caller skips the resize.
    return wh.size() == 2 && w >= 64 && h >= 64 && w <= 8192 && h <= 8192 ? QSize(w, h) : QSize();
}

// `start` and `finish` are seconds from now, negative for the past: -60 and 754 describe an order
// that began a minute ago and has 754 seconds left.
QJsonObject order(int id, const QString& kind, const QString& key, double start, double finish) {
    return {{"id", id}, {"kind", kind}, {"item_key", key}, {"started_at", iso_from_now(start)},
            {"finish_at", iso_from_now(finish)}};
}

void canned_state() {
    GameState& gs = GameState::instance();
    QJsonObject planet = planet_at(1, 1, 42, 7, "Prüfstand");
    planet["surface"] = "class_m";
    planet["buildings"] = QJsonObject{{"metal_mine", 12},      {"crystal_mine", 9},    {"deuterium_synth", 6},
                                      {"solar_plant", 11},     {"robotics_factory", 4}, {"research_lab", 5},
                                      {"shipyard", 3},         {"metal_storage", 2},   {"senate", 1},
                                      {"university", 16},      {"wind_power", 31},     {"trade_office", 2},
                                      {"crystal_storage", 3},  {"deuterium_tank", 2}};
    planet["defenses"] = QJsonObject{
        {"rocket_launcher", 12}, {"light_laser", 30}, {"gauss_cannon", 2}, {"small_shield_dome", 1}};
    planet["ships"] = QJsonObject{{"light_fighter", 40}, {"small_cargo", 12}, {"cruiser", 3}};
    gs.planet = planet;
    gs.planets = QJsonArray{planet};
    QJsonObject mine = order(1, "building", "crystal_mine", -60, 754);
    mine["target_level"] = 10;
    QJsonObject fighters = order(3, "ship", "light_fighter", -20, 300);
    fighters["amount"] = 5;
    // Starts at 754, the moment the crystal mine finishes, which makes it the waiting order in the
    // building queue.
    QJsonObject nanite = order(2, "building", "nanite_factory", 754, 2000);
    nanite["target_level"] = 1;
    gs.queue = QJsonArray{mine, fighters, nanite};
}

// The base view's own request (its tasks) gets an empty answer; the state's refreshes fail, so
// the canned state stays in place.
void canned_empty_answers() {
    Api::instance().token.clear();
    Api::instance().set_substitute([](QString, QString path, QJsonValue) -> QCoro::Task<RequestResult> {
        if (path.startsWith("/api/tasks")) co_return RequestResult::success(QJsonObject());
        co_return RequestResult::failure("Prüfstand ohne Server");
    });
}
} // namespace

ColonyBridgeTest::ColonyBridgeTest(QWidget* parent) : CheckScene(parent) {
    canned_state();
    UI* ui = UI::exists() ? &UI::instance() : nullptr;
    _holder = new QWidget(this);
    if (UserArgs::has("--view=base")) {
        // Set before the view is created, so that requests made during its construction already
        // reach the substitute.
        canned_empty_answers();
        auto* base = ViewRegistry::create<BasePlaceView>("scripts/views/base_view");
        // The cast gives null when the view holds no `ColonyBridge`; the view is still hosted and
        // photographed, without the tap, the debug line and the viewport picture.
        if (base) _bridge = dynamic_cast<ColonyBridge*>(base->_colony3d());
        _hosted = base;
    } else if (ViewRegistry::three_d_gate(ColonyBridge::PATH, ColonyBridge::WORLD_SCENE)) {
        _bridge = ViewRegistry::create<ColonyBridge>(ColonyBridge::PATH);
        _hosted = _bridge;
    } else {
        console_warning("3D kann hier nicht laufen: keine OpenGL-Darstellung verfügbar");
        // Only noted here. `check_frame` ends the run in the first frame, because
        // QCoreApplication::exit needs a running event loop.
        _no_3d = true;
    }
    if (_hosted) _hosted->setParent(_holder);
    // The handler uses `_log`, which is created further down, so no tap may arrive before the
    // constructor has passed that point.
    if (_bridge)
        connect(_bridge, &ColonyBridgeView::slot_tapped, this, [this](const QString& key) {
            _log->setText("angetippt: " + key);
            _log->adjustSize();
            console_line("TAP " + key);
        });
    _log = ui ? ui->make_label({}, 12, UiColors::ACCENT) : new KitLabel;
    _log->setParent(this);
    // Must come after the state is filled and the view exists, or the view would miss this update.
    state_changed();

    if (const auto shot = UserArgs::first_value("--shot=")) {
        _shot_path = *shot;
        // The lower limit keeps the shot behind the tap and debug frames: "--frames=50" becomes
        // 101, and so does text that is no number, which reads as 0.
        if (const auto n = UserArgs::last_value("--frames=")) _frames = std::max(n->toInt(), 101);
        _tap = tap_option();
        // Put off until the event loop runs: during construction the parentless scene is its own
        // `window()`, and the resize would miss the main window.
        if (const QSize size = window_option(); size.isValid())
            QTimer::singleShot(0, this, [this, size] { window()->resize(size); });
        // Called last, so stepping starts only after the shot options are read.
        run_stepped();
    }
}

void ColonyBridgeTest::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), UiColors::BG);
}

void ColonyBridgeTest::resizeEvent(QResizeEvent*) {
    const double unit = UI::exists() ? UI::instance().unit_points() : 1.0;
    // Keeps 96 units free above and 92 below. At 1.5 points per unit that is 144 and 138 points.
    const QRect area = rect().adjusted(0, int(96 * unit), 0, -int(92 * unit));
    _holder->setGeometry(area);
    if (_hosted) _hosted->setGeometry(_holder->rect());
    _log->move(int(12 * unit), int(40 * unit));
    _log->adjustSize();
}

void ColonyBridgeTest::check_frame(int frame) {
    if (_no_3d) {
        finish(EXIT_FAILURE);
        return;
    }
    // Without a shot path the scene stays open for use by hand.
    if (_shot_path.isEmpty()) return;
    if (frame == TAP_FRAME && _tap && _bridge) {
        // Press and release fall in the same frame at the same window position, which makes a tap
        // without movement.
        synthetic_pointer::touch_press(window(), *_tap);
        synthetic_pointer::touch_release(window(), *_tap);
    }
    if (frame == DEBUG_FRAME && _bridge) {
        console_line(QString("DBG root %1x%2 bridge %3x%4 holder %5x%6 pixel_ratio %7 built=%8")
                         .arg(width()).arg(height())
                         .arg(_bridge->width()).arg(_bridge->height())
                         .arg(_holder->width()).arg(_holder->height())
                         .arg(window()->devicePixelRatioF())
                         .arg(_bridge->_world()->is_built() ? "ja" : "nein"));
    }
    // Without a bridge there is nothing to wait for, and the shot is taken at `_frames`.
    const bool building = _bridge && !_bridge->_world()->is_built();
    // A world still building delays the shot by at most `BUILD_GRACE` frames. With the default of
    // 150 the picture is taken at frame 1950 at the latest, built or not.
    if (frame >= _frames && (!building || frame >= _frames + BUILD_GRACE)) _shot();
}

void ColonyBridgeTest::_shot() {
    if (!save_picture(_shot_path)) {
        finish(EXIT_FAILURE);
        return;
    }
    const QSize window_size = window()->size();
    if (!_bridge) {
        console_line(QString("SHOT %1 %2x%3").arg(_shot_path).arg(window_size.width()).arg(window_size.height()));
        finish(EXIT_SUCCESS);
        return;
    }
    QString sub = _shot_path;
    // "out/a.png" gives "out/a_sub.png" for the viewport's own picture.
    sub.replace(".png", "_sub.png");
    Viewport* view = _bridge->_viewport();
    // The window picture is already on disk here; a failure still ends the run with a failure
    // status and without the "SHOT" line.
    if (!view->render() || !view->save_png(sub)) {
        console_warning("Bildschirmfoto nicht gespeichert: " + sub);
        finish(EXIT_FAILURE);
        return;
    }
    console_line(QString("SHOT %1 %2x%3 scale=%4 viewport=%5x%6")
                     .arg(_shot_path).arg(window_size.width()).arg(window_size.height())
                     .arg(_bridge->_scale(), 0, 'f', 3)
                     .arg(view->size().width()).arg(view->size().height()));
    finish(EXIT_SUCCESS);
}
