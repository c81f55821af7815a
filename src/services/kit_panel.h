#pragma once
// A panel container that paints a style box behind its children. It holds a QVBoxLayout without
// margins of its own: the style's inner margins keep the children off the edge, and room for the
// style's shadow is kept inside the widget (Qt clips children to their parent, so a shadow cannot
// fall outside). Mouse input goes on to its parent (QWidget ignores presses). Made by `UI::make_panel`;
// owned by its parent. Main thread.
//
// A small panel painted again at the same size and style keeps a picture of its box and from then
// on only copies it (see KeptPicture).
#include "kept_picture.h"
#include "style_box.h"

#include <QFrame>

class QVBoxLayout;

class KitPanel : public QFrame {
    Q_OBJECT
public:
    explicit KitPanel(const StyleBox& style, QWidget* parent = nullptr);

    void set_style(const StyleBox& style);
    const StyleBox& style_box() const { return _style; }
    QVBoxLayout* column() const { return _column; }
    // Recomputes the margins for the current canvas unit (UI::relayout calls it).
    void apply_units();
    // Whether the box paints from its kept picture.
    bool paints_from_picture() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    // QFrame sets its contents margins back to its frame widths on polish and on style changes
    // whenever the contents rectangle is empty at that moment (margins larger than the panel before
    // its first layout), so they are applied again after those events.
    bool event(QEvent* event) override;

private:
    struct Look {
        double unit = 0;
        int style = 0; // counts style changes
        bool operator==(const Look&) const = default;
    };
    void _paint_box(QPainter& p, double unit) const;

    StyleBox _style;
    QVBoxLayout* _column;
    int _style_changes = 0;
    KeptPicture<Look> _picture;
};
