#pragma once
// The login and registration screen: user name and password, platform sign-in where a plug-in
// offers it, and the choice of the game server. On success it emits `logged_in` (at most once) and
// the root screen replaces it with the game screen.
//
// Made and freed by the root screen. Its controls exist from construction, so `show_error` works
// at once. Main thread only; the sign-in flows are coroutines that drop their result when the
// screen is gone, and the keyboard slide runs every frame.
#include "view_contract.h"

#include <QPointer>
#include <QWidget>
#include <qcorotask.h>

class KitButton;
struct RequestResult;
class KitLabel;
class QLineEdit;
class QVBoxLayout;

class LoginScreen : public Screen {
    Q_OBJECT
public:
    static inline const QString NO_SESSION = "Der Server hat keine gültige Sitzung geliefert";
    static constexpr int CODE_LENGTH = 6;

    explicit LoginScreen(QWidget* parent = nullptr);

    bool full_bleed() const override { return true; }
    void show_error(const QString& message);
    QString error_text() const;

    // The controls, for the root screen's checks and the tests.
    QLineEdit* user_field() const { return _user; }
    QLineEdit* password_field() const { return _password; }
    QLineEdit* address_field() const { return _address; }
    // The two-factor code field, shown once the server asked for a code.
    QLineEdit* code_field() const { return _code; }
    QWidget* code_box() const { return _code_box; }
    KitButton* sign_in_button() const { return _sign_in; }
    KitButton* register_button() const { return _register; }
    KitButton* apple_button() const { return _apple; }
    KitButton* game_center_button() const { return _game_center; }
    QWidget* address_box() const { return _address_box; }
    KitLabel* hint_label() const { return _hint; }
    QList<KitButton*> server_chips() const { return _chips; }
    KitButton* own_address_chip() const { return _own_chip; }
    double keyboard_offset() const { return _offset; }

signals:
    void logged_in();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* _build_form();
    QWidget* _field_box(const QString& caption, QLineEdit* field);
    QLineEdit* _make_field(const QString& placeholder);
    void _style_fields();
    void _restyle();
    void _pick_server(int index);
    void _pick_own_address();
    void _apply_address();
    void _set_busy(bool busy);
    void _fit();
    void _keyboard_frame();
    QCoro::Task<> _sign_in_flow(bool create);
    QCoro::Task<> _apple_flow();
    QCoro::Task<> _game_center_flow();
    QCoro::Task<> _enter_game(QPointer<LoginScreen> self, const RequestResult& result);

    // The launch picture, read at the size it covers (again when the window changes).
    QString _picture;
    QSize _picture_size;
    QImage _scaled;
    QWidget* _content = nullptr;
    QVBoxLayout* _content_layout = nullptr;
    QLineEdit* _user = nullptr;
    QLineEdit* _password = nullptr;
    QLineEdit* _address = nullptr;
    QLineEdit* _code = nullptr;
    QWidget* _code_box = nullptr;
    QWidget* _address_box = nullptr;
    KitLabel* _error = nullptr;
    KitLabel* _hint = nullptr;
    KitButton* _sign_in = nullptr;
    KitButton* _register = nullptr;
    KitButton* _apple = nullptr;
    KitButton* _game_center = nullptr;
    KitButton* _own_chip = nullptr;
    QList<KitButton*> _chips;
    QWidget* _chip_row = nullptr;
    int _busy = 0;        // flows under way that block the two main buttons
    bool _entered = false; // `logged_in` was emitted
    double _offset = 0;    // vertical slide above the keyboard, canvas units
};
