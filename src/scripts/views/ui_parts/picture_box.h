#pragma once
// A control that shows a picture with its aspect kept, centred in its rectangle, optionally tinted
// (each channel and the opacity multiplied). Used for resource icons and framed icons. Ignores the
// pointer. Owned by its parent; main thread only.
#include <QColor>
#include <QImage>
#include <QWidget>

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(const QImage& picture = {}, QWidget* parent = nullptr);

    void set_picture(const QImage& picture);
    const QImage& picture() const { return _picture; }
    // Multiplies every pixel by `tint` (opacity included); white leaves the picture as it is.
    void set_tint(const QColor& tint);
    // Centres the box vertically in the row it is put in (from its first polish).
    void centre_in_row() { _centre_in_row = true; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QImage _picture;
    QImage _shown; // the tinted picture
    QColor _tint = Qt::white;
    bool _centre_in_row = false;
};
