/*
 * Sets up the viewport and checks for 3D, then ties a subclass's world to the frame loop, the
 * input events and the window's painting. The subclass calls show_world() once it has a world;
 * from then on frames arrive through frame() and finished pictures trigger a repaint. finish() is
 * the common way out for both shots and missing 3D.
 */
#include "world_host.h"

#include "console.h"
#include "control_pixels.h"
#include "frame_loop.h"
#include "mouse_finger.h"
#include "node_3d.h"
#include "pace.h"
#include "ui.h"
#include "user_args.h"
#include "viewport.h"

#include <QCoreApplication>
#include <QTimer>

namespace {
constexpr int MSAA = 2;
constexpr int MIN_SIDE = 64, MAX_SIDE = 8192;
} // namespace

WorldHost::WorldHost(QWidget* parent) : QWidget(parent) {
    MouseFinger::receive(this);
    setAttribute(Qt::WA_OpaquePaintEvent);
    _viewport = std::make_unique<Viewport>();
    _viewport->set_msaa(MSAA);
    _gl = _viewport->available() && (!UI::exists() || UI::instance().use_3d());
    if (!_gl) {
        console_warning("3D kann hier nicht laufen: keine OpenGL-Darstellung verfügbar");
        // Waits for the event loop: QCoreApplication::exit() has no effect before the loop runs,
        // and nobody could have connected to finished() during construction.
        QTimer::singleShot(0, this, [this] { finish(EXIT_FAILURE); });
    }
}

WorldHost::~WorldHost() = default;

QSize WorldHost::shot_window_size() {
    const auto v = UserArgs::last_value("--fenster=");
    if (!v) return {};
    const QStringList parts = v->split('x');
    if (parts.size() != 2) return {};
    const int w = parts[0].toInt(), h = parts[1].toInt();
    // toInt() gives 0 for text that is not a number, so "axb" fails the lower limit just as
    // "10x10" does.
    const bool fits = w >= MIN_SIDE && h >= MIN_SIDE && w <= MAX_SIDE && h <= MAX_SIDE;
    return fits ? QSize(w, h) : QSize();
}

void WorldHost::show_world(Node3D* world, QSize window_size) {
    set_viewport_pixels(window_size.isValid() ? control_pixels::viewport(this, window_size)
                                              : control_pixels::viewport(this));
    _viewport->root()->add_child(world);
    _viewport->set_update_mode(Viewport::UpdateMode::Always);
    connect(_viewport.get(), &Viewport::frame_ready, this, qOverload<>(&QWidget::update));
    connect(&FrameLoop::instance(), &FrameLoop::frame, this, &WorldHost::frame);
    if (Pace::exists()) Pace::instance().drive(_viewport.get(), this);
    // This later resize also reaches resizeEvent(), which sets the viewport's pixels again from
    // the widget's real size.
    if (window_size.isValid())
        QTimer::singleShot(0, this, [this, window_size] { window()->resize(window_size); });
}

bool WorldHost::save_shot(const QString& path) {
    const bool saved = _viewport->render() && _viewport->save_png(path);
    if (!saved) console_warning("Bildschirmfoto nicht gespeichert: " + path);
    return saved;
}

void WorldHost::finish(int code) {
    // Set before the signal and the exit request, because exit() only asks the loop to end and a
    // frame may still arrive.
    _done = true;
    emit finished(code);
    QCoreApplication::exit(code);
}

void WorldHost::set_viewport_pixels(QSize pixels) {
    _viewport->set_size(pixels);
}

bool WorldHost::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::NativeGesture:
    case QEvent::Wheel:
        if (_gl) world_input(event, devicePixelRatioF());
        // Accepted even without 3D; Qt sends the later updates of a touch only to a widget that
        // accepted its beginning.
        event->accept();
        return true;
    default:
        return QWidget::event(event);
    }
}

void WorldHost::resizeEvent(QResizeEvent*) {
    set_viewport_pixels(control_pixels::viewport(this));
}

void WorldHost::paintEvent(QPaintEvent*) {
    control_pixels::paint(this, _viewport->image(), Qt::black);
}
