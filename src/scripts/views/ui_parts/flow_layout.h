#pragma once
// A layout that places its items left to right and wraps them into further rows when the width
// runs out, with gaps across and down in canvas units (converted with the current unit at every
// layout pass, so a unit change follows). Its height depends on its width (height-for-width), so
// a column above it grows when the rows wrap. Owned by the widget it lays out; main thread.
#include <QLayout>
#include <QList>

class FlowLayout : public QLayout {
    Q_OBJECT
public:
    explicit FlowLayout(QWidget* parent = nullptr, double across = 6, double down = 6);
    ~FlowLayout() override;

    double gap_across() const { return _across; }
    double gap_down() const { return _down; }

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(_items.size()); }
    QLayoutItem* itemAt(int index) const override { return _items.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Lays the items out in `rect` (moving them only when `apply`); returns the height used.
    int _arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> _items;
    double _across;
    double _down;
};
