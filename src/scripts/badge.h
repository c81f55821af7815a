#pragma once
// A count pill: the unread-messages badge on the dock and the item badge on the backpack. Paints an
// `ACCENT_WARM` pill with a soft glow and dark digits; takes its natural size from its text.
//
// Owned by the control it sits on; ignores the pointer. Main thread only.
#include <QWidget>

class Badge : public QWidget {
    Q_OBJECT
public:
    // `side_margin` and `font_size` in canvas units.
    Badge(double side_margin, double font_size, QWidget* parent = nullptr);

    // Shows the count ("99+" from 100 on) when above 0, hides otherwise; keeps its natural size.
    void set_count(int count, bool allowed = true);
    QString text() const { return _text; }
    // The pill without its glow, in points, and placing that pill's top left corner.
    QSize pill_size() const;
    void place_pill(QPoint top_left);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont _font() const;
    int _glow() const;

    QString _text;
    double _side_margin;
    double _font_size;
};
