#pragma once
// A label that can draw its text with a dark outline (for text over pictures). Without an outline
// it is a plain QLabel. Its text is plain text: server texts and names that look like markup are
// shown as they are, never rendered (nor their `<img>` sources loaded). Made by the `UI` label
// builders; owned by its parent. Main thread.
#include <QColor>
#include <QLabel>

class KitLabel : public QLabel {
    Q_OBJECT
public:
    explicit KitLabel(const QString& text = {}, QWidget* parent = nullptr);

    // Outline thickness in canvas units (0: none).
    void set_outline(double strength, const QColor& color);
    double outline_strength() const { return _outline; }
    QColor outline_color() const { return _outline_color; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double _outline = 0;
    QColor _outline_color;
};
