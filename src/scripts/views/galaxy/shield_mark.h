#pragma once
// The small shield of the PvE tag: a six-cornered shape filled in `OK`. Takes no input. Owned by
// its parent. Main thread only.
#include <QPolygonF>
#include <QWidget>

class ShieldMark : public QWidget {
    Q_OBJECT
public:
    explicit ShieldMark(QWidget* parent = nullptr);
    // The shape in a w × h box.
    static QPolygonF shape(double w, double h);

protected:
    void paintEvent(QPaintEvent* event) override;
};
