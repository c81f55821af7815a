// The profile sheet: one commander's card, figures and career, and for the own profile the editor
// of avatar and motto with its save button pinned in the sheet's footer.
#include "kit_layout.h"
#include "api.h"
#include "flow_layout.h"
#include "game_state.h"
#include "picture_box.h"
#include "profile_rules.h"
#include "profile_widgets.h"
#include "social_sheets.h"
#include "ui.h"
#include "ui_parts.h"
#include "wall_clock.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QLineEdit>
#include <QPainter>
#include <QRadialGradient>
#include <cmath>
#include <memory>

namespace pr = profile_rules;

namespace {
// Drops the text when no game state exists, so callers need not check for one.
void notice(const QString& text, const QColor& colour) {
    if (GameState::exists()) GameState::instance().notice(text, colour);
}
// A motto in German quotation marks beside a thin accent bar.
QWidget* quote(const QString& text) {
    UI& ui = UI::instance();
    auto* w = new QWidget;
    QHBoxLayout* row = kit_layout::bare_row(w, 10);
    auto* bar = new QFrame;
    // A plain frame does not paint its palette background by itself; without this the bar would be
    // invisible.
    bar->setAutoFillBackground(true);
    QPalette pal = bar->palette();
    pal.setColor(QPalette::Window, with_alpha(UiColors::ACCENT, 0.6));
    bar->setPalette(pal);
    ui.set_fixed_width(bar, 2);
    row->addWidget(bar);
    KitLabel* label =
        ui.make_label(QString::fromUtf8("„%1“").arg(text), 14, with_alpha(UiColors::TEXT, 0.88));
    label->setWordWrap(true);
    row->addWidget(label, 1);
    return w;
}

// Sends avatar and motto together. The parameters are copies held in the coroutine's frame, so the
// request does not depend on the editor staying open, and the outcome is reported even if the
// sheet has been closed.
QCoro::Task<> save_profile(QPointer<KitButton> button, int avatar_id, QString motto) {
    // Blocks a second save while this one is under way.
    if (button) button->setEnabled(false);
    const RequestResult reply = co_await Api::instance().profile_set(avatar_id, motto);
    if (reply.ok)
        notice("Profil gespeichert", UiColors::OK);
    else
        notice(reply.error, UiColors::DANGER);
    // Reached after success and failure alike, so the player can save again in both cases; the
    // guard covers a sheet closed during the wait.
    if (button) button->setEnabled(true);
}
} // namespace

// Paints a round glow into a 128 × 128 image: `strength` is the opacity at the centre, fading to 0
// at radius 64. Beyond that radius the gradient keeps its last colour, so the corners stay
// transparent.
QImage SocialSheets::_profile_glow(const QColor& tone, double strength) {
    const int side = 128;
    QImage img(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the gradient is blended over what is there, so it
    // has to be cleared first.
    img.fill(Qt::transparent);
    QPainter p(&img);
    QRadialGradient g(QPointF(side / 2.0, side / 2.0), side / 2.0);
    g.setColorAt(0, with_alpha(tone, strength));
    g.setColorAt(1, with_alpha(tone, 0));
    p.fillRect(img.rect(), g);
    return img;
}

// The new widget has no parent yet; it gets one when the caller adds it to a layout.
ProfileAvatar* SocialSheets::_profile_avatar(int avatar_id, double px, const QColor& tone) {
    return new ProfileAvatar(avatar_id, px, tone, _profile_glow(tone, 0.34));
}

KitPanel* SocialSheets::_profile_tile(const QString& caption, const QString& value, const QColor& tone) {
    UI& ui = UI::instance();
    KitPanel* tile = UiParts::stat_tile(caption, value, tone);
    // Measures the value at 20 points in the heading font and widens the tile to suit, so a long
    // number is not squeezed by its neighbours. A text 63.2 wide is rounded up to 64 and gives a
    // minimum of 86.
    QFont f = ui.heading_font(600, 96);
    f.setPointSizeF(20);
    const double text = std::ceil(QFontMetricsF(f).horizontalAdvance(value));
    ui.set_min_width(tile, text + 22);
    return tile;
}

QString SocialSheets::_profile_since(const QString& iso) {
    return pr::since(iso, WallClock::now());
}

// Builds the upper card from the raw record and returns it with a setter for its avatar.
// `open_profile` hands that setter to the editor, so a picked picture shows in the card at once.
SocialSheets::ProfileCard SocialSheets::_profile_card(const QJsonObject& record) {
    UI& ui = UI::instance();
    const pr::Profile p = pr::read(record);
    StyleBox box = UiParts::card_style(UiColors::ACCENT, false);
    // Changes a copy of the common card style, so this card alone gets the thin neutral border.
    box.border = UiColors::HAIRLINE;
    auto* card = new KitPanel(box);
    QVBoxLayout* column = card->column();
    ui.set_spacing(column, 10);

    auto* head = new QWidget;
    QHBoxLayout* head_row = kit_layout::bare_row(head, 14);
    ProfileAvatar* avatar =
        _profile_avatar(p.avatar_id, 104, p.is_npc ? UiColors::TEXT_DIM : UiColors::ACCENT);
    avatar->setObjectName("profile_avatar");
    head_row->addWidget(avatar, 0, Qt::AlignTop);
    auto* info = new QWidget;
    QVBoxLayout* info_col = kit_layout::bare_column(info, 6);
    KitLabel* name = ui.make_label(p.username, 22);
    ui.set_font(name, ui.heading_font(), 22);
    name->setObjectName("profile_name");
    info_col->addWidget(_trade_one_line(name, 22));
    auto* chips = new QWidget;
    auto* chip_row = new FlowLayout(chips, 6, 4);
    chip_row->setContentsMargins(0, 0, 0, 0);
    chip_row->addWidget(UiParts::chip(pr::rank_chip(p), UiColors::ENERGY));
    if (p.is_npc) chip_row->addWidget(UiParts::chip("Kein Spieler", UiColors::TEXT_DIM));
    info_col->addWidget(chips);
    // Empty just for an NPC without an alliance, and then the line is left out. A player without
    // one gets "Ohne Allianz" in the dim colour, which is why the colour depends on `p.alliance`
    // and not on this text.
    const QString alliance = pr::alliance_line(p);
    if (!alliance.isEmpty()) {
        KitLabel* line =
            ui.make_label(alliance, 14, p.alliance.isEmpty() ? UiColors::TEXT_DIM : UiColors::TEXT);
        line->setWordWrap(true);
        line->setObjectName("profile_alliance");
        info_col->addWidget(line);
    }
    auto* status = new QWidget;
    QHBoxLayout* status_row = kit_layout::bare_row(status, 6);
    status_row->addWidget(
        new StatusDot(p.online ? UiColors::OK : with_alpha(UiColors::TEXT_DIM, 0.55), p.online));
    status_row->addWidget(ui.make_label(p.online ? "Online" : "Zuletzt vor einer Weile", 13,
                                        p.online ? UiColors::OK : UiColors::TEXT_DIM),
                          1);
    info_col->addWidget(status);
    info_col->addStretch(1);
    head_row->addWidget(info, 1);
    column->addWidget(head);

    // Without a motto the own profile shows a hint to set one; another commander's profile shows
    // nothing here.
    if (!p.motto.isEmpty())
        column->addWidget(quote(p.motto));
    else if (p.me) {
        KitLabel* hint =
            ui.make_label("Noch kein Wahlspruch. Unten kannst du einen setzen.", 13, UiColors::TEXT_DIM);
        hint->setWordWrap(true);
        column->addWidget(hint);
    }
    // The setter may outlive the card, so it holds a guarded pointer and does nothing once the
    // avatar is gone.
    QPointer<ProfileAvatar> guard(avatar);
    return {card, [guard](int id) {
                if (guard) guard->set(id);
            }};
}

// Stacks three layers in the same grid cell: the glow, the picture inset by 8 and the check mark
// in the top right corner. The order of adding is the stacking order, so the mark has to come
// last.
KitButton* SocialSheets::_profile_avatar_tile(int nr, const QImage& glow_tex) {
    UI& ui = UI::instance();
    auto* b = new KitButton;
    b->setFocusPolicy(Qt::NoFocus);
    // The button's own sound is turned off because the click handler in `_profile_editor` plays
    // one itself.
    b->set_sound({});
    ui.set_min_height(b, 80);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* grid = new QGridLayout(b);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* glow = new PictureBox(glow_tex);
    glow->setObjectName("avatar_glow");
    grid->addWidget(glow, 0, 0);
    auto* holder = new QWidget;
    // The layers cover the whole button, so they and their holders let the mouse through; clicks
    // and hovering then reach the button below.
    holder->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* inset = new QVBoxLayout(holder);
    ui.set_margins(inset, 8);
    auto* picture = new PictureBox(UiParts::avatar_texture(nr));
    picture->setObjectName("avatar_picture");
    inset->addWidget(picture);
    grid->addWidget(holder, 0, 0);
    KitLabel* badge = ui.make_label(QString::fromUtf8("✓"), 12, QColor(8, 20, 30));
    // `_profile_avatar_paint` finds the mark and the picture by their object names. Renaming one
    // here alone would leave it unchanged on selection, with no error.
    badge->setObjectName("avatar_check");
    badge->setAlignment(Qt::AlignCenter);
    ui.set_fixed_size(badge, 20, 20);
    badge->setAutoFillBackground(false);
    // A radius of 10 on a mark of 20 × 20 makes it a circle; both values go through the interface
    // scale.
    badge->setStyleSheet(QString("background-color: %1; border-radius: %2px;")
                             .arg(qss_color(UiColors::ACCENT))
                             .arg(ui.to_points(10)));
    auto* badge_holder = new QWidget;
    badge_holder->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* badge_box = new QVBoxLayout(badge_holder);
    ui.set_margins(badge_box, 0, 5, 5, 0);
    badge_box->addWidget(badge, 0, Qt::AlignTop | Qt::AlignRight);
    grid->addWidget(badge_holder, 0, 0);
    for (QWidget* w :
         {static_cast<QWidget*>(glow), static_cast<QWidget*>(picture), static_cast<QWidget*>(badge)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Lets the picker compare a tile with the clicked number without keeping a second list.
    b->setProperty("avatar_nr", nr);
    // Starts unchosen, which also hides the check mark; the editor repaints the tile once it knows
    // the current avatar.
    _profile_avatar_paint(b, false);
    return b;
}

// Sets the whole look for one of the two states, including what the other state changed, so it can
// be called repeatedly and in any order.
void SocialSheets::_profile_avatar_paint(KitButton* b, bool on) {
    StyleBox box;
    box.set_corner_radius_all(12);
    if (on) {
        box.bg = QColor::fromRgbF(0.03f, 0.16f, 0.19f, 0.95f);
        box.border = UiColors::ACCENT;
        box.set_border_width_all(2);
        box.shadow_color = with_alpha(UiColors::ACCENT, 0.35);
        box.shadow_size = 8;
    } else {
        box.bg = QColor::fromRgbF(0.04f, 0.07f, 0.14f, 0.92f);
        box.border = UiColors::HAIRLINE;
        box.set_border_width_all(1);
    }
    // Each button state gets the same box, so hovering or pressing does not wipe out the mark of
    // the chosen tile.
    for (int s = 0; s < KitButton::STATE_COUNT; ++s)
        b->set_box(KitButton::State(s), box);
    if (auto* badge = b->findChild<QWidget*>("avatar_check")) badge->setVisible(on);
    // White leaves the picture as it is; the others are drawn at an opacity of 229 out of 255.
    if (auto* picture = b->findChild<PictureBox*>("avatar_picture"))
        picture->set_tint(on ? QColor(Qt::white) : QColor(255, 255, 255, int(0.9 * 255)));
    b->setProperty("avatar_chosen", on);
    b->update();
}

// Builds the picture grid, the motto field with its counter, and the save button. A pick changes
// just the local choice and calls `on_pick`; nothing is sent before the save button is clicked.
SocialSheets::ProfileEditor SocialSheets::_profile_editor(const QJsonObject& record,
                                                          std::function<void(int)> on_pick) {
    UI& ui = UI::instance();
    const pr::Profile p = pr::read(record);
    auto* root = new QWidget;
    QVBoxLayout* column = kit_layout::bare_column(root, 10);
    column->addWidget(UiParts::section(QString::fromUtf8("Bild wählen")));
    auto* grid_widget = new QWidget;
    auto* grid = new QGridLayout(grid_widget);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(ui.to_points(8));
    // Shared pointers, because the click handlers need the choice and the tile list long after
    // this function has returned. The list is shared while still being filled, so the first tile's
    // handler also sees the tiles added after it.
    auto chosen = std::make_shared<int>(p.avatar_id);
    auto tiles = std::make_shared<QList<QPointer<KitButton>>>();
    const QImage glow = _profile_glow(UiColors::ACCENT, 0.26);
    for (int nr = 1; nr <= UiParts::AVATARS.size(); ++nr) {
        KitButton* tile = _profile_avatar_tile(nr, glow);
        tile->setObjectName(QString("avatar_%1").arg(nr));
        // Marks the tile of the stored avatar. An id such as 0 matches no tile, and the grid then
        // starts without a mark.
        _profile_avatar_paint(tile, nr == *chosen);
        // Four tiles to a row: number 6 lands in row 1, column 1, both counted from 0.
        grid->addWidget(tile, (nr - 1) / 4, (nr - 1) % 4);
        tiles->append(tile);
        QObject::connect(tile, &QAbstractButton::clicked, tile, [nr, chosen, tiles, on_pick] {
            UI::instance().play_sfx("ui_click");
            *chosen = nr;
            // Repaints all tiles, so the previous choice loses its mark without having to be
            // remembered.
            for (const QPointer<KitButton>& t : *tiles)
                if (t) _profile_avatar_paint(t, t->property("avatar_nr").toInt() == nr);
            if (on_pick) on_pick(nr);
        });
    }
    column->addWidget(grid_widget);
    column->addWidget(UiParts::section("Wahlspruch"));
    // The 140 in the prompt is typed out, so it has to be changed together with `MOTTO_LIMIT`.
    QLineEdit* motto = _field("Wahlspruch (max. 140 Zeichen)", pr::MOTTO_LIMIT);
    motto->setObjectName("profile_motto");
    motto->setText(p.motto);
    column->addWidget(motto);
    KitLabel* counter = ui.make_caption("", 11);
    counter->setObjectName("profile_motto_count");
    counter->setAlignment(Qt::AlignRight);
    auto count = [counter](const QString& text) {
        counter->setText(QString("%1 / %2").arg(social_kit_rules::char_count(text)).arg(pr::MOTTO_LIMIT));
    };
    // The stored motto was set before the signal is connected, so the first count has to be made
    // by hand.
    count(motto->text());
    // With the counter as context object the connection ends when the counter is destroyed, so the
    // plain pointer held by `count` is not used after that.
    QObject::connect(motto, &QLineEdit::textChanged, counter, count);
    column->addWidget(counter);

    KitButton* save = ui.make_button("Profil speichern", UiColors::OK);
    save->setObjectName("profile_save");
    QPointer<QLineEdit> motto_guard(motto);
    // Choice and motto are read at the click, so the latest pick and text are sent and not those
    // from when the editor was built.
    QObject::connect(save, &QAbstractButton::clicked, save, [save, chosen, motto_guard] {
        save_profile(save, *chosen, motto_guard ? motto_guard->text() : QString());
    });
    // The button is not part of `root`; the caller has to place it, and `open_profile` pins it as
    // the footer.
    return {root, save};
}

// Fetches one profile, fills the sheet with head, card, figures and career, and adds the editor
// for the own profile. The name is taken by value because a reference could dangle across the
// wait.
QCoro::Task<> SocialSheets::open_profile(QWidget* host, int user_id, QString player_name) {
    // The host may vanish while the request runs, so the code after the wait works with the guard.
    QPointer<QWidget> guard(host);
    const RequestResult reply = co_await Api::instance().profile(user_id, player_name);
    if (!_fetched(reply, guard)) co_return;
    // A reply that is not an object becomes an empty record, and the sheet then shows the
    // defaults, such as "Unbekannt" and zeros.
    const QJsonObject record = reply.data.toObject();
    const pr::Profile p = pr::read(record);
    SheetFrame f = _frame(guard, {});
    f.column->addWidget(
        UiParts::sheet_head(pr::sheet_title(p), pr::subtitle(p), "profile", UiColors::ACCENT));
    ProfileCard card = _profile_card(record);
    f.column->addWidget(card.root);

    auto* tiles = new QWidget;
    tiles->setObjectName("profile_tiles");
    QHBoxLayout* tile_row = kit_layout::bare_row(tiles, 8);
    tile_row->addWidget(_profile_tile("Wertung", UI::fmt_number(p.points), UiColors::ACCENT));
    tile_row->addWidget(_profile_tile("Rang", QString::number(p.rank), UiColors::ENERGY));
    tile_row->addWidget(_profile_tile("Planeten", QString::number(p.planets), UiColors::TEXT));
    // Depends on the field being present and not on its value: 0 points still get a tile, a record
    // without the field gets none.
    if (p.has_achievement_points)
        tile_row->addWidget(
            _profile_tile("Erfolgspunkte", UiParts::fmt_exact(p.achievement_points), UiColors::ENERGY));
    f.column->addWidget(tiles);

    f.column->addWidget(UiParts::section("Laufbahn"));
    f.column->addWidget(
        UiParts::key_value(QString::fromUtf8("Höchstrang"), QString::number(p.rank_high), UiColors::ENERGY));
    f.column->addWidget(
        UiParts::key_value(QString::fromUtf8("Nester geräumt"), UiParts::fmt_exact(p.nests_cleared)));
    f.column->addWidget(UiParts::key_value("Raids gewonnen", UiParts::fmt_exact(p.raids_won)));
    f.column->addWidget(UiParts::key_value("Dabei seit", _profile_since(p.joined_at)));

    // Stays null for other commanders, whose sheet opens without a save button.
    KitButton* footer = nullptr;
    if (p.me) {
        // Connects the editor to the card above through the card's setter; neither of them knows
        // the other.
        ProfileEditor editor = _profile_editor(record, card.set_avatar);
        f.column->addWidget(editor.root);
        footer = editor.save;
    }
    _open(guard, f, footer);
}
