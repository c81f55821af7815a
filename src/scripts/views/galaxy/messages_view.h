#pragma once
// The message centre ("scripts/views/messages_view"): the mailbox of up to 100 server messages in
// five categories, grouped into a block of new messages and blocks by day, with each day's item
// notices stacked into one foldable card; the bar takes all loot, marks all as read and empties the
// mailbox (two taps). Notices never count as unread and are acknowledged once per view, after its
// first load. A card opens the message sheet (messages_view_sheet.cpp), which also holds the view's
// send-fleet host and the battle replay host.
//
// Made fresh by the game screen each time the tab opens and freed when it closes; it owns its open
// message sheet and its battle replay holder (both freed with it). A send-fleet dialog opened from
// the sheet lives on at the window's root until it closes. Main thread only; an answer that
// arrives after the view is gone is dropped.
#include "view_contract.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <functional>
#include <qcorotask.h>

#include "bottom_sheet.h"
class KitButton;
class KitLabel;
class QVBoxLayout;
class FrameTimer;

class MessagesView : public MessageConsoleView {
    Q_OBJECT
public:
    static constexpr int BATTLE_Z = 3300;
    static constexpr double FLEET_DIALOG_WIDTH = 600;
    static constexpr const char* BATTLE_BRIDGE = "world3d/battle_bridge";
    static constexpr const char* BATTLE_WORLD = "world3d/battle_world";

    explicit MessagesView(QWidget* parent = nullptr);
    ~MessagesView() override;

    QJsonArray _msgs() const override { return _messages; }
    void _open_message(const QJsonObject& message) override;
    void _watch_battle(const QJsonObject& report) override;

    QCoro::Task<> _load();
    void _render();
    bool _can_watch_battle() const;
    // The view's own send-fleet host: closes the sheet first, a fixed width, no attack block.
    void _open_fleet_dialog(const QJsonObject& target, const QString& owner, const QString& mission);

    // The sheet bodies; each returns a new column without a parent.
    QWidget* _combat_body(const QJsonObject& body);
    QWidget* _spy_body(const QJsonObject& body);
    QWidget* _system_body(const QJsonObject& body);
    QWidget* _losses_row(const QString& caption, const QJsonObject& losses, const QColor& colour);

    // For tests and probes.
    QString filter() const { return _filter; }
    void pick_category(int index);
    QWidget* box() const { return _box; }
    QWidget* segment_root() const { return _segment; }
    KitLabel* status() const { return _status; }
    KitButton* claim_all_button() const { return _claim_all; }
    KitButton* read_all_button() const { return _read_all; }
    KitButton* clear_button() const { return _clear; }
    BottomSheet* sheet() const { return _sheet; }
    QWidget* battle() const { return _battle; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<> _start();
    QCoro::Task<> _acknowledge_notices();
    QCoro::Task<> _claim();
    QCoro::Task<> _mark_all_read();
    QCoro::Task<> _clear_mailbox();
    void _on_clear_pressed();
    void _disarm_clear();
    void _handle_options();
    void _clear_list();
    QWidget* _day_head(const QString& title, const QColor& tone, int count);
    QWidget* _message_card(const QJsonObject& message);
    QWidget* _stack_card(const QList<QJsonObject>& items, const QString& day_key);
    QWidget* _empty_state();
    QWidget* _item_icon(const QString& kind, double size);
    KitButton* _bar_button(const QString& text, const QColor& accent);
    QCoro::Task<> _read_message(int id);
    QCoro::Task<> _delete_message(int id, QPointer<KitButton> button);

    QJsonArray _messages;
    QString _filter = "all";
    QHash<QString, bool> _open_stacks;
    bool _started = false;
    bool _probe_done = false;
    bool _clear_armed = false;
    QWidget* _segment = nullptr;
    std::function<void(int)> _select_segment;
    KitLabel* _status = nullptr;
    KitButton* _claim_all = nullptr;
    KitButton* _read_all = nullptr;
    KitButton* _clear = nullptr;
    QPointer<FrameTimer> _clear_timer;
    QWidget* _box = nullptr;
    QPointer<BottomSheet> _sheet;
    QPointer<QWidget> _battle;
};
