#include "galaxy_world_host.h"

#include "galaxy_world.h"

#include "console.h"
#include "control_pixels.h"
#include "frame_loop.h"
#include "mouse_finger.h"
#include "pace.h"
#include "ui.h"
#include "user_args.h"
#include "viewport.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>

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

GalaxyWorldHost::GalaxyWorldHost(QWidget* parent) : QWidget(parent) {
    MouseFinger::receive(this);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
    _viewport = std::make_unique<Viewport>();
    _viewport->set_msaa(MSAA);
    _viewport->set_size(control_pixels::viewport(this));
    const bool gl = _viewport->available() && (!UI::exists() || UI::instance().use_3d());
    if (!gl) {
        console_warning("3D kann hier nicht laufen: keine OpenGL-Darstellung verfügbar");
        QTimer::singleShot(0, this, [this] { _finish(EXIT_FAILURE); });
        return;
    }
    _options = read_standalone_options(UserArgs::all());
    // A run that ends by itself keeps its times on exact frames, however slow they draw (a test
    // that steps the loop itself keeps doing so).
    if (!_options.shot.isEmpty() && !FrameLoop::instance().stepped()) FrameLoop::instance().start_free_stepped();
    const QSize window_size = _options.shot.isEmpty() ? QSize() : window_option();
    if (window_size.isValid())
        _viewport->set_size(control_pixels::viewport(this, window_size)); // the lens of the shot from the start
    _world = new GalaxyWorld();
    _world->set_embedded(false);
    _viewport->root()->add_child(_world);
    _viewport->set_environment(_world->environment());
    _viewport->set_update_mode(Viewport::UpdateMode::Always);
    connect(_viewport.get(), &Viewport::frame_ready, this, qOverload<>(&QWidget::update));
    connect(&FrameLoop::instance(), &FrameLoop::frame, this, &GalaxyWorldHost::frame);
    if (Pace::exists()) Pace::instance().drive(_viewport.get(), this);
    if (window_size.isValid())
        QTimer::singleShot(0, this, [this, window_size] { window()->resize(window_size); });
}

GalaxyWorldHost::~GalaxyWorldHost() = default;

void GalaxyWorldHost::frame(double dt) {
    if (!_world || _done) return;
    _world->step(dt);
    _viewport->render_if_due();
    _shot_step(dt);
}

void GalaxyWorldHost::_shot_step(double dt) {
    if (_options.shot.isEmpty()) return;
    _shot_timer += dt;
    if (_shot_timer < _options.wait || !_world->noise_ready()) return;
    _done = true;
    const bool saved = _viewport->render() && _viewport->save_png(_options.shot);
    if (!saved) {
        console_warning("Bildschirmfoto nicht gespeichert: " + _options.shot);
        _finish(EXIT_FAILURE);
        return;
    }
    console_line(QString("SHOT %1 %2x%3 mode %4 dist %5")
                     .arg(_options.shot)
                     .arg(_viewport->size().width())
                     .arg(_viewport->size().height())
                     .arg(_world->mode())
                     .arg(std::round(_world->camera_distance() * 10) / 10, 0, 'f', 1));
    _finish(EXIT_SUCCESS);
}

void GalaxyWorldHost::_finish(int code) {
    _done = true;
    emit finished(code);
    QCoreApplication::exit(code);
}

bool GalaxyWorldHost::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::NativeGesture:
        if (_world) _world->standalone_input(event, devicePixelRatioF());
        event->accept();
        return true;
    default:
        return QWidget::event(event);
    }
}

void GalaxyWorldHost::wheelEvent(QWheelEvent* event) {
    if (_world) _world->standalone_input(event, devicePixelRatioF());
    event->accept();
}

void GalaxyWorldHost::resizeEvent(QResizeEvent*) {
    _viewport->set_size(control_pixels::viewport(this));
}

void GalaxyWorldHost::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QImage picture = _viewport->image();
    if (picture.isNull())
        painter.fillRect(rect(), Qt::black);
    else
        painter.drawImage(rect(), picture);
}
