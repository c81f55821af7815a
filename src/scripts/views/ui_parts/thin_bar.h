#pragma once
// A thin progress bar without text: a track in `BG` and a fill in the bar's colour, both with
// rounded ends, for a fraction between 0 and 1, filled from the leading edge (the right one when
// the bar's layout direction is right-to-left). `flash` brightens the fill (1: plain). Ignores the
// pointer. Owned by its parent; main thread only.
#include <QColor>
#include <QWidget>

class ThinBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double value READ value WRITE set_value)
    Q_PROPERTY(double flash READ flash WRITE set_flash)
public:
    // `height` in canvas units.
    ThinBar(double fraction, const QColor& colour, double height, QWidget* parent = nullptr);

    double value() const { return _value; }
    // Clamped to [0, 1].
    void set_value(double fraction);
    double flash() const { return _flash; }
    void set_flash(double multiplier);
    QColor colour() const { return _colour; }
    void set_colour(const QColor& colour);
    // The track behind the fill (`BG` unless set).
    void set_track_colour(const QColor& colour);
    // The fill as drawn: the colour times the flash multiplier.
    QColor fill_colour() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double _value = 0;
    double _flash = 1;
    QColor _colour;
    QColor _track;
};
