#pragma once
// The bottom sheet that `UiParts::open_sheet` builds around a column of controls: an overlay over
// the whole window (z 3000 in the window's OverlayLayer, member of the node group `sheet_overlay`)
// whose two child widgets are, in this order, the dimmer and the panel. The panel rests at the
// bottom edge (or floats as a card at the right of a wide landscape window), its content scrolls,
// it rises above a virtual keyboard and follows size changes.
//
// Ownership: the overlay belongs to the window's root widget, not to its host; it stays open when
// the host leaves and closes only by being freed: a release on the dimmer, "✕", the back key or its
// caller (`delete`, `deleteLater` or `close()`; a sheet that closes itself is hidden at once and
// freed at the end of the frame, so callers hold it by QPointer). Its timers and animations are
// children of its panel and die with it; each watcher first checks that panel, scroll area and
// host still exist. Main thread only.
#include "ui_parts_rules.h"

#include <QPointer>
#include <QWidget>

class KitButton;
class KitPanel;
class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QScrollArea;
class FrameTimer;

class BottomSheet : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double bottom_offset READ bottom_offset WRITE set_bottom_offset)
public:
    static constexpr int Z = 3000;
    static constexpr const char* GROUP = "sheet_overlay";

    // Use `UiParts::open_sheet`.
    BottomSheet(QWidget* host, QWidget* content);

    QWidget* dimmer() const { return _dimmer; }
    KitPanel* panel() const { return _panel; }
    QScrollArea* scroll_area() const { return _scroll; }
    QWidget* content() const { return _content; }
    QWidget* footer() const { return _footer; }
    KitButton* keyboard_button() const { return _keyboard_button; }
    KitButton* close_button() const { return _close_button; }
    const ui_parts_rules::SheetPlacement& placement() const { return _placement; }
    double head_height() const { return _head_height; }
    double scroll_cap() const { return _cap; }

    // The panel's bottom edge relative to the window's bottom edge, canvas units (<= 0: above it).
    double bottom_offset() const { return _bottom_offset; }
    void set_bottom_offset(double units);

    // Places the sheet for the window's current size and fits the scroll area to its content.
    void remeasure();

signals:
    // The panel was placed anew by `remeasure` (a new window size or a content change).
    void remeasured();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QSizeF visible_size() const;
    double content_min_height() const;
    void set_scroll_height(double units);
    void apply_placement();
    void place_panel();
    void start_entrance();
    void watch_size();
    void watch_keyboard();
    double keyboard_units() const;
    void animate_offset(double to, double seconds, int easing);
    bool host_alive() const;

    QPointer<QWidget> _host;
    QWidget* _dimmer = nullptr;
    KitPanel* _panel = nullptr;
    QScrollArea* _scroll = nullptr;
    QPointer<QWidget> _content;
    QWidget* _footer = nullptr;
    KitButton* _keyboard_button = nullptr;
    KitButton* _close_button = nullptr;
    QGraphicsOpacityEffect* _fade = nullptr;
    QPointer<QPropertyAnimation> _offset_anim;

    ui_parts_rules::SheetPlacement _placement;
    double _bottom_offset = 0;
    double _head_height = ui_parts_rules::SHEET_HEAD_HEIGHT;
    double _opening_height = 0; // window height when the sheet opened
    double _cap = 0;            // scroll height cap when the sheet opened
    QSizeF _last_size;
    double _last_keyboard = 0;
};
