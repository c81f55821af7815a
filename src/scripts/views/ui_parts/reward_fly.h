#pragma once
// Reward flights: a crate pops up over the screen with the reward's name and flies into the
// inventory button of the top bar (`UiParts::reward_fly`), or a crate already on screen flies there
// (`UiParts::reward_to_inventory`).
//
// Both are full-window layers of the window's OverlayLayer at z 4000 that belong to the window's
// root, not to the host: they finish when the host's screen changes (without the bump when the
// host is gone). A flight overlay stops pointer input and is freed by its last animation or by a
// release on it (no bump then); a flyer lets input through and is freed when it arrives. Their
// animations and timers are their children. Main thread only.
//
// The crate is the 3D reward stage when the kit's openers make one for the item kind (none when 3D
// is off or no crate model exists); otherwise it is the flat picture "items/item_<kind>.png".
#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QWidget>

class QParallelAnimationGroup;

class RewardFlight : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double dim READ dim WRITE set_dim)
    Q_PROPERTY(QPointF crate_centre READ crate_centre WRITE set_crate_centre)
    Q_PROPERTY(double crate_scale READ crate_scale WRITE set_crate_scale)
    Q_PROPERTY(double crate_opacity READ crate_opacity WRITE set_crate_opacity)
public:
    static constexpr int Z = 4000;

    // Use `UiParts::reward_fly` and `UiParts::reward_to_inventory`. The crate is `stage` (which
    // becomes a child, placed and sized by the flight) or, without one, `picture`, which the flight
    // paints itself; `size` is its side at scale 1 (canvas units). `blocking`: a flight overlay with
    // its dimmer that a release frees; otherwise a flyer that input passes through.
    RewardFlight(QWidget* stage, const QImage& picture, double size, bool blocking);

    QWidget* stage() const { return _stage; }
    const QImage& picture() const { return _picture; }
    // Where the crate is now, in canvas units.
    QRectF crate_rect() const;
    double dim() const { return _dim; }
    void set_dim(double opacity);
    QPointF crate_centre() const { return _centre; }
    void set_crate_centre(QPointF units);
    double crate_scale() const { return _scale; }
    void set_crate_scale(double scale);
    double crate_opacity() const { return _opacity; }
    void set_crate_opacity(double opacity);
    // Animations that run side by side, from `start()`: tweens of a property of a target to a value,
    // from a start time for a duration (seconds of frame time).
    QParallelAnimationGroup* timeline(int index = 0);
    void tween(int index, QObject* target, const char* property, double start, double seconds,
               const QVariant& to, int easing);
    // Frees the flight (hidden at once, deleted at the end of the frame).
    void end();

signals:
    // The 3D crate touched down (once).
    void stage_landed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

public slots:
    // The 3D crate has landed: the flight goes on.
    void on_stage_landed();

private:
    void place_crate();

    QWidget* _stage;
    QImage _picture;
    double _size;
    bool _blocking;
    double _dim = 0;
    QPointF _centre;
    double _scale = 1;
    double _opacity = 1;
    bool _landed = false;
    QList<QParallelAnimationGroup*> _timelines;
};
