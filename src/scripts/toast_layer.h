#pragma once
// The window-wide column of toasts: short notices that fade in, stay 3.5 s and fade out, newer
// ones below older ones. The column never reaches past the upper half of the safe area: when a
// new toast does not fit below the ones shown, the oldest start their fade-out at once (a toast
// that was never visible yet goes without one). `add` only notes the toast; once the events
// posted meanwhile are handled (at the latest in the next frame) the layer builds the newest of
// those noted, as many as the column can hold, and places them itself, so a toast costs the same
// whatever is shown and a burst builds no more than one column. The layer ignores the pointer.
//
// Made by the root screen, added to the window's overlay layer (z 4000) and held by it for the
// program's life; each toast frees itself when it has faded. Main thread only; timing on the frame
// clock.
#include <QColor>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <qcorotask.h>

class ToastLayer : public QWidget {
    Q_OBJECT
public:
    static constexpr int Z = 4000;
    static constexpr double FADE_IN = 0.2;
    static constexpr double STAY = 3.5;
    static constexpr double FADE_OUT = 0.4;
    static constexpr double SPACING = 6;

    explicit ToastLayer(QWidget* parent = nullptr);

    // Margins of the column in canvas units.
    void set_margins(double top, double left, double right);
    // The column's margins in points.
    QMargins margins() const;
    void add(const QString& text, const QColor& colour);
    // The toasts built and shown (in the column or fading out), oldest first.
    QList<QWidget*> toasts() const;
    // The lowest point the column may reach: the middle of the safe area, in the layer's points.
    int column_limit() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Noted {
        QString text;
        QColor colour;
    };
    QWidget* _build(const Noted& toast);
    // Builds the toasts noted since the last call, newest first while the column has room.
    void _build_noted();
    QCoro::Task<> _run(QPointer<QWidget> toast);
    // Restacks the column from the top and sends the oldest away while it does not fit.
    void _place();
    void _leave(QWidget* toast);
    int _height_of(QWidget* toast, int width) const;

    double _top = 8, _left = 12, _right = 12; // canvas units
    QList<QPointer<QWidget>> _column;         // oldest first
    QList<QPointer<QWidget>> _leaving;        // fading out, no longer in the column
    QList<Noted> _noted;                      // added, not built yet
};
