#pragma once
// A control that shows a picture with its aspect kept, centred in its rectangle, optionally tinted
// (each channel and the opacity multiplied) and faded. Used for resource icons, framed icons and the
// crates of reward flights. Ignores the pointer. Owned by its parent; main thread only.
#include <QColor>
#include <QImage>
#include <QWidget>

class PictureBox : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double opacity READ opacity WRITE set_opacity)
public:
    explicit PictureBox(const QImage& picture = {}, QWidget* parent = nullptr);

    void set_picture(const QImage& picture);
    const QImage& picture() const { return _picture; }
    // Multiplies every pixel by `tint` (opacity included); white leaves the picture as it is.
    void set_tint(const QColor& tint);
    double opacity() const { return _opacity; }
    void set_opacity(double opacity);
    // Centres the box vertically in the row it is put in (from its first polish).
    void centre_in_row() { _centre_in_row = true; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QImage _picture;
    QImage _shown; // the tinted picture
    QColor _tint = Qt::white;
    double _opacity = 1.0;
    bool _centre_in_row = false;
};
