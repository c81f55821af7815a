#pragma once
// `SocialSheets`: the builders of every community and trade sheet. A class of static operations
// that is never instanced and keeps no state between calls.
//
// The sheet frame: each public `open_...` operation is a coroutine started by its caller and never
// awaited. It fetches its main request (a failure shows the error in `DANGER` and opens nothing),
// builds a column, and opens it as a bottom sheet over the host's window. `reopen` frees the sheet
// if it still exists and runs the same opening again on the host, so a fresh fetch builds a new
// sheet. An action's answer that arrives after the player closed its sheet still shows its notice
// and reopens (on the host, when that still exists); it never touches a control of the freed sheet.
//
// The kit's builders return new controls without a parent (or small handles around them); the
// caller adds them to its column, which owns them from then on. Main thread only.
#include "bottom_sheet.h"
#include "kit_button.h"
#include "kit_label.h"
#include "kit_panel.h"
#include "request_result.h"
#include "social_kit_rules.h"
#include "ui_colors.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QSet>
#include <functional>
#include <memory>

class ProfileAvatar;
class QAbstractButton;
class QLineEdit;
class QVBoxLayout;
class StepSlider;
class TradeArrow;

class SocialSheets {
public:
    SocialSheets() = delete;

    // ---- Sheet frame ----
    // The one-slot holder of a sheet that exists only once its content is complete; filled by
    // `_open` as the last step of a build.
    struct SheetRef {
        QPointer<BottomSheet> sheet;
    };
    using SheetHolder = std::shared_ptr<SheetRef>;
    struct SheetFrame {
        QWidget* content = nullptr; // the column's widget, handed to the sheet by `_open`
        QVBoxLayout* column = nullptr;
        SheetHolder holder;
        // Frees the sheet in the holder (if any) and calls `open_again` with the host (if it
        // still exists). Safe to keep after the sheet is gone.
        std::function<void()> reopen;
    };
    static SheetFrame _frame(QWidget* host, std::function<void(QWidget*)> open_again, double spacing = 10);
    // Opens the frame's column as a sheet over `host` (with `footer` pinned under it when given)
    // and stores it in the holder.
    static BottomSheet* _open(QWidget* host, const SheetFrame& frame, QWidget* footer = nullptr);
    // Frees the sheet in the holder now (hidden at once, deleted at the end of the frame).
    static void _free(const SheetHolder& holder);
    // Whether an opening may build: the reply is ok and the host still exists. A failed reply
    // shows its error in `DANGER`.
    static bool _fetched(const RequestResult& reply, const QPointer<QWidget>& host);

    // What an action does with its answer.
    struct ActionRule {
        QString ok_notice;          // shown in `OK` on success when not empty
        bool refresh_state = false; // start a refresh of the game state on success
        bool reopen_on_success = true;
        bool reopen_on_failure = false;
        bool enable_on_failure = true; // when not reopening; off for a confirm button's action
    };
    // The action pattern: disables `button`, awaits `send`, then notices and reopens or enables
    // by `rule`. Runs to its end when the button's sheet is freed meanwhile.
    static QCoro::Task<> _act(QPointer<QAbstractButton> button,
                              std::function<QCoro::Task<RequestResult>()> send, std::function<void()> reopen,
                              ActionRule rule);

    // ---- Alliance, alliance upgrades and diplomacy ----
    static QCoro::Task<> open_alliance(QWidget* host);
    static QCoro::Task<> open_alliance_directory(QWidget* host, int own_id = 0);
    // Adds the search field, count line and cards of the directory to `column`.
    static QCoro::Task<> fill_directory(QWidget* host, QVBoxLayout* column, bool may_apply,
                                        QSet<int> applied, std::function<void()> reopen, int own_id = 0);
    static QCoro::Task<> _fill_member_view(QWidget* host, QVBoxLayout* column, QJsonObject view,
                                           std::function<void()> reopen);
    static QCoro::Task<> _fill_seeker_view(QWidget* host, QVBoxLayout* column, QJsonObject view,
                                           std::function<void()> reopen);
    static QWidget* _ally_crest(const QString& tag, const QColor& tone = UiColors::ACCENT, double size = 46);
    static QWidget* _ally_head(const QString& tag, const QString& title, const QString& subtitle,
                               QWidget* right = nullptr);
    static QWidget* _ally_jump(const QString& glyph, const QColor& tone, const QString& title,
                               const QString& line, std::function<void()> action);
    static KitPanel* _ally_directory_card(const QJsonObject& alliance, bool own, QWidget* bottom_right = nullptr);
    static QCoro::Task<> open_alliance_perks(QWidget* host, bool leader);
    static QString _shop_hint(const QString& key);
    static QCoro::Task<> open_treaties(QWidget* host, bool leader);

    // ---- Shared builders ----
    static inline const QMap<QString, QString>& RES_NAMES = social_kit_rules::RES_NAMES;
    // Two-tap button of destructive or costly actions (the kit's `UiParts::confirm_button`).
    static KitButton* _confirm_button(const QString& text, const QColor& accent,
                                      std::function<void()> action);
    // A single-line field, 44 high, font 16; a `max_length` above 0 limits its characters.
    static QLineEdit* _field(const QString& placeholder, int max_length = 0);
    // Left text (14, `TEXT_DIM`, spare width) and right text (14, `colour`).
    static QWidget* _row(const QString& left, const QString& right, const QColor& colour = UiColors::TEXT);
    // The points (title of `size`, `ENERGY`) over the caption "Punkte", both right-aligned.
    static QWidget* _points_column(double points, double size);
    // "gerade eben" or "vor " and the duration since `iso`, by the wall clock.
    static QString _ago(const QString& iso);
    // Recolours a label's text (its palette, as the label builders colour it).
    static void _set_text_colour(QWidget* label, const QColor& colour);

    // ---- Trade widget kit ----
    static inline const QStringList& _TRADE_KINDS = social_kit_rules::TRADE_KINDS;
    static QColor _trade_tone(const QString& kind);
    // resources/res_<kind>.png, else .svg; null when neither exists.
    static QImage _trade_res_texture(const QString& kind);
    static QString _trade_age(const QString& iso);
    // Makes `label` one clipped line ending in an ellipsis, at least one line of `font_size` high.
    // Its text as it stands now is the one shown (shortened to the width on every resize).
    static KitLabel* _trade_one_line(KitLabel* label, double font_size);
    // "Börse", "Routen", "Historie"; another tab frees the sheet in `holder` and opens its sheet.
    static QWidget* _trade_tabs(QWidget* host, SheetHolder holder, int current);
    static KitPanel* _trade_empty_state(const QString& glyph, const QString& title, const QString& text,
                                        QWidget* action = nullptr);
    static KitPanel* _trade_note_card(const QString& glyph, const QString& text,
                                      const QColor& tone = UiColors::WARN);
    // Restyles `button` as a choice chip, selected or not.
    static void _trade_paint_choice(KitButton* button, bool selected, const QColor& tone = UiColors::ACCENT);

    struct ResPicker {
        QWidget* root = nullptr;
        // Chosen kind and locked kind (empty: none); repaints the three tiles.
        std::function<void(const QString& chosen, const QString& locked)> paint;
    };
    // Three resource tiles; a tap on an unlocked tile calls `pick` with its kind. The stock map's
    // entries show as captions under the names.
    static ResPicker _trade_res_picker(std::function<void(const QString&)> pick,
                                       const QHash<QString, double>& stock = {});

    struct AmountBlock {
        QWidget* root = nullptr;
        // Kind, amount and a tone (an invisible colour: the kind's own).
        std::function<void(const QString& kind, double amount, const QColor& tone)> set;
    };
    static AmountBlock _trade_amount_block(const QString& caption, double number_size = 17);

    struct DealStrip {
        QWidget* root = nullptr;
        std::function<void(const QString& give_kind, double give, const QString& get_kind, double get)> set;
    };
    static DealStrip _trade_deal_strip(const QString& give_caption, const QString& get_caption);

    struct AmountRow {
        QWidget* root = nullptr;
        KitLabel* value = nullptr;
    };
    // Caption, the quick shares "25 %", "50 %", "Max" (only with `quick`) and a value label.
    static AmountRow _trade_amount_row(const QString& caption, const QColor& tone = UiColors::TEXT,
                                       std::function<void(double)> quick = {});
    // Sets the slider to `share` of its maximum, floored to its step; fires its change signal.
    static void _trade_slider_share(StepSlider* slider, double share);
    static double _trade_market_price(const QJsonArray& prices, const QString& offer_kind,
                                      const QString& want_kind);

    // ---- Trade sheets and the missions board ----
    // The exchange, the routes and the history sheet (the three trade tabs).
    static QCoro::Task<> open_trade(QWidget* host);
    static QCoro::Task<> open_trade_routes(QWidget* host);
    static QCoro::Task<> open_trade_history(QWidget* host);
    // Appends the own-offer form to `column`; `reopen` rebuilds the exchange after a post.
    static void _fill_offer_form(QVBoxLayout* column, std::function<void()> reopen,
                                 const QStringList& members = {});
    // Appends the new-route card to `column` and returns its button, the footer of the sheet.
    static QWidget* _fill_route_form(QVBoxLayout* column, std::function<void()> reopen);
    // The missions board, its send-fleet host and the simulation's result sheet.
    static QCoro::Task<> open_missions(QWidget* host);
    static void _open_mission_fleet_dialog(QWidget* host, const QJsonObject& coords);
    static void _show_simulation(QWidget* host, const QJsonObject& rep, const QString& winner, int runden,
                                 double verlust_wert, const QJsonObject& threat);
    // ---- Bounties ----
    static QCoro::Task<> open_bounties(QWidget* host);

    // ---- Player profile ----
    // A user id above 0 wins over a name; neither opens the own profile.
    static QCoro::Task<> open_profile(QWidget* host, int user_id = 0, QString player_name = {});
    struct ProfileCard {
        QWidget* root = nullptr;
        std::function<void(int)> set_avatar; // ignored once the card is gone
    };
    static ProfileCard _profile_card(const QJsonObject& record);
    static ProfileAvatar* _profile_avatar(int avatar_id, double px, const QColor& tone);
    static QImage _profile_glow(const QColor& tone, double strength);
    // `stat_tile`, at least as wide as its value in the heading font at 20 plus 22.
    static KitPanel* _profile_tile(const QString& caption, const QString& value, const QColor& tone);
    static QString _profile_since(const QString& iso);
    struct ProfileEditor {
        QWidget* root = nullptr;
        KitButton* save = nullptr; // for the sheet's footer
    };
    static ProfileEditor _profile_editor(const QJsonObject& record, std::function<void(int)> on_pick);
    static KitButton* _profile_avatar_tile(int nr, const QImage& glow_tex);
    static void _profile_avatar_paint(KitButton* button, bool on);

    // ---- Achievements ----
    static QCoro::Task<> open_achievements(QWidget* host);
    static QWidget* _achievement_head(const QJsonObject& view);
    static KitPanel* _ach_tile(const QString& caption, const QString& value, const QColor& tone,
                               double share);
    static KitPanel* _ach_empty(const QString& glyph, const QString& title, const QString& text,
                                const QColor& tone);
    static KitPanel* _ach_showcase(const QJsonObject& a, QWidget* host);
    static void _ach_tap_to_view(QWidget* panel, const QJsonObject& a, QWidget* host);
    static QWidget* _ach_group(const QJsonObject& group, const QList<QJsonObject>& members, QWidget* host);
    static void _fill_achievement_group(QWidget* body, const QList<QJsonObject>& members, QWidget* host);
    static void _ach_scroll_to(QWidget* node);
    static KitPanel* _achievement_card(const QJsonObject& a, bool lit, QWidget* host);
};
