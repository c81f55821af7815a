#pragma once
// A plain rectangle of one colour (marks, hairlines). Ignores the pointer. Owned by its parent;
// main thread only.
#include <QPainter>
#include <QWidget>

class ColourBox : public QWidget {
public:
    explicit ColourBox(const QColor& colour, QWidget* parent = nullptr) : QWidget(parent), _colour(colour) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QColor colour() const { return _colour; }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), _colour); }

private:
    QColor _colour;
};
