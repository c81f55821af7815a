#pragma once
// The coach's pointer ring: a full-window drawing layer, taking no input, that pulses three
// rounded outlines around its target control and points at it with an arrow. Idle until aimed;
// while working it follows the frame loop, fades in while the target is shown and out when it is
// hidden, and lets go of a target that is freed at once. Owned by the coach (it lives in the
// window's overlay layer); main thread only.
#include <QPointer>
#include <QWidget>

class CoachRing : public QWidget {
    Q_OBJECT
public:
    explicit CoachRing(QWidget* parent = nullptr);

    // Points at `target`, or at nothing (the ring vanishes at once). Aiming at the control it
    // already has changes nothing.
    void aim(QWidget* target);
    QWidget* target() const { return _target; }
    bool working() const { return bool(_frame); }
    double fade() const { return _fade; }
    double active_time() const { return _t; }
    // The target's rectangle in the ring's coordinates, canvas units.
    QRectF target_rect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void on_frame(double delta);
    void stop();
    void repaint_area();

    QPointer<QWidget> _target;
    double _t = 0;
    double _fade = 0;
    QMetaObject::Connection _frame;
    QRect _painted; // the area drawn last, points
};
