#pragma once
// The drawn parts of the profile card: the avatar frame (a rounded box in a tone with a glow, the
// picture, or the silhouette of an empty avatar) and the online dot. Both ignore input, are fixed
// at their size in canvas units, and are owned by their parent. Main thread only.
#include <QColor>
#include <QImage>
#include <QWidget>

class ProfileAvatar : public QWidget {
    Q_OBJECT
public:
    ProfileAvatar(int avatar_id, double px, const QColor& tone, const QImage& glow,
                  QWidget* parent = nullptr);
    // Shows the picture of `id`, or the silhouette when it names none.
    void set(int id);
    bool shows_picture() const { return !_picture.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _tone;
    QImage _glow;
    QImage _picture;
};

class StatusDot : public QWidget {
    Q_OBJECT
public:
    StatusDot(const QColor& colour, bool glow, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _colour;
    bool _glow;
};
