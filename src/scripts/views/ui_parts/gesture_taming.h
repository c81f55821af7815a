#pragma once
// Pointer routing that lets taps, buttons and sliders sit inside vertically scrolling content
// without stealing its drag.
//
// Qt's implicit grab keeps a drag on the widget that was pressed, so a scroll area never sees a drag
// that starts on a button. One application-wide event filter therefore watches every mouse press,
// move and release (also those Qt makes from touches) before any widget does:
// - a drag inside a drag-scroll area scrolls it once it has moved more than the dead zone (6 units)
//   vertically; a press that such a drag carries 12 units or more away is cancelled, so the pressed
//   button does not fire;
// - a tamed button (metadata `tamed`) does not fire on a release 12 units or more from its press;
// - a tamed slider (metadata `tamed_slider`) ignores its own pointer handling and follows only a
//   horizontal drag; a vertical one scrolls the area instead;
// - a control that judges its own drags (metadata `judges_drags`, such as the model stage) keeps
//   the rest of a drag once it has claimed it (metadata `drag_claimed`), and the area does not
//   scroll; until then the drag scrolls as usual;
// - widgets polished below a scroll-friendly root get the scroll-friendly walk.
// Drags that start on a text field, an untamed slider, a spin box, a combo box or a scroll area of
// their own stay theirs. Lengths are canvas units, measured on global positions.
//
// `install` (from main, and from the tests that route input) makes the filter once, a child of the
// application; it lives as long as the application. Main thread only.
#include <QAbstractScrollArea>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <optional>

class QAbstractButton;
class QAbstractSlider;
class QMouseEvent;

class GestureTaming : public QObject {
    Q_OBJECT
public:
    static void install();
    static bool installed();
    // Makes `area` follow drags of its content (vertical only, dead zone 6 units).
    static void make_drag_scroll(QAbstractScrollArea* area);
    static bool is_drag_scroll(const QAbstractScrollArea* area);
    // Roots whose later-polished descendants get the scroll-friendly walk.
    static void watch_scroll_friendly(QWidget* root);
    // Marks `control` as judging its own drags; it claims (or lets go of) the current one with
    // `claim_drag`.
    static void judge_own_drags(QWidget* control);
    static void claim_drag(QWidget* control, bool claimed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit GestureTaming(QObject* parent);

    struct Press {
        QPointer<QWidget> target;
        QPointF global; // points
        quint64 timestamp = 0;
        QPointer<QAbstractScrollArea> area;
        int scroll_at_press = 0;
        bool scrolling = false;
        QPointer<QAbstractButton> button; // the pressed button, if any
        bool guarded = false;             // the button is tamed
        bool cancelled = false;
        QPointer<QAbstractSlider> slider; // a tamed slider under the press
        double slider_at_press = 0;
        int slider_axis = 0; // ui_parts_rules::DragAxis
        QPointer<QWidget> judge; // a control that judges its own drags, under the press
    };

    bool on_press(QWidget* target, QMouseEvent* event);
    bool on_move(QMouseEvent* event);
    bool on_release(QMouseEvent* event);
    void on_polish(QWidget* widget);
    static void cancel_press(QAbstractButton* button);

    std::optional<Press> _press;
    QList<QPointer<QWidget>> _friendly_roots;
};
