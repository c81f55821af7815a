#pragma once
// The dock of the game screen: six tab cells (two places, a divider, four consoles) on a glass
// panel, laid out as a bottom bar or as a side rail, with the lit look of the current tab and the
// unread-messages badge on the messages cell.
//
// Owned by the game screen, which places it and calls `set_rail` and `set_look`. Main thread only.
#include "game_rules.h"

#include <QHash>
#include <QImage>
#include <QWidget>

class Badge;
class KitLabel;
class QBoxLayout;

// The picture with every pixel multiplied by the tint (channels clamped; a tint over 1 brightens).
QImage tint_image(const QImage& source, const game_rules::Tint& tint);

class PictureBox;

class DockCell : public QWidget {
    Q_OBJECT
public:
    DockCell(const game_rules::TabDef& tab, QWidget* parent = nullptr);
    QString tab_id() const { return _tab.id; }
    void set_look(game_rules::DockLook look);
    game_rules::DockLook look() const { return _look; }
    KitLabel* caption() const { return _caption; }
    QImage icon() const { return _icon; }
    bool dot_shown() const { return _look == game_rules::DockLook::PlaceUnderConsole; }

signals:
    void tapped(QString tab_id);

protected:
    void paintEvent(QPaintEvent* event) override;

private:

    game_rules::TabDef _tab;
    game_rules::DockLook _look = game_rules::DockLook::Plain;
    QImage _icon;
    PictureBox* _icon_view = nullptr;
    KitLabel* _caption = nullptr;
};

class Dock : public QWidget {
    Q_OBJECT
public:
    explicit Dock(QWidget* parent = nullptr);

    // Room the glass's shadow takes around the panel inside the widget, canvas units.
    QMarginsF shadow_extent() const;
    // A vertical rail at a side, or a bar at the bottom.
    void set_rail(bool rail);
    bool rail() const { return _rail; }
    void set_look(const QString& place, const QString& console_id);
    DockCell* cell(const QString& tab_id) const { return _cells.value(tab_id); }
    Badge* unread_badge() const { return _unread; }
    // Sets the unread badge and places it in the messages cell.
    void update_badge(int unread, bool messages_open);

signals:
    void tab_tapped(QString tab_id);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QBoxLayout* _box = nullptr;
    QWidget* _divider = nullptr;
    QHash<QString, DockCell*> _cells;
    Badge* _unread = nullptr;
    bool _rail = false;
};
