/*
 * Builds the bar's panels, buttons and badge once, then updates their texts, colours and places in
 * canvas units. The _make_ methods register their labels by key in _labels, and the setters reach
 * them through that table. Labels that may be too narrow go through Elider, which keeps the full
 * text apart from the cut one, so measuring and reading back use the full text. Changing a text or
 * the row height does not move the parts: apply does that, and it rebuilds the mask from the parts
 * not hidden at that moment.
 */
#include "top_bar.h"

#include "badge.h"
#include "game_state.h"
#include "kit_button.h"
#include "kit_label.h"
#include "kit_layout.h"
#include "kit_panel.h"
#include "node_groups.h"
#include "picture_box.h"
#include "planet_record.h"
#include "shell_parts.h"
#include "ui.h"
#include "ui_parts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

using namespace game_rules;

namespace {
const QColor BANNER_BG = QColor::fromRgbF(0.17f, 0.11f, 0.2f, 0.82f);
// The presence of this property is also how label_text tells an elided label from a plain one.
const char* FULL_TEXT = "_full_text";

// Keeps a label's text cut with an ellipsis to its width; the full text lives in a property.
class Elider : public QObject {
public:
    // The label owns its Elider, so the filter lives exactly as long as the label needs it.
    explicit Elider(KitLabel* label) : QObject(label) { label->installEventFilter(this); }
    // Texts of elided labels must be set here; a direct setText would be overwritten by the stored
    // text at the next resize.
    static void set_text(KitLabel* label, const QString& text) {
        label->setProperty(FULL_TEXT, text);
        apply(label);
    }
    static QString full_text(const KitLabel* label) { return label->property(FULL_TEXT).toString(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)
            apply(static_cast<KitLabel*>(watched));
        // False passes the event on, so the label still handles its own resize or font change.
        return false;
    }

private:
    static void apply(KitLabel* label) {
        const QString full = full_text(label);
        const QString cut = label->fontMetrics().elidedText(full, Qt::ElideRight, std::max(label->width(), 1));
        // Setting an unchanged text is skipped, so a resize that does not alter the cut causes no
        // new layout work.
        if (label->text() != cut) label->setText(cut);
    }
};

KitLabel* elided_label(double size, const QColor& colour) {
    KitLabel* label = UI::instance().make_label("", size, colour);
    // With the Ignored policy the text does not influence the width; otherwise each cut would
    // change the size hint that the cut depends on.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    new Elider(label);
    return label;
}

void set_colour(QWidget* w, const QColor& colour) {
    QPalette palette = w->palette();
    palette.setColor(QPalette::WindowText, colour);
    w->setPalette(palette);
}

// Rounds outwards so that no part of the rectangle is lost: at 1.5 points per unit, x 3 and width
// 5 span 4.5 to 12 and become 4 to 12.
QRect to_points(const QRectF& units) {
    const double u = UI::instance().unit_points();
    return QRectF(units.topLeft() * u, units.size() * u).toAlignedRect();
}
} // namespace

TopBar::TopBar(QWidget* parent) : QWidget(parent) {
    // The panels and both buttons must exist before set_row_height at the end, which styles and
    // sizes them.
    _chip = _make_chip();
    _capsule = _make_capsule();
    _banner = _make_banner();

    UI& ui = UI::instance();
    _buttons = new QWidget(this);
    QHBoxLayout* row = kit_layout::bare_row(_buttons, 8);
    QImage backpack = shell_parts::game_texture("map/ui_backpack.svg", "items/item_resource_pack.png");
    _backpack = ui.make_icon_button(backpack, _hud_row, 24);
    QImage menu = shell_parts::game_texture("map/ui_menu.png", "map/ui_menu.svg");
    _menu = ui.make_icon_button(menu, _hud_row, 24);
    // Without a picture the button would be blank, so it shows a character instead.
    if (menu.isNull()) _menu->setText("☰");
    row->addWidget(_backpack);
    row->addWidget(_menu);
    NodeGroups::add(_backpack, "inventory_button");
    connect(_backpack, &KitButton::clicked, this, &TopBar::backpack_pressed);
    connect(_menu, &KitButton::clicked, this, &TopBar::menu_pressed);
    // The badge is a child of the bar, not of the button, so it can stick out over the button's
    // edge.
    _item_badge = new Badge(5, 10, this);
    set_row_height(_hud_row);
}

KitPanel* TopBar::_make_chip() {
    UI& ui = UI::instance();
    KitPanel* chip = ui.make_panel();
    chip->setParent(this);
    auto* row = new QHBoxLayout;
    ui.set_spacing(row, 8);
    chip->column()->addLayout(row);
    KitLabel* name = elided_label(17, UI::TEXT);
    // The player names the planet: never read as markup.
    name->setTextFormat(Qt::PlainText);
    // The Ignored policy leaves the name no minimum of its own; these 60 units are what it adds to
    // chip_min_width, however long the name is.
    ui.set_min_width(name, 60);
    // Stands in until set_planet brings the name.
    Elider::set_text(name, "…");
    KitLabel* coords = ui.make_label("", 13, UI::ACCENT);
    KitLabel* arrow = ui.make_label("▾", 12, UI::TEXT_DIM);
    row->addWidget(name, 1);
    row->addWidget(coords);
    row->addWidget(arrow);
    _labels.insert("planet_name", name);
    _labels.insert("coords", coords);
    UiParts::on_tap(chip, [this] { emit planet_tapped(); });
    return chip;
}

KitPanel* TopBar::_make_capsule() {
    UI& ui = UI::instance();
    KitPanel* capsule = ui.make_panel();
    capsule->setParent(this);
    auto* row = new QHBoxLayout;
    ui.set_spacing(row, 4);
    capsule->column()->addLayout(row);
    const QList<QPair<QString, QColor>> kinds = {
        {"metal", UI::METAL}, {"crystal", UI::CRYSTAL}, {"deuterium", UI::DEUTERIUM}, {"energy", UI::ENERGY}};
    for (const auto& [key, colour] : kinds) {
        auto* cell = new QWidget;
        QHBoxLayout* line = kit_layout::bare_row(cell, 5);
        // Stretches on both sides centre the icon and value in the cell, and the cells share the
        // capsule's width with equal stretch.
        line->addStretch(1);
        line->addWidget(UiParts::res_icon(key, 22));
        KitLabel* value = ui.make_label("0", 15, colour);
        line->addWidget(value);
        line->addStretch(1);
        row->addWidget(cell, 1);
        _labels.insert(key, value);
        // Must match the colour the label was made with, because _set_value skips the palette when
        // the recorded colour is the same.
        _colours.insert(key, colour);
    }
    UiParts::coach_anchor(capsule, "hud:resources");
    UiParts::on_tap(capsule, [this] { emit capsule_tapped(); });
    return capsule;
}

KitPanel* TopBar::_make_banner() {
    UI& ui = UI::instance();
    StyleBox style = ui.glass_style(14, BANNER_BG, with_alpha(UI::ACCENT_WARM, 0.55));
    style.content_margin = {12, 5, 12, 5};
    KitPanel* banner = ui.make_panel();
    banner->set_style(style);
    banner->setParent(this);
    auto* row = new QHBoxLayout;
    ui.set_spacing(row, 8);
    banner->column()->addLayout(row);
    const QImage icon = shell_parts::game_texture("map/ui_event.png");
    // Without the picture the banner holds just its text.
    if (!icon.isNull()) {
        auto* picture = new QLabel;
        picture->setPixmap(QPixmap::fromImage(icon.scaled(QSize(ui.to_points(20), ui.to_points(20)),
                                                          Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        ui.set_fixed_size(picture, 20, 20);
        picture->setAlignment(Qt::AlignCenter);
        row->addWidget(picture);
    }
    KitLabel* text = elided_label(12, UI::ACCENT_WARM);
    row->addWidget(text, 1);
    _labels.insert("banner", text);
    // Starts hidden; set_banner_text shows it with the first text that is not empty.
    banner->hide();
    UiParts::on_tap(banner, [this] { emit banner_tapped(); });
    return banner;
}

// Half the row height shapes the glass, 22 for the default 44, and the buttons become squares of
// the full height. Chip and capsule get their new geometry from the next apply.
void TopBar::set_row_height(double hud_row) {
    _hud_row = hud_row;
    UI& ui = UI::instance();
    StyleBox round = ui.glass_style(hud_row / 2);
    StyleBox chip = round;
    chip.content_margin = {16, 4, 14, 4};
    _chip->set_style(chip);
    StyleBox capsule = round;
    capsule.content_margin = {12, 4, 12, 4};
    _capsule->set_style(capsule);
    ui.set_fixed_size(_backpack, hud_row, hud_row);
    ui.set_fixed_size(_menu, hud_row, hud_row);
}

// Gives the full text even when the label shows a cut one, and an empty string for an unknown key.
QString TopBar::label_text(const QString& key) const {
    KitLabel* l = _labels.value(key);
    if (!l) return {};
    return l->property(FULL_TEXT).isValid() ? Elider::full_text(l) : l->text();
}

void TopBar::set_planet(const QString& name, const QString& coords) {
    Elider::set_text(_labels.value("planet_name"), name);
    _labels.value("coords")->setText(coords);
}

// Measures the full name, since the shown text may be cut, and converts points to units: 150
// points at 1.5 points per unit are 100 units.
double TopBar::name_overflow() const {
    KitLabel* name = _labels.value("planet_name");
    const double width = name->fontMetrics().horizontalAdvance(Elider::full_text(name));
    return game_rules::name_overflow(width / UI::instance().unit_points());
}

double TopBar::chip_min_width() const {
    // Nested layouts keep their old minimum until activated; the coordinates may just have changed.
    _chip->layout()->activate();
    // The size hint includes the shadow, while HudLayout's rectangles do not, as apply adds it. A
    // hint of 300 points at 1.5 points per unit, with shadows of 6 units on each side, gives 200 -
    // 12 = 188.
    const QMarginsF shadow = _chip->style_box().shadow_extent();
    return _chip->minimumSizeHint().width() / UI::instance().unit_points() - shadow.left() - shadow.right();
}

// Called for four labels each frame, so text and palette are touched only on a change. _colours
// must be updated together with the palette, or later comparisons would go wrong.
void TopBar::_set_value(const QString& key, const QString& text, const QColor& colour) {
    KitLabel* label = _labels.value(key);
    if (label->text() != text) label->setText(text);
    if (_colours.value(key) != colour) {
        _colours.insert(key, colour);
        set_colour(label, colour);
    }
}

void TopBar::update_resources() {
    const GameState& state = GameState::instance();
    // With no planet loaded the labels keep their last values.
    if (state.planet.isEmpty()) return;
    const PlanetRecord planet = PlanetRecord::read(state.planet);
    const auto stock = [&](const QString& key, double live, const QColor& colour) {
        // A resource without a cap is passed on as 0.
        const double cap = planet.storage.cap(key).value_or(0);
        _set_value(key, UI::fmt_number(live), stock_full(live, cap) ? UI::WARN : colour);
    };
    stock("metal", state.live_metal, UI::METAL);
    stock("crystal", state.live_crystal, UI::CRYSTAL);
    stock("deuterium", state.live_deuterium, UI::DEUTERIUM);
    // Energy is a balance and not a stock, so no cap applies: below 0 it takes the danger colour,
    // and 0 itself still counts as normal.
    const double balance = planet.production.energy_balance;
    _set_value("energy", energy_text(balance), balance < 0 ? UI::DANGER : UI::ENERGY);
}

void TopBar::update_item_badge(int count) {
    _item_badge->set_count(count);
    // Placed again after the count is set, because the position depends on the pill's width.
    _place_item_badge();
}

void TopBar::_place_item_badge() {
    // The button's geometry is relative to _buttons, so that widget's position is added to get bar
    // coordinates.
    const QRect button = _backpack->geometry().translated(_buttons->pos());
    const QSize pill = _item_badge->pill_size();
    // Three quarters of the pill lie over the button: with the button's right edge at 344 and a
    // pill 20 wide, it starts at 329 and ends at 349.
    _item_badge->place_pill(QPoint(button.x() + button.width() - int(0.75 * pill.width()),
                                   button.y() - UI::instance().to_points(3)));
    _item_badge->raise();
}

bool TopBar::set_banner_text(const QString& text) {
    Elider::set_text(_labels.value("banner"), text);
    const bool show = !text.isEmpty();
    // Returns false when a shown banner just gets another text. isHidden is used because isVisible
    // would also be false while a parent is hidden.
    if (show == !_banner->isHidden()) return false;
    _banner->setVisible(show);
    return true;
}

QString TopBar::banner_text() const { return label_text("banner"); }

void TopBar::apply(const HudLayout& layout) {
    const auto place = [](QWidget* w, const QRectF& units) {
        // Glass panels keep their shadow inside the widget: grow the widget by it.
        QRectF r = units;
        // The layout's rectangles describe the visible glass, so neighbouring panels may overlap
        // by their shadows.
        if (auto* panel = qobject_cast<KitPanel*>(w)) r = r.marginsAdded(panel->style_box().shadow_extent());
        w->setGeometry(to_points(r));
    };
    place(_chip, layout.chip);
    place(_capsule, layout.capsule);
    place(_buttons, layout.buttons);
    // A hidden banner is not placed, so after set_banner_text returns true a new apply is needed
    // to give it its rectangle.
    if (!_banner->isHidden()) place(_banner, layout.banner);
    // Must follow the placing of _buttons, whose position it reads.
    _place_item_badge();
    QRegion mask;
    for (QWidget* w : {static_cast<QWidget*>(_chip), static_cast<QWidget*>(_capsule), _buttons,
                       static_cast<QWidget*>(_banner), static_cast<QWidget*>(_item_badge)})
        if (!w->isHidden()) mask += w->geometry();
    // Qt takes an empty region as no mask, which would make the whole bar catch touches; a single
    // pixel stands for nothing shown.
    setMask(mask.isEmpty() ? QRegion(0, 0, 1, 1) : mask);
}
