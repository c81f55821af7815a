#pragma once
// The game screen's top bar: the planet chip, the backpack and menu buttons, the resource capsule
// with the live stocks and the events banner. A full-size layer whose input mask covers only its
// parts, so the stage under it keeps its touches.
//
// Owned by the game screen, which places the parts (`apply`) and forwards their taps. Main thread
// only; `update_resources` runs every frame.
#include "game_rules.h"

#include <QHash>
#include <QWidget>

class Badge;
class KitButton;
class KitLabel;
class KitPanel;

class TopBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int Z = 2700;

    explicit TopBar(QWidget* parent = nullptr);

    KitPanel* chip() const { return _chip; }
    QWidget* buttons() const { return _buttons; }
    KitPanel* capsule() const { return _capsule; }
    KitPanel* banner() const { return _banner; }
    KitButton* backpack() const { return _backpack; }
    KitButton* menu_button() const { return _menu; }
    Badge* item_badge() const { return _item_badge; }
    // "planet_name", "coords", "metal", "crystal", "deuterium", "energy".
    KitLabel* label(const QString& key) const { return _labels.value(key); }
    QString label_text(const QString& key) const;

    void set_planet(const QString& name, const QString& coords);
    // How far the planet name overflows the chip's minimum, canvas units.
    double name_overflow() const;
    // The chip's minimum width with the name at its minimum, canvas units.
    double chip_min_width() const;
    // Sets the four capsule labels from the live stocks of the client state.
    void update_resources();
    void update_item_badge(int count);
    // Sets the banner's text; shows it when not empty. Returns whether it was shown or hidden.
    bool set_banner_text(const QString& text);
    QString banner_text() const;

    void set_row_height(double hud_row);
    // Places the parts (canvas units) and updates the input mask.
    void apply(const game_rules::HudLayout& layout);

signals:
    void planet_tapped();
    void capsule_tapped();
    void banner_tapped();
    void backpack_pressed();
    void menu_pressed();

private:
    KitPanel* _make_chip();
    KitPanel* _make_capsule();
    KitPanel* _make_banner();
    void _set_value(const QString& key, const QString& text, const QColor& colour);
    void _place_item_badge();

    KitPanel* _chip = nullptr;
    QWidget* _buttons = nullptr;
    KitPanel* _capsule = nullptr;
    KitPanel* _banner = nullptr;
    KitButton* _backpack = nullptr;
    KitButton* _menu = nullptr;
    Badge* _item_badge = nullptr;
    QHash<QString, KitLabel*> _labels;
    QHash<QString, QString> _planet_text; // full texts of the elided labels
    QHash<QString, QColor> _colours;
    double _hud_row = 44;
};
