#pragma once
// The drawn arrow of the trade sheets (`SocialSheets::_TradeArrow`): three strokes pointing right
// or down, optionally on a round badge tinted by its tone. A square of fixed size (canvas units)
// that ignores input. Owned by its parent; main thread only.
#include <QColor>
#include <QString>
#include <QWidget>

class TradeArrow : public QWidget {
    Q_OBJECT
public:
    TradeArrow(const QString& direction, const QColor& tone, double size = 28, bool ring = true,
               QWidget* parent = nullptr);

    QString direction() const { return _direction; }
    QColor tone() const { return _tone; }
    bool ring() const { return _ring; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _direction;
    QColor _tone;
    bool _ring;
};
