#include "battle_world_host.h"

#include "battle_world.h"

#include "console.h"
#include "control_pixels.h"
#include "frame_loop.h"
#include "mouse_finger.h"
#include "pace.h"
#include "ui.h"
#include "user_args.h"
#include "viewport.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

namespace {
constexpr int MSAA = 2;

// The window size a shot asks for ("--fenster=1280x800"); invalid or absent gives none.
QSize window_option() {
    const auto v = UserArgs::last_value("--fenster=");
    if (!v) return {};
    const QStringList parts = v->split('x');
    if (parts.size() != 2) return {};
    const int w = parts[0].toInt(), h = parts[1].toInt();
    return w >= 64 && h >= 64 && w <= 8192 && h <= 8192 ? QSize(w, h) : QSize();
}
} // namespace

BattleWorldHost::BattleWorldHost(QWidget* parent) : QWidget(parent) {
    MouseFinger::receive(this);
    setAttribute(Qt::WA_OpaquePaintEvent);
    _viewport = std::make_unique<Viewport>();
    _viewport->set_msaa(MSAA);
    _viewport->set_size(control_pixels::viewport(this));
    const bool gl = _viewport->available() && (!UI::exists() || UI::instance().use_3d());
    if (!gl) {
        console_warning("3D kann hier nicht laufen: keine OpenGL-Darstellung verfügbar");
        QTimer::singleShot(0, this, [this] { _finish(EXIT_FAILURE); });
        return;
    }
    _shot = Battle::BattleOptions::read(UserArgs::all()).shot;
    const QSize window_size = _shot.isEmpty() ? QSize() : window_option();
    if (window_size.isValid()) _viewport->set_size(control_pixels::viewport(this, window_size));
    _world = new Battle::BattleWorld();
    _world->set_embedded(false);
    _viewport->root()->add_child(_world);
    _viewport->set_environment(_world->environment());
    _viewport->set_update_mode(Viewport::UpdateMode::Always);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_AcceptTouchEvents);
    connect(_viewport.get(), &Viewport::frame_ready, this, qOverload<>(&QWidget::update));
    connect(&FrameLoop::instance(), &FrameLoop::frame, this, &BattleWorldHost::frame);
    if (Pace::exists()) Pace::instance().drive(_viewport.get(), this);
    if (window_size.isValid())
        QTimer::singleShot(0, this, [this, window_size] { window()->resize(window_size); });
    if (!_shot.isEmpty() && !FrameLoop::instance().stepped()) {
        FrameLoop::instance().start_stepped(1.0 / 60.0);
        QTimer::singleShot(0, this, &BattleWorldHost::_drive_stepped);
    }
}

void BattleWorldHost::_drive_stepped() {
    if (_done) return;
    // Frames (and the frame clock the shaders read) start once the noise is there, so every run
    // draws the same frames before its picture.
    if (!_world->noise_ready()) {
        QTimer::singleShot(NOISE_POLL_MS, this, &BattleWorldHost::_drive_stepped);
        return;
    }
    FrameLoop::instance().step();
    QTimer::singleShot(0, this, &BattleWorldHost::_drive_stepped);
}

BattleWorldHost::~BattleWorldHost() = default;

void BattleWorldHost::frame(double dt) {
    if (!_world || _done) return;
    _world->step(dt);
    _viewport->render_if_due();
    _shot_step();
}

void BattleWorldHost::_shot_step() {
    if (_shot.isEmpty() || !_world->is_built() || !_world->noise_ready()) return;
    if (_world->time() < _world->shot_time() - 0.0001) return;
    if (++_shot_frames < SHOT_FRAME) return;
    _done = true;
    const bool saved = _viewport->render() && _viewport->save_png(_shot);
    if (!saved) {
        console_warning("Bildschirmfoto nicht gespeichert: " + _shot);
        _finish(EXIT_FAILURE);
        return;
    }
    console_line(QString("SHOT %1 %2x%3 zeit %4 runde %5 · %6")
                     .arg(_shot)
                     .arg(_viewport->size().width())
                     .arg(_viewport->size().height())
                     .arg(_world->time(), 0, 'f', 2)
                     .arg(_world->round_now())
                     .arg(_world->render_info()));
    _finish(EXIT_SUCCESS);
}

void BattleWorldHost::_finish(int code) {
    _done = true;
    emit finished(code);
    QCoreApplication::exit(code);
}

bool BattleWorldHost::event(QEvent* event) {
    if (_world) {
        switch (event->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::Wheel:
        case QEvent::NativeGesture:
            _world->handle_input(event, devicePixelRatioF());
            event->accept();
            return true;
        default:
            break;
        }
    }
    return QWidget::event(event);
}

void BattleWorldHost::keyPressEvent(QKeyEvent* event) {
    if (_world) _world->standalone_key(event);
}

void BattleWorldHost::resizeEvent(QResizeEvent*) {
    _viewport->set_size(control_pixels::viewport(this));
}

void BattleWorldHost::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QImage picture = _viewport->image();
    if (picture.isNull())
        painter.fillRect(rect(), Qt::black);
    else
        painter.drawImage(rect(), picture);
}
