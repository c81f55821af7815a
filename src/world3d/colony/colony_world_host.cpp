#include "colony_world_host.h"

#include "colony_camera.h"
#include "colony_world.h"
#include "colony_construction_layer.h"

#include "console.h"
#include "control_pixels.h"
#include "far_swap.h"
#include "frame_loop.h"
#include "mouse_finger.h"
#include "node_3d.h"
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

// The window size a shot asks for ("--fenster=1280x720"); invalid or absent gives none.
QSize window_option() {
    const auto v = UserArgs::last_value("--fenster=");
    if (!v) return {};
    const QStringList parts = v->split('x');
    if (parts.size() != 2) return {};
    const int w = parts[0].toInt(), h = parts[1].toInt();
    return w >= 64 && h >= 64 && w <= 8192 && h <= 8192 ? QSize(w, h) : QSize();
}

// Nodes below `node` that swap far and full models, and those showing the full model now.
void count_far_swaps(const Node3D* node, int& swaps, int& full) {
    for (const Node3D* child : node->child_nodes()) {
        if (const auto* swap = qobject_cast<const FarSwap*>(child)) {
            ++swaps;
            if (swap->current() && swap->current() == swap->_full()) ++full;
        }
        count_far_swaps(child, swaps, full);
    }
}
} // namespace

ColonyWorldHost::ColonyWorldHost(QWidget* parent) : QWidget(parent) {
    MouseFinger::receive(this);
    setAttribute(Qt::WA_OpaquePaintEvent);
    _viewport = std::make_unique<Viewport>();
    _viewport->set_msaa(MSAA);
    const bool gl = _viewport->available() && (!UI::exists() || UI::instance().use_3d());
    if (!gl) {
        console_warning("3D kann hier nicht laufen: keine OpenGL-Darstellung verfügbar");
        QTimer::singleShot(0, this, [this] { _finish(EXIT_FAILURE); });
        return;
    }
    _world = new ColonyWorld();
    _world->set_embedded(false);
    _construction = new ColonyConstructionLayer(_world, _world);
    _world->set_construction(_construction);
    const bool shot = UserArgs::first_value("--shot=").has_value();
    const QSize window_size = shot ? window_option() : QSize();
    _set_size(window_size.isValid() ? control_pixels::viewport(this, window_size) : control_pixels::viewport(this));
    _viewport->root()->add_child(_world);
    if (_world->options().lod) _viewport->set_mesh_lod_threshold(float(*_world->options().lod));
    _viewport->set_environment(_world->environment());
    connect(_world, &ColonyWorld::built, this, [this] { _viewport->set_environment(_world->environment()); });
    _viewport->set_update_mode(Viewport::UpdateMode::Always);
    connect(_viewport.get(), &Viewport::frame_ready, this, qOverload<>(&QWidget::update));
    connect(&FrameLoop::instance(), &FrameLoop::frame, this, &ColonyWorldHost::frame);
    if (Pace::exists()) Pace::instance().drive(_viewport.get(), this);
    if (window_size.isValid())
        QTimer::singleShot(0, this, [this, window_size] { window()->resize(window_size); });
}

ColonyWorldHost::~ColonyWorldHost() = default;

void ColonyWorldHost::_set_size(QSize pixels) {
    _viewport->set_size(pixels);
    if (_world) _world->set_viewport_size(_viewport->size());
}

void ColonyWorldHost::frame(double dt) {
    if (!_world || _done) return;
    _world->step(dt);
    _viewport->render_if_due();
    const ColonyOptions& o = _world->options();
    if (!o.shot.isEmpty() && _world->is_built() && _world->frame() >= o.frames && _world->noise_ready()) _shot();
}

void ColonyWorldHost::_shot() {
    _done = true;
    const QString path = _world->options().shot;
    console_line("BAU " + _construction->debug_text());
    const bool saved = _viewport->render() && _viewport->save_png(path);
    if (saved)
        console_line(QStringLiteral("SHOT %1 %2x%3").arg(path).arg(_viewport->size().width()).arg(_viewport->size().height()));
    else
        console_warning("Bildschirmfoto nicht gespeichert: " + path);
    const RenderStats& s = _viewport->stats();
    console_line(QStringLiteral("LAST draw_calls=%1 dreiecke=%2 objekte=%3 videospeicher_mb=%4 knoten=%5")
                     .arg(s.draw_calls())
                     .arg(s.triangles())
                     .arg(s.objects())
                     .arg(std::round(s.video_memory_mb * 10) / 10, 0, 'f', 1)
                     .arg(s.nodes));
    int swaps = 0, full = 0;
    count_far_swaps(_world, swaps, full);
    console_line(QStringLiteral("LAST fernmodelle: wechsler=%1 davon_voll=%2").arg(swaps).arg(full));
    console_line(QStringLiteral("LAST sichtbar: draw_calls=%1 dreiecke=%2 | schatten: draw_calls=%3 dreiecke=%4")
                     .arg(s.visible.draw_calls)
                     .arg(s.visible.triangles)
                     .arg(s.shadow.draw_calls)
                     .arg(s.shadow.triangles));
    _finish(saved ? EXIT_SUCCESS : EXIT_FAILURE);
}

void ColonyWorldHost::_finish(int code) {
    _done = true;
    emit finished(code);
    QCoreApplication::exit(code);
}

bool ColonyWorldHost::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::NativeGesture:
        if (_world) _world->handle_input(event, devicePixelRatioF());
        event->accept();
        return true;
    default:
        return QWidget::event(event);
    }
}

void ColonyWorldHost::wheelEvent(QWheelEvent* event) {
    if (_world) _world->handle_input(event);
    event->accept();
}

void ColonyWorldHost::resizeEvent(QResizeEvent*) {
    _set_size(control_pixels::viewport(this));
}

void ColonyWorldHost::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QImage picture = _viewport->image();
    if (picture.isNull())
        painter.fillRect(rect(), Qt::black);
    else
        painter.drawImage(rect(), picture);
}
