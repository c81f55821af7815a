/*
 * Covers its parent while something loads, with a centred picture, a line of text and a progress
 * bar, and then fades out as one image. Progress moves through a short tween that writes the bar's
 * value and repaints it. For the fade, `begin_fade` takes a snapshot of the whole overlay, after
 * which painting draws only that snapshot at the opacity last given to `set_fade`. The fade itself
 * is driven from outside.
 */
#include "loading_overlay.h"

#include "kit_label.h"
#include "resources.h"
#include "ui.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>

class LoadingOverlay::_ProgressBar : public QWidget {
public:
    explicit _ProgressBar(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }
    double value = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        const UI& ui = UI::instance();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double radius = ui.to_points_f(3);
        // Inset by half a point so that the 1 wide border lies inside the widget and is not cut
        // off at the edges.
        const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(UI::BORDER, 1));
        p.setBrush(with_alpha(UI::BG_PANEL, 0.85));
        p.drawRoundedRect(track, radius, radius);
        // A value of 0.25 on a track 200 wide fills 50; values outside 0 to 1 are clamped, and at
        // 0 only the empty track is drawn.
        const double fill = track.width() * std::clamp(value, 0.0, 1.0);
        if (fill <= 0) return;
        p.setPen(Qt::NoPen);
        p.setBrush(UI::ACCENT);
        p.drawRoundedRect(QRectF(track.x(), track.y(), fill, track.height()), radius, radius);
    }
};

LoadingOverlay::LoadingOverlay(const QString& picture, QWidget* parent) : QWidget(parent) {
    UI& ui = UI::instance();
    if (!picture.isEmpty()) {
        // Only the size is read here. A picture without a valid size is dropped, and the overlay
        // shows the plain background.
        _picture_size = Resources::image_size(picture);
        if (_picture_size.isValid()) _picture = picture;
    }
    auto* column = new QVBoxLayout(this);
    column->addStretch(1);
    _label = ui.make_label("", 13, UI::TEXT_DIM);
    _label->setAlignment(Qt::AlignCenter);
    column->addWidget(_label);
    _bar = new _ProgressBar(this);
    ui.set_fixed_height(_bar, 5);
    column->addWidget(_bar);
    ui.set_margins(column, 48, 0, 48, 56);
    ui.set_spacing(column, 10);
}

void LoadingOverlay::set_progress(double value, const QString& label) {
    if (!label.isEmpty()) _label->setText(label);
    _target = value;
    // The new tween starts from the value on display, so a bar at 0.4 on its way to 0.6 goes on
    // from 0.4 when 0.8 arrives. Tweens are started to delete themselves, so stopping the old one
    // also frees it.
    if (_tween) _tween->stop();
    auto* tween = new QVariantAnimation(this);
    tween->setStartValue(_bar->value);
    tween->setEndValue(value);
    tween->setDuration(int(PROGRESS_SECONDS * 1000));
    tween->setEasingCurve(QEasingCurve::OutSine);
    connect(tween, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        _bar->value = v.toDouble();
        _bar->update();
    });
    _tween = tween;
    tween->start(QAbstractAnimation::DeleteWhenStopped);
}

QString LoadingOverlay::label_text() const { return _label->text(); }

void LoadingOverlay::set_safe_margins(const QMarginsF& margins) {
    if (_safe == margins) return;
    _safe = margins;
    // Dropped so that the next paint reads the picture again for the new area.
    _scaled = {};
    update();
}

void LoadingOverlay::begin_fade() {
    if (fading()) return;
    // Must come before the children are hidden, or label and bar would be missing from the
    // snapshot. They are hidden because they would otherwise be painted at full strength over the
    // fading image.
    _frozen = grab();
    _scaled = {};
    _picture.clear();
    _label->hide();
    _bar->hide();
    update();
}

void LoadingOverlay::set_fade(double opacity) {
    _fade = std::clamp(opacity, 0.0, 1.0);
    update();
}

void LoadingOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (fading()) {
        p.setOpacity(_fade);
        p.drawPixmap(0, 0, _frozen);
        return;
    }
    p.fillRect(rect(), UI::BG);
    if (_picture.isEmpty()) return;
    const QRectF area = QRectF(rect()).marginsRemoved(_safe);
    // Fits the picture whole into the safe area: 1600 by 900 in an area of 800 by 800 becomes 800
    // by 450, with 175 free above and below.
    const QSize size = QSizeF(_picture_size).scaled(area.size(), Qt::KeepAspectRatio).toSize();
    if (size.isEmpty()) return;
    // The scaled image is kept between paints and read again only when the target size changes.
    if (_scaled.size() != size) _scaled = Resources::read_image(_picture, size);
    if (_scaled.isNull()) {
        _picture.clear(); // unreadable: not tried again
        return;
    }
    p.drawImage(QPointF(area.center().x() - size.width() / 2.0, area.center().y() - size.height() / 2.0), _scaled);
}
