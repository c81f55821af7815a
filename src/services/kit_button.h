#pragma once
// The kit's button: a custom-painted face per state (style boxes), a text and/or a picture, the
// press sound, the press scaling and the drag guard (a release 12 canvas units or more from where
// the press went down is no press, so a finger that scrolls never fires it).
//
// A face painted again alike (size, state, look) is copied from a kept picture (see KeptPicture);
// a face that is scaling paints directly.
//
// Made by `UI::make_button` / `UI::make_icon_button`; owned by its parent widget. Main thread.
#include "kept_picture.h"
#include "style_box.h"

#include <QAbstractButton>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QPointer>

class QPropertyAnimation;

class KitButton : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(double scale READ scale WRITE set_scale)
public:
    enum State { Normal, Hover, Pressed, Disabled, STATE_COUNT };
    static constexpr double DRAG_GUARD = 12.0;

    explicit KitButton(const QString& text = {}, QWidget* parent = nullptr);

    void set_box(State state, const StyleBox& box);
    const StyleBox& box(State state) const { return _boxes[state]; }
    void set_text_color(State state, const QColor& color);
    QColor text_color(State state) const { return _text_colors[state]; }
    // Picture drawn centred, scaled to fit and at most `max_width` canvas units wide.
    void set_picture(const QImage& picture, double max_width);
    QImage picture() const { return _picture; }
    // Sound played when the button goes down (empty: none).
    void set_sound(const QString& key) { _sound = key; }
    QString sound() const { return _sound; }
    // Press scaling and the drag guard (on for `make_button`, off for icon buttons).
    void set_press_feedback(bool on) { _press_feedback = on; }

    double scale() const { return _scale; }
    void set_scale(double s);
    State state() const;
    // Whether the face paints from its kept picture.
    bool paints_from_picture() const { return _face.kept(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Look {
        double unit = 0;
        State state = Normal;
        int changes = 0; // counts face changes (boxes, colours, picture)
        QString text;
        QFont font;
        bool operator==(const Look&) const = default;
    };
    void _paint_face(QPainter& p) const;
    void _on_down();
    void _on_up();
    void _animate_scale(double to, double seconds, bool overshoot);

    StyleBox _boxes[STATE_COUNT];
    QColor _text_colors[STATE_COUNT];
    QImage _picture;
    double _picture_max_width = 0;
    QString _sound;
    bool _press_feedback = false;
    double _scale = 1.0;
    QPointF _press_at;
    QPointer<QPropertyAnimation> _scale_anim;
    int _face_changes = 0;
    KeptPicture<Look> _face;
};
