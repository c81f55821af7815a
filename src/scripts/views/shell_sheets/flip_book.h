#pragma once
// A flip-book: one picture of 7 × 7 square frames, shown one frame at a time, 12 frames a second
// on the frame clock, stopping on the last frame. The visible region moves over the one picture;
// no frame is a picture of its own. Ignores the pointer. Owned by its parent; main thread only.
#include <QImage>
#include <QWidget>

class FrameTimer;

class FlipBook : public QWidget {
    Q_OBJECT
public:
    FlipBook(const QImage& sheet, const QColor& backdrop, QWidget* parent = nullptr);

    int frame() const { return _frame; }
    bool running() const;
    // Shows frame 0 and starts the ticks.
    void start();
    // The frame's size about its centre (the popup's entrance grows it).
    void set_scale(double scale);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void tick();

    QImage _sheet;
    QColor _backdrop;
    FrameTimer* _timer;
    int _frame = 0;
    double _scale = 1.0;
};
