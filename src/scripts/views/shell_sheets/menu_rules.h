#pragma once
// The menu sheet's and planet switcher's rules as plain functions and small state machines: the
// rank texts, the play-mode block, the switcher's lines and the two-tap abandon row. No widgets;
// main thread or any.
#include "account_rules.h"

#include <QJsonObject>
#include <QString>

namespace menu_rules {

QString rank_heading(const QJsonObject& rank);
QString skill_button_text(const QJsonObject& rank);

// The play-mode block for the play mode record at Unix time `now`.
struct PlayModeButton {
    QString mode; // "pvp" or "pve"
    QString text;
    bool enabled = false;
};
struct PlayModeBlock {
    QString mode;
    double lock = 0; // seconds until a change is allowed; 0 for none
    PlayModeButton pvp;
    PlayModeButton pve;
    QString inflow_hint;
    bool inflow_panel = false;
    double limit = 1; // at least 1
    double received = 0;
    bool inflow_full = false; // received reached the limit
    QString received_text;    // "%s von %s"
    QString lock_line;        // empty without a lock
};
PlayModeBlock play_mode_block(const QJsonObject& play_mode, double now);
QString mode_changed_notice(const QString& mode);

// "%d Kolonien".
QString colonies_text(int count);
// "[coords]" and "  ·  Heimat" for the home planet.
QString planet_line(const QString& coords, bool home);

// The two-tap abandon row: the first press arms, the second sends; a refusal disarms.
class AbandonRow {
public:
    using Press = account_rules::TwoTap::Press;
    explicit AbandonRow(QString label);
    Press press() { return _tap.press(); }
    void refused() { _tap.refused(); }
    bool armed() const { return _tap.armed(); }
    bool busy() const { return _tap.busy(); }
    QString button_text() const { return _tap.text(); }
    const QString& label() const { return _label; }

private:
    QString _label;
    account_rules::TwoTap _tap;
};
// The notice of a successful abandon reply.
QString abandon_notice(const QString& label, const QJsonObject& reply);
// The planet to switch to after an abandon (0: the server's default).
int abandon_home(const QJsonObject& reply);

} // namespace menu_rules
