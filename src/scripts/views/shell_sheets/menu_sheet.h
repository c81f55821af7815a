#pragma once
// The menu sheet (community links, skill tree, play mode, account), the planet switcher and the
// two-tap abandon row that the account sheet lists per colony. Each sheet is built from the client
// state when it opens and stored in the host's sheet slot (the slot's sheet is freed first); the
// bottom sheet owns its content. Replies that come after their sheet is gone still show their
// notices and change the client state, never the freed controls. Main thread only.
#include "menu_rules.h"

#include <QPointer>
#include <QWidget>
#include <qcorotask.h>

class GameHost;
class KitButton;
class KitLabel;

namespace menu_sheet {
void open_menu(GameHost* host);
void open_planet_switcher(GameHost* host);
} // namespace menu_sheet

// The abandon row of one colony: a hidden warning over a flat button; the first press arms, the
// second sends the abandon. Owned by the sheet it is put in.
class AbandonControl : public QWidget {
    Q_OBJECT
public:
    AbandonControl(GameHost* host, int planet_id, const QString& label, QWidget* parent = nullptr);

    KitButton* button() const { return _button; }
    KitLabel* warning() const { return _warning; }
    const menu_rules::AbandonRow& state() const { return _row; }

private:
    void _press();
    void _show_state();
    static QCoro::Task<> _send(QPointer<AbandonControl> self, QPointer<GameHost> host, int planet_id,
                               QString label);

    QPointer<GameHost> _host;
    int _planet_id;
    menu_rules::AbandonRow _row;
    KitLabel* _warning = nullptr;
    KitButton* _button = nullptr;
};
