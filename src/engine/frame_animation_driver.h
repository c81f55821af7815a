#pragma once
// Drives every QPropertyAnimation and QVariantAnimation from the frame clock instead of wall time,
// so tweens follow stepped frames exactly. Installed once by FrameLoop; main thread only.
#include <QAnimationDriver>

class FrameAnimationDriver : public QAnimationDriver {
    Q_OBJECT
public:
    explicit FrameAnimationDriver(QObject* parent = nullptr);
    qint64 elapsed() const override;
    // Called by the frame loop after the frame clock moved on.
    void frame_advanced();

protected:
    void start() override;

private:
    double _start_time = 0;
};
