/*
 * Shows a reward on an overlay above the window, as a flat picture or a 3D stage, and flies it to
 * the inventory button. The flight keeps the crate's centre and size in canvas units; property
 * animations, grouped in numbered timelines, change them, and each change moves the stage or
 * repaints. The UiParts functions set the start values, add the tweens and then start a timeline.
 * Flat and inventory flights need only timeline 0, while the 3D reward flight waits for its stage
 * to land before timeline 1 carries it off. A finished flight removes itself through `end`.
 */
#include "reward_fly.h"

#include "kit_label.h"
#include "kit_openers.h"
#include "node_groups.h"
#include "overlay_layer.h"
#include "resources.h"
#include "ui.h"
#include "ui_parts.h"
#include "ui_parts_rules.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QVariantAnimation>
#include <cmath>

using namespace ui_parts_rules;

namespace {
const QColor DIM_COLOR(5, 7, 15);

double unit() {
    return UI::instance().unit_points();
}

QSizeF window_units(QWidget* host) {
    return QSizeF(host->window()->size()) / unit();
}

// Null is allowed: the callbacks at the end of a flight pass a host that may have been destroyed
// meanwhile.
bool in_tree(QWidget* host) {
    return host && host->window()->isVisible();
}

int ms(double seconds) {
    // Rounds to the nearest millisecond, so that a product just below a whole number does not lose
    // one.
    return int(std::lround(seconds * 1000));
}

// A text line of the flight that fades: placed in canvas units, starting transparent.
QGraphicsOpacityEffect* place_text(KitLabel* label, QWidget* flight, const QRectF& units, bool wrap) {
    // The parent comes first, because the geometry set below is relative to the flight.
    label->setParent(flight);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(wrap);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    const double u = unit();
    // Position and size are both scaled: (10, 20) with 100 x 30 units at 1.5 points per unit
    // becomes (15, 30) with 150 x 45 points.
    label->setGeometry(QRectF(units.topLeft() * u, units.size() * u).toAlignedRect());
    auto* fade = new QGraphicsOpacityEffect(label);
    // Zero before the label is first painted, so the text does not flash up ahead of its fade-in.
    // The label owns the effect; callers use the returned pointer only as a target for tweens.
    fade->setOpacity(0);
    label->setGraphicsEffect(fade);
    return fade;
}

} // namespace

RewardFlight::RewardFlight(QWidget* stage, const QImage& picture, double size, bool blocking)
    : _stage(stage), _picture(picture), _size(size), _blocking(blocking) {
    setObjectName(blocking ? "reward_flight" : "reward_flyer");
    if (!blocking) setAttribute(Qt::WA_TransparentForMouseEvents);
    if (_stage) {
        // The flight becomes the stage's parent, so the stage is destroyed with it.
        _stage->setParent(this);
        // Clicks on the stage fall through to the flight, so a click on the crate itself also ends
        // a blocking flight.
        _stage->setAttribute(Qt::WA_TransparentForMouseEvents);
        _stage->show();
    }
    timeline(0);
}

QRectF RewardFlight::crate_rect() const {
    // A size of 200 at scale 0.5 around (300, 200) gives a side of 100 with its corner at (250,
    // 150).
    const double side = _size * _scale;
    return QRectF(_centre - QPointF(side, side) / 2, QSizeF(side, side));
}

QParallelAnimationGroup* RewardFlight::timeline(int index) {
    // Makes the groups on demand, along with those missing below the index, so an index is valid
    // as soon as it is asked for.
    while (_timelines.size() <= index)
        _timelines.append(new QParallelAnimationGroup(this));
    return _timelines[index];
}

// Adds one track to a timeline: a pause of `start` seconds, then the change of the property. With
// no start value set, each tween begins at the value the property has when its pause ends. Tweens
// of one property can thus follow each other, as when a scale goes from 0.2 to 1.0 and later from
// there to 0.12, but they should not overlap.
void RewardFlight::tween(int index, QObject* target, const char* property, double start, double seconds,
                         const QVariant& to, int easing) {
    auto* track = new QSequentialAnimationGroup;
    if (start > 0) {
        // A pause that follows the frame clock (the group's own pause would not).
        auto* pause = new QVariantAnimation;
        // The values go unused; the animation is there for its duration.
        pause->setStartValue(0.0);
        pause->setEndValue(1.0);
        pause->setDuration(ms(start));
        track->addAnimation(pause);
    }
    auto* anim = new QPropertyAnimation(target, property);
    anim->setEndValue(to);
    anim->setDuration(ms(seconds));
    anim->setEasingCurve(QEasingCurve::Type(easing));
    track->addAnimation(anim);
    timeline(index)->addAnimation(track);
}

void RewardFlight::end() {
    // Hidden at once, since the deletion waits for the event loop. Deleting directly would destroy
    // the flight inside its own mouse handler or its timeline's signal. A second call does no
    // harm.
    hide();
    deleteLater();
}

void RewardFlight::set_dim(double opacity) {
    _dim = opacity;
    update();
}

void RewardFlight::set_crate_centre(QPointF units) {
    _centre = units;
    place_crate();
}

void RewardFlight::set_crate_scale(double scale) {
    _scale = scale;
    place_crate();
}

// Affects only the painted picture; a stage is not faded by it.
void RewardFlight::set_crate_opacity(double opacity) {
    _opacity = opacity;
    update();
}

void RewardFlight::place_crate() {
    if (!_stage) {
        update();
        return;
    }
    // A stage is a control of its own: it scales about its centre by its size.
    const double u = unit();
    // A size of 200 at scale 0.12 and 1.5 points per unit gives 36 points. With the centre at 300
    // units, or 450 points, the left edge falls at 432.
    const int side = int(std::lround(_size * _scale * u));
    const QPointF centre = _centre * u;
    _stage->setGeometry(int(std::lround(centre.x() - side / 2.0)), int(std::lround(centre.y() - side / 2.0)),
                        side, side);
}

void RewardFlight::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Painted first, so that the shade lies behind the crate.
    if (_blocking && _dim > 0) p.fillRect(rect(), with_alpha(DIM_COLOR, _dim));
    if (_stage || _picture.isNull() || _opacity <= 0 || _scale <= 0) return;
    // The picture crate: its aspect kept inside a square of its size, scaled about its centre.
    const double u = unit();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setOpacity(_opacity);
    // The picture is centred on the origin after this shift, so the scaling leaves its centre in
    // place.
    p.translate(_centre * u);
    p.scale(_scale, _scale);
    const double side = _size * u;
    QRectF target(QPointF(), QSizeF(_picture.size()).scaled(QSizeF(side, side), Qt::KeepAspectRatio));
    target.moveCenter(QPointF());
    p.drawImage(target, _picture);
}

void RewardFlight::mousePressEvent(QMouseEvent* event) {
    // An ignored press would travel on to the parent, and the release would not come back here.
    event->accept();
}

void RewardFlight::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // A click cuts the flight short. Its timelines are its children and are destroyed with it.
    if (_blocking) end();
}

void RewardFlight::resizeEvent(QResizeEvent*) {
    // The centre is kept in canvas units, so a stage has to be placed again when the window and
    // its unit change.
    place_crate();
}

void RewardFlight::on_stage_landed() {
    // However often the stage reports its landing, the signal goes out once, so the fly-off cannot
    // be started a second time.
    if (_landed) return;
    _landed = true;
    emit stage_landed();
}

// ---- The UiParts operations of reward flights ----

RewardStageView* UiParts::_reward_stage(const QString& kind) {
    // Without a registered opener the result is null, which tells the callers to use the flat
    // picture.
    const auto& make = kit_openers().reward_stage;
    return make ? make(kind) : nullptr;
}

// Gives the point in canvas units of the window: the centre of the first registered inventory
// button if it is visible in the same window, otherwise a fallback worked out from the window's
// width and the top inset.
QPointF UiParts::_inventory_target(QWidget* host) {
    QWidget* window = host->window();
    const QList<QObject*> buttons = NodeGroups::members("inventory_button");
    if (!buttons.isEmpty())
        if (auto* button = qobject_cast<QWidget*>(buttons.first());
            button && button->isVisible() && button->window() == window)
            return button->mapTo(window, QRectF(button->rect()).center()) / unit();
    return inventory_fallback(window_units(host).width(), UI::instance().safe_insets().top);
}

void UiParts::_inventory_bump(QWidget* host) {
    if (!in_tree(host)) return;
    const QList<QObject*> buttons = NodeGroups::members("inventory_button");
    if (buttons.isEmpty()) return;
    QObject* button = buttons.first();
    // A child of the button, so the animation cannot outlive its target.
    auto* bump = new QParallelAnimationGroup(button);
    // The button need not offer either property; only those it has are animated.
    if (button->property("scale").isValid()) {
        auto* scale = new QSequentialAnimationGroup;
        auto* up = new QPropertyAnimation(button, "scale");
        up->setEndValue(1.28);
        up->setDuration(100);
        up->setEasingCurve(QEasingCurve::OutBack);
        auto* down = new QPropertyAnimation(button, "scale");
        down->setEndValue(1.0);
        down->setDuration(220);
        down->setEasingCurve(QEasingCurve::OutCubic);
        scale->addAnimation(up);
        scale->addAnimation(down);
        bump->addAnimation(scale);
    }
    // A button that paints a warm flash offers it as `flash` (1: full, 0: none).
    if (button->property("flash").isValid()) {
        auto* flash = new QPropertyAnimation(button, "flash");
        // A fixed start, unlike the scale above: each bump begins with the full flash, even if the
        // last one has not faded yet.
        flash->setStartValue(1.0);
        flash->setEndValue(0.0);
        flash->setDuration(300);
        bump->addAnimation(flash);
    }
    bump->start(QAbstractAnimation::DeleteWhenStopped);
}

void UiParts::reward_fly(QWidget* host, const QString& kind, const QString& title, bool with_sound) {
    if (!in_tree(host)) return;
    // The 3D path takes over the stage and plays the sound itself, so nothing is played here
    // before the choice is made.
    if (RewardStageView* stage = _reward_stage(kind)) {
        _reward_fly_3d(host, stage, title, with_sound);
        return;
    }
    QImage picture = UiParts::item_picture(kind);
    if (picture.isNull()) picture = game_texture("items/item_resource_pack.png");
    // Returns before the sound, so a reward without a picture stays silent too.
    if (picture.isNull()) return;
    if (with_sound) UI::instance().play_sfx("reward");

    const FlatFlight f = flat_flight(window_units(host), UI::instance().safe_insets().top);
    auto* flight = new RewardFlight(nullptr, picture, f.crate, true);
    flight->set_crate_centre(f.centre);
    // Scale and opacity must be set before the timeline starts, because the first tweens take
    // their start from them.
    flight->set_crate_scale(0.2);
    flight->set_crate_opacity(0);
    QGraphicsOpacityEffect* caption =
        place_text(UI::instance().make_label(title, 17, UI::TEXT), flight, f.caption, false);
    OverlayLayer::of(host)->add(flight, RewardFlight::Z);

    flight->tween(0, flight, "dim", 0, 0.2, 0.6, QEasingCurve::Linear);
    flight->tween(0, flight, "crate_opacity", 0, 0.15, 1.0, QEasingCurve::Linear);
    flight->tween(0, flight, "crate_scale", 0, 0.5, 1.0, QEasingCurve::OutBack);
    flight->tween(0, caption, "opacity", 0.15, 0.3, 1.0, QEasingCurve::Linear);
    // The crate has its full size at 0.5 s and stands still until 1.2 s, then travels until 1.75
    // s.
    flight->tween(0, flight, "crate_centre", 1.2, 0.55, f.end, QEasingCurve::InCubic);
    flight->tween(0, flight, "crate_scale", 1.2, 0.55, 0.12, QEasingCurve::InCubic);
    // Fades to 0.15 rather than to nothing; `end` hides what is left.
    flight->tween(0, flight, "crate_opacity", 1.25, 0.55, 0.15, QEasingCurve::Linear);
    flight->tween(0, caption, "opacity", 1.2, 0.3, 0.0, QEasingCurve::Linear);
    flight->tween(0, flight, "dim", 1.3, 0.45, 0.0, QEasingCurve::Linear);
    // The last tween ends at 1.8 s.
    QObject::connect(flight->timeline(), &QAbstractAnimation::finished, flight, &RewardFlight::end);
    flight->timeline()->start();
}

void UiParts::_reward_fly_3d(QWidget* host, RewardStageView* stage, const QString& title, bool with_sound) {
    UI& ui = UI::instance();
    if (with_sound) ui.play_sfx("reward");
    const StageFlight f = stage_flight(window_units(host), ui.edge());
    stage->set_opens(false);
    // The sound was already played above, so the stage must not add its own.
    stage->set_with_sound(false);
    auto* flight = new RewardFlight(stage, {}, f.stage, true);
    flight->set_crate_centre(f.centre);
    QGraphicsOpacityEffect* head = place_text(
        ui.outline(ui.make_caption("Belohnung erhalten", 13, UI::ACCENT_WARM), 5), flight, f.head, false);
    QGraphicsOpacityEffect* name =
        place_text(ui.outline(ui.make_title(title, 19, UI::TEXT), 6), flight, f.title, true);
    OverlayLayer::of(host)->add(flight, RewardFlight::Z);

    flight->tween(0, flight, "dim", 0, 0.18, 0.55, QEasingCurve::Linear);
    flight->tween(0, head, "opacity", 0.25, 0.2, 1.0, QEasingCurve::Linear);
    flight->tween(0, name, "opacity", 0.32, 0.25, 1.0, QEasingCurve::Linear);
    // Nothing is tied to the end of this timeline: shade and texts stay up until the stage has
    // landed.
    flight->timeline()->start();

    // Measured now and fixed for the flight; a button that moves later is not followed.
    const QPointF target = _inventory_target(host);
    flight->tween(1, head, "opacity", 0.8, 0.2, 0.0, QEasingCurve::Linear);
    flight->tween(1, name, "opacity", 0.8, 0.2, 0.0, QEasingCurve::Linear);
    // Times on timeline 1 count from the landing. The crate leaves at 0.85 s and arrives at 1.33
    // s, after the shade has gone at 1.30 s, so its arrival ends the timeline.
    flight->tween(1, flight, "crate_centre", 0.85, 0.48, target, QEasingCurve::InCubic);
    flight->tween(1, flight, "crate_scale", 0.85, 0.48, 0.12, QEasingCurve::InCubic);
    flight->tween(1, flight, "dim", 0.95, 0.35, 0.0, QEasingCurve::Linear);
    // The flight may outlast the host, so the callback holds a guarded pointer that turns null.
    QPointer<QWidget> watched_host(host);
    QObject::connect(flight->timeline(1), &QAbstractAnimation::finished, flight, [flight, watched_host] {
        _inventory_bump(watched_host);
        flight->end();
    });
    // Goes through the flight's slot instead of starting the timeline directly, which filters out
    // repeated landings. Both connections end with the flight.
    QObject::connect(stage, &RewardStageView::landed, flight, &RewardFlight::on_stage_landed);
    QObject::connect(flight, &RewardFlight::stage_landed, flight, [flight] { flight->timeline(1)->start(); });
}

// Flies from `from` to the inventory without shade, texts or sound, and lets clicks through to the
// controls below.
void UiParts::reward_to_inventory(QWidget* host, const QString& kind, const QRectF& from) {
    if (!in_tree(host)) return;
    const QRectF square = inventory_flyer(from);
    RewardStageView* stage = _reward_stage(kind);
    if (stage) {
        stage->set_opens(false);
        stage->set_drop_in(false);
    }
    // With neither a stage nor a picture the flyer paints nothing, but it still runs and bumps the
    // button at the end.
    auto* flyer =
        new RewardFlight(stage, stage ? QImage() : UiParts::item_picture(kind), square.width(), false);
    flyer->set_crate_centre(square.center());
    OverlayLayer::of(host)->add(flyer, RewardFlight::Z);

    const QPointF target = _inventory_target(host);
    // The swell ends at 0.16 s and the shrinking starts at 0.18 s, so the second tween picks up
    // the full 1.25. The flight ends at 0.73 s.
    flyer->tween(0, flyer, "crate_scale", 0, 0.16, 1.25, QEasingCurve::OutBack);
    flyer->tween(0, flyer, "crate_centre", 0.18, 0.55, target, QEasingCurve::InCubic);
    flyer->tween(0, flyer, "crate_scale", 0.18, 0.55, 0.35, QEasingCurve::InCubic);
    QPointer<QWidget> watched_host(host);
    QObject::connect(flyer->timeline(), &QAbstractAnimation::finished, flyer, [flyer, watched_host] {
        _inventory_bump(watched_host);
        flyer->end();
    });
    flyer->timeline()->start();
}
