#pragma once
// The account and settings sheet ("Konto & Einstellungen"): shield and extensions, vacation, the
// frame pace of 3D views, the coach restart, password, linking of platform accounts, planet name,
// two-factor sign-in, sound, colonies to give up, the keep-sheet switches, logout and account
// deletion.
//
// `open` fetches the vacation state first and then builds the sheet from the client state of that
// moment into the host's sheet slot. The bottom sheet owns the content; replies that arrive after
// it is gone still show their notices but touch no freed control. Switches and sliders write
// straight into the settings of `UI` and `Pace`, which save at once. Main thread only.
#include "account_rules.h"

#include <QJsonObject>
#include <QPointer>
#include <QWidget>
#include <qcorotask.h>

class GameHost;
class KitButton;
class QLineEdit;
class QVBoxLayout;

class AccountSheet : public QWidget {
    Q_OBJECT
public:
    // Frees the slot's sheet, fetches the vacation state, then builds and opens the sheet.
    static void open(GameHost* host);
    // Builds and opens the sheet for a vacation reply already fetched (empty when it failed).
    static AccountSheet* open_with(GameHost* host, const QJsonObject& vacation);

    AccountSheet(GameHost* host, const QJsonObject& vacation, QWidget* parent = nullptr);

    // A single-line password field: placeholder shown, input hidden, 44 high, font size 16.
    static QLineEdit* account_field(const QString& placeholder);

    KitButton* vacation_button() const { return _vacation; }
    KitButton* delete_button() const { return _delete; }
    QLineEdit* rename_field() const { return _rename; }
    QLineEdit* code_field() const { return _code; }
    const QList<KitButton*>& ambient_chips() const { return _ambient_chips; }

private:
    static QCoro::Task<> _fetch_and_open(QPointer<GameHost> host);
    void _add_head();
    void _add_vacation();
    void _add_pace();
    void _add_coach();
    void _add_password();
    void _add_links();
    void _add_planet();
    void _add_two_factor();
    void _add_sound();
    void _add_colonies();
    void _add_music();
    void _add_keep_sheets();
    void _add_app();
    void _add_danger_zone();
    QList<KitButton*> _add_chips(const QString& title, const QString& prefix, int count, int choice,
                                 std::function<void(int)> choose);
    QWidget* _switch(const QString& text, bool on, std::function<void(bool)> toggled);
    void _on_vacation_press();
    void _on_delete_press();

    QPointer<GameHost> _host;
    QJsonObject _vacation_reply;
    QVBoxLayout* _column = nullptr;
    account_rules::TwoTap _vacation_tap = account_rules::vacation_button();
    account_rules::TwoTap _delete_tap = account_rules::delete_button();
    KitButton* _vacation = nullptr;
    KitButton* _delete = nullptr;
    QLineEdit* _delete_password = nullptr;
    QLineEdit* _rename = nullptr;
    QLineEdit* _code = nullptr;
    QList<KitButton*> _ambient_chips;
};

namespace account_sheet {
inline void open(GameHost* host) {
    AccountSheet::open(host);
}
} // namespace account_sheet
