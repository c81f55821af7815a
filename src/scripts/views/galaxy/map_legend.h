#pragma once
// The galaxy map's legend: coloured entries flowing into as many centred lines as the width needs.
// Painted by itself; takes no input. Owned by its parent. Main thread only.
#include <QColor>
#include <QList>
#include <QPair>
#include <QWidget>

class MapLegend : public QWidget {
    Q_OBJECT
public:
    explicit MapLegend(QWidget* parent = nullptr);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Entry indexes per line for a width in points.
    QList<QList<int>> lines(double width) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont font() const;
    QList<QPair<QString, QColor>> _entries;
};
