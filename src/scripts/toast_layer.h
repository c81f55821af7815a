#pragma once
// The window-wide column of toasts: short notices that fade in, stay 3.5 s and fade out, newer
// ones below older ones. The layer ignores the pointer.
//
// Made by the root screen, added to the window's overlay layer (z 4000) and held by it for the
// program's life; each toast frees itself when it has faded. Main thread only; timing on the frame
// clock.
#include <QColor>
#include <QWidget>
#include <qcorotask.h>

class QVBoxLayout;

class ToastLayer : public QWidget {
    Q_OBJECT
public:
    static constexpr int Z = 4000;
    static constexpr double FADE_IN = 0.2;
    static constexpr double STAY = 3.5;
    static constexpr double FADE_OUT = 0.4;

    explicit ToastLayer(QWidget* parent = nullptr);

    // Margins of the column in canvas units.
    void set_margins(double top, double left, double right);
    void add(const QString& text, const QColor& colour);
    // The toasts shown now, oldest first.
    QList<QWidget*> toasts() const;

private:
    QCoro::Task<> _run(QWidget* toast);

    QVBoxLayout* _column;
};
