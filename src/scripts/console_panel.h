#pragma once
// The console panel of the game screen, in which the research, shipyard, fleets and messages views
// open: a head (grip, tab icon, title, close button), a rule and the body holding one view. Shown
// as a bottom sheet or as a side panel; the game screen places it and drives its slides.
//
// Owned by the game screen; owns the view in its body until the game screen frees it. Main thread
// only. The head reports touch input (not mouse input) in the game screen's canvas coordinates.
#include "game_rules.h"
#include "style_box.h"

#include <QPointer>
#include <QWidget>

class KitButton;
class KitLabel;
class QGraphicsOpacityEffect;
class QVBoxLayout;

class ConsolePanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int Z = 2750;

    explicit ConsolePanel(QWidget* parent = nullptr);

    QWidget* head() const;
    KitButton* close_button() const { return _close; }
    QString title() const;
    // Replaces the view in the body (the old one is the caller's to free).
    void set_view(QWidget* view);
    QWidget* view() const { return _view; }
    void set_tab(const game_rules::TabDef& tab);
    // Geometry (canvas units, the visible box), opacity, grip and body margin of a placement.
    void apply(const game_rules::ConsolePlacement& placement);
    bool sheet_form() const { return _sheet; }

signals:
    void close_pressed();
    void head_pressed(double y);
    void head_dragged(double y);
    void head_released(double y);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class _Head;
    StyleBox _style() const;

    _Head* _head = nullptr;
    QWidget* _icon = nullptr;
    KitLabel* _title = nullptr;
    KitButton* _close = nullptr;
    QWidget* _body = nullptr;
    QVBoxLayout* _body_layout = nullptr;
    QPointer<QWidget> _view;
    QGraphicsOpacityEffect* _fade = nullptr;
    bool _sheet = true;
};
