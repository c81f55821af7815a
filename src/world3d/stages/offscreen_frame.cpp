/*
 * Renders a private 3D world off screen and paints the result over a host control. The viewport
 * announces a new picture, which schedules a repaint of the child control; its paint event then
 * calls back into `paint`. The host's size, the unit scale and the pixel cap together decide the
 * viewport's resolution, while the child always covers the full host.
 */
#include "offscreen_frame.h"

#include "node_3d.h"
#include "pace.h"
#include "render_size.h"
#include "ui.h"
#include "viewport.h"

#include <QPainter>
#include <QWidget>

namespace {
constexpr int MSAA = 4;

// Works on a copy, leaving the viewport's picture alone. Alpha is kept, so tint parts must lie in
// 0 to 1: a larger one could push a premultiplied colour above its alpha or overflow the byte. A
// value of 200 at 0.62 becomes 124.
QImage tinted(const QImage& picture, const QVector3D& tint) {
    QImage out = picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < out.height(); ++y) {
        uchar* row = out.scanLine(y);
        for (int x = 0; x < out.width(); ++x)
            for (int c = 0; c < 3; ++c)
                row[x * 4 + c] = uchar(row[x * 4 + c] * tint[c] + 0.5f);
    }
    return out;
}
// The stretched picture over the whole stage, ignoring the mouse.
class FramePicture : public QWidget {
public:
    FramePicture(QWidget* stage, const OffscreenFrame* frame) : QWidget(stage), _frame(frame) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        _frame->paint(painter);
    }

private:
    const OffscreenFrame* _frame;
};
} // namespace

OffscreenFrame::OffscreenFrame(QWidget* stage, double max_pixels, bool paced)
    : QObject(stage), _stage(stage), _viewport(std::make_unique<Viewport>()), _max_pixels(max_pixels), _paced(paced) {
    _viewport->set_transparent_background(true);
    _viewport->set_msaa(MSAA);
    _viewport->set_update_mode(Viewport::UpdateMode::Always);
    _picture = new FramePicture(stage, this);
    // Qt does not show a child added to an already visible parent by itself, hence the explicit
    // call.
    _picture->show();
    connect(_viewport.get(), &Viewport::frame_ready, _picture, qOverload<>(&QWidget::update));
    // Needs `_picture`, whose geometry it sets, so it cannot run earlier.
    resize();
    if (_paced && Pace::exists()) Pace::instance().drive(_viewport.get(), stage);
}

// Defined here because the header only forward-declares `Viewport`, and the owning pointer needs
// the full type to delete it.
OffscreenFrame::~OffscreenFrame() = default;

bool OffscreenFrame::available() const { return _viewport->available(); }

Node3D* OffscreenFrame::root() const { return _viewport->root(); }

void OffscreenFrame::set_environment(EnvironmentPtr environment) { _viewport->set_environment(std::move(environment)); }

void OffscreenFrame::resize() {
    _picture->setGeometry(_stage->rect());
    const double dpr = _stage->devicePixelRatioF();
    const double up = UI::exists() ? UI::instance().unit_points() : 1.0;
    const QSizeF units(_stage->width() / up, _stage->height() / up);
    // Without a result the viewport keeps its last size and scale, though the picture has already
    // been moved. Dividing by `up` turns pixels per unit into pixels per logical pixel: 6 with
    // `up` 2 gives 3.
    if (const auto r = render_size(units, up * dpr, _max_pixels)) {
        _viewport->set_size(r->pixels);
        _scale = r->scale / up;
    }
}

void OffscreenFrame::set_shown(bool shown) {
    // The pacer stops and restarts the paced frames itself; an unpaced one follows here.
    if (_paced && Pace::exists() && !Pace::instance().off()) return;
    _viewport->set_update_mode(shown ? Viewport::UpdateMode::Always : Viewport::UpdateMode::Never);
}

void OffscreenFrame::draw() { _viewport->render_if_due(); }

QImage OffscreenFrame::draw_now() {
    _viewport->render();
    return _viewport->image();
}

void OffscreenFrame::paint(QPainter& painter) const {
    const QImage picture = _viewport->image();
    // Until a first picture exists nothing is painted, and the host shows through.
    if (picture.isNull()) return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(_picture->rect(), _tint ? tinted(picture, *_tint) : picture);
}
