#pragma once
// `UiParts`: the static widget kit every screen builds from. A class of static operations that is
// never instanced. Builders return new widgets without a parent unless they say otherwise; the
// caller puts them into its tree and owns them from then on. Sizes are canvas units. Main thread
// only.
//
// The operations are implemented per concern: bottom_sheet.cpp (sheets), gesture_taming.cpp (taps,
// drags, scroll-friendly content), pictures.cpp (game pictures and icons), reward_fly.cpp (reward
// flights), rows.cpp (cost, resource, reward and score rows, number texts), queue_card.cpp (the queue
// card), cards.cpp (cards, chips, tiles, headings, coach anchors), small_controls.cpp (flat
// buttons, foldable sections, segments, steppers, bars), fleet_dialog_holder.cpp (the send-fleet
// dialog's opener).
#include "bottom_sheet.h"
#include "emblem.h"
#include "kit_button.h"
#include "kit_panel.h"
#include "picture_box.h"
#include "style_box.h"
#include "thin_bar.h"
#include "ui_colors.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QJsonObject>
#include <QPair>
#include <QRectF>
#include <QStringList>
#include <QWidget>
#include <functional>

class KitLabel;
class RewardStageView;
class QAbstractButton;
class QAbstractSlider;
class QScrollArea;

class UiParts {
public:
    UiParts() = delete;

    // ---- Bottom sheets ----
    // Opens a bottom sheet over `host`'s window around `content` (not yet in a tree), which the
    // sheet takes over. The caller may keep the sheet by QPointer and close it by freeing it.
    // Nothing without a host or content.
    static BottomSheet* open_sheet(QWidget* host, QWidget* content);
    // Marks `node` as the fixed footer under the scroll area of the sheet that will show
    // `content`; called before open_sheet.
    static void sheet_footer(QWidget* content, QWidget* node);
    // Fits the sheet holding `node` to its content again, 0.02 s and 0.1 s from now; nothing
    // when `node` lies in no sheet.
    static void sheet_remeasure(QWidget* node);
    // A vertical drag-scroll area and the column (spacing 8) inside it, made scroll-friendly.
    static QPair<QScrollArea*, QWidget*> scroll_column();

    // ---- Gesture taming ----
    // A release 12 units or more from its press does not press the button (installed once).
    static void tame_button(QAbstractButton* button);
    // The slider follows only horizontal drags past 10 units; vertical drags scroll instead.
    static void tame_slider(QAbstractSlider* slider);
    // Tames every button under `root` now and every one polished below it later.
    static void scroll_friendly(QWidget* root);
    // Long labels (over 38 characters) under `root` wrap at word boundaries, splitting a word only
    // when it alone is wider than the line; flow rows fill the width; buttons are tamed.
    static void _soft_wrap_labels(QWidget* root);
    // Calls `action` on a tap (a release within 12 units of its press) on the control, at most
    // once per 60 ms. Each call adds its own watch.
    static void on_tap(QWidget* control, std::function<void()> action);

    // ---- Pictures ----
    // The picture ids 1 to 24 stand for, relative to "assets/game/".
    static const QStringList AVATARS;
    // The picture at "assets/game/" + `rel`, preferring the still rendered from the 3D model for
    // ship, defence and item pictures; null when no file exists or `rel` leaves the folder.
    static QImage game_texture(const QString& rel);
    // Whether `game_texture` of `rel` serves the still rendered from the 3D model.
    static bool has_rendered_picture(const QString& rel);
    // The picture of an inventory item kind ("items/item_<kind>.png"); none for a kind that is no key.
    static QImage item_picture(const QString& kind);
    // A `size` square icon of "resources/res_<key>.png" (or .svg), centred vertically in its row.
    static PictureBox* res_icon(const QString& key, double size);
    // The picture of avatar `id` (1 to 24); null for other ids or a missing file.
    static QImage avatar_texture(int id);
    // A square frame `box` wide with a soft glow behind `picture` (may be null) of `picture_size`;
    // `desaturate` dims it grey for locked or absent things.
    static QWidget* icon_box(const QImage& picture, double box, double picture_size, bool desaturate = false);

    // ---- Rows, the queue card and numbers ----
    // A chip per resource of the cost above 0 (metal, crystal, deuterium); an amount above the live
    // stock shows in `DANGER` when checking; "kostenlos" when nothing costs.
    static QWidget* cost_row(const QJsonObject& cost, bool check_affordable = true);
    // The title and a chip per value above 0 (metal, crystal, deuterium, energy); "keine" for none.
    static QWidget* res_line(const QString& title, const QJsonObject& values, double font_size = 13);
    // Every part of a reward bundle: resources, time boost, ships, effect hours; "—" for nothing.
    static QWidget* reward_line(const QJsonObject& bundle);
    // A queued job with its countdown (twice a second), progress bar and, for a job that has not
    // started, the move buttons; "Abbrechen" calls `cancel` with the job's id.
    static QWidget* queue_card(const QJsonObject& item, std::function<void(int)> cancel);
    // "Wertung: +12 Punkte <suffix>", or null when the cost scores nothing.
    static QWidget* score_line(const QJsonObject& cost, const QString& suffix = {});
    static QString fmt_exact(qint64 value);
    static QString yield_hours_text(double hours, bool short_form = false);
    // Score points of a cost with the catalogue's `score_divisor` (0 without one).
    static qint64 score_points(const QJsonObject& cost);
    static qint64 trade_protection(int level);
    // The last bar fraction each queue card showed, by queue item id, for the program's life.
    static QHash<qint64, double>& _progress_memory();

    // ---- Reward flights and the Emblem badge ----
    using Emblem = ::Emblem;
    // A crate of item kind `kind` pops up with `title` over a dimmed window and flies into the
    // inventory button; a release on it ends it early. Nothing at all without a crate picture.
    static void reward_fly(QWidget* host, const QString& kind, const QString& title, bool with_sound = true);
    // A crate flies from `from` (a rectangle in canvas units) into the inventory button, which bumps.
    static void reward_to_inventory(QWidget* host, const QString& kind, const QRectF& from);
    static void _reward_fly_3d(QWidget* host, RewardStageView* stage, const QString& title, bool with_sound);
    // The registered 3D reward stage for `kind`, or null (3D off, no crate model, none registered).
    static RewardStageView* _reward_stage(const QString& kind);
    // Where flights end, in canvas units: the shown inventory button's centre or the corner point.
    static QPointF _inventory_target(QWidget* host);
    static void _inventory_bump(QWidget* host);

    // ---- Cards, sections and small controls ----
    // Tones of ranking places 1 to 3 (gold, silver, bronze) and an extra violet.
    static const QList<QColor> PLACE_TONES;
    static const QColor TONE_VIOLET;
    // The pale colour of section captions.
    static const QColor CAPTION_PALE;

    // A heading row: a short accent mark, the title as a caption, a hairline filling the rest.
    static QWidget* section(const QString& title);
    // A section whose body is filled by `fill` the first time it opens; a tap on its head
    // toggles it. The returned operations ignore calls once the section is freed.
    struct FoldSection {
        QWidget* root;
        QWidget* body;
        std::function<void(bool)> set_open;
        std::function<bool()> is_open;
    };
    static FoldSection fold_section(const QString& title, const QString& info, bool open,
                                    std::function<void(QWidget*)> fill,
                                    const QColor& accent = UiColors::ACCENT);
    // A pill of buttons, one per label, the first selected; a press selects and calls `on_pick`.
    struct Segment {
        QWidget* root;
        std::function<void(int)> select; // selects without calling on_pick
    };
    static Segment segment(const QStringList& labels, std::function<void(int)> on_pick,
                           const QList<QColor>& accents = {});
    // "−", the value, "+" in [minimum, maximum]; holding a button repeats, faster the longer.
    struct Stepper {
        QWidget* row;
        std::function<int()> get;
        std::function<void(int)> set; // sets without calling on_change
    };
    static Stepper stepper(int minimum, int maximum, int start, std::function<void(int)> on_change);
    static ThinBar* progress_bar(double fraction, const QColor& colour = UiColors::ACCENT, double height = 5);
    static KitPanel* empty_hint(const QString& text);
    // A label of plain text; a wrapping one may shrink to any width, so that long German
    // compounds never widen the cell it stands in.
    static KitLabel* plain_label(const QString& text, double size, const QColor& colour, bool wrap = true);
    // A sheet's heading: a lit Emblem, the title, the wrapped subtitle and an optional control.
    static QWidget* sheet_head(const QString& title, const QString& subtitle, const QString& glyph,
                               const QColor& tone = UiColors::ACCENT, QWidget* right = nullptr);
    static StyleBox card_style(const QColor& tone = UiColors::ACCENT, bool lit = false);
    static KitPanel* card(const QColor& tone = UiColors::ACCENT, bool lit = false);
    static KitPanel* chip(const QString& text, const QColor& tone = UiColors::ACCENT);
    // A card tile of a caption over a value and a note; its first child widget is their column.
    static KitPanel* stat_tile(const QString& caption, const QString& value,
                               const QColor& tone = UiColors::ACCENT, const QString& note = {});
    static QWidget* place_badge(int place, double size = 34);
    static QWidget* key_value(const QString& label, const QString& value,
                              const QColor& tone = UiColors::TEXT);
    // Makes `control` a place the tutorial coach can point at (group `coach_anchor`, `coach_id`).
    static void coach_anchor(QObject* control, const QString& id);
    // Opens the send-fleet dialog for `target` (`galaxy`, `system`, `position`; 1 when missing) in
    // its holder over the window; nothing when the host is gone or no dialog is registered. A
    // `width` above 0 fixes the dialog's width (canvas units) instead of the window-dependent one.
    static void open_fleet_dialog(QWidget* host, const QJsonObject& target, const QString& owner = {},
                                  const QString& mission = "attack", const QString& attack_block = {},
                                  double width = 0);
    // A flat "[column:row:position]" button that opens the send-fleet dialog for `coords`.
    static KitButton* coord_button(const QJsonObject& coords, QWidget* host,
                                   const QString& mission = "attack",
                                   const QColor& colour = UiColors::ACCENT);
    // A button that arms on its first press (its text turns into the question) and on any later
    // press disables itself and calls `action` once. It never disarms or enables itself again.
    static inline const QString CONFIRM_QUESTION = "Sicher? Nochmal tippen";
    static KitButton* confirm_button(const QString& text, const QColor& accent, std::function<void()> action);
    // A flat button: the text at `font_size` in `colour`, no face, no sound.
    static KitButton* _flat_button(const QString& text, double font_size, const QColor& colour);
};
