#pragma once
// `UiParts`: the static widget kit every screen builds from. A class of static operations that is
// never instanced. Builders return new widgets without a parent unless they say otherwise; the
// caller puts them into its tree and owns them from then on. Sizes are canvas units. Main thread
// only.
//
// The operations are implemented per concern: bottom_sheet.cpp (sheets), gesture_taming.cpp (taps,
// drags, scroll-friendly content), pictures.cpp (game pictures and icons), reward_fly.cpp (reward
// flights), small_controls.cpp (buttons, switches, steppers, bars).
#include "emblem.h"

#include <QColor>
#include <QImage>
#include <QPair>
#include <QRectF>
#include <QStringList>
#include <QWidget>
#include <functional>

class BottomSheet;
class PictureBox;
class KitButton;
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
    // Long labels (over 38 characters) under `root` wrap at word boundaries; buttons are tamed.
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
    // A `size` square icon of "resources/res_<key>.png" (or .svg), centred vertically in its row.
    static PictureBox* res_icon(const QString& key, double size);
    // The picture of avatar `id` (1 to 24); null for other ids or a missing file.
    static QImage avatar_texture(int id);
    // A square frame `box` wide with a soft glow behind `picture` (may be null) of `picture_size`;
    // `desaturate` dims it grey for locked or absent things.
    static QWidget* icon_box(const QImage& picture, double box, double picture_size, bool desaturate = false);

    // ---- Reward flights and the Emblem badge ----
    using Emblem = ::Emblem;
    // A crate of item kind `kind` pops up with `title` over a dimmed window and flies into the
    // inventory button; a release on it ends it early. Nothing at all without a crate picture.
    static void reward_fly(QWidget* host, const QString& kind, const QString& title, bool with_sound = true);
    // A crate flies from `from` (a rectangle in canvas units) into the inventory button, which bumps.
    static void reward_to_inventory(QWidget* host, const QString& kind, const QRectF& from);
    static void _reward_fly_3d(QWidget* host, QWidget* stage, const QString& title, bool with_sound);
    // The registered 3D reward stage for `kind`, or null (3D off, no crate model, none registered).
    static QWidget* _reward_stage(const QString& kind);
    // Where flights end, in canvas units: the shown inventory button's centre or the corner point.
    static QPointF _inventory_target(QWidget* host);
    static void _inventory_bump(QWidget* host);

    // ---- Small controls ----
    // A flat button: the text at `font_size` in `colour`, no face, no sound.
    static KitButton* _flat_button(const QString& text, double font_size, const QColor& colour);
};
