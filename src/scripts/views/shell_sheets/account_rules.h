#pragma once
// The account and settings sheet's rules as plain functions and small state machines: the head
// lines, the vacation block, the two-tap buttons, the rename rule, the track chips and the value
// texts. No widgets; any thread.
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace account_rules {

// The shown name of an account extension (its key when unknown).
QString extension_name(const QString& key);
// The shield line, empty when the shield is not up at `now`.
QString shield_line(const QJsonObject& account, double now);
// One line per extension still running at `now`, in the object's order.
QStringList extension_lines(const QJsonObject& account, double now);

// The vacation block from the GET "/api/vacation" reply (empty when it failed).
struct VacationBlock {
    bool running = false;
    QString status;    // running: the "Aktiv — ..." line
    QString note;      // running: the note; else the hint
    QString wait_line; // not running: "Nächster Urlaub möglich in ..." or empty
    bool button_enabled = true;
};
VacationBlock vacation_block(const QJsonObject& reply, double now);

// A button that asks before it acts: the first press arms, the next sends. After a refusal a
// `stays_armed` button sends on the next press again; another starts over.
class TwoTap {
public:
    enum class Press { armed, send, ignored };
    TwoTap(QString idle_text, QString armed_text, bool stays_armed)
        : _idle(std::move(idle_text)), _armed_text(std::move(armed_text)), _stays_armed(stays_armed) {}
    Press press();
    void refused();
    bool armed() const { return _armed; }
    bool busy() const { return _busy; }
    QString text() const { return _armed ? _armed_text : _idle; }

private:
    QString _idle;
    QString _armed_text;
    bool _stays_armed;
    bool _armed = false;
    bool _busy = false;
};
TwoTap vacation_button();
TwoTap delete_button();

constexpr int PLANET_NAME_MAX = 30;
constexpr int CODE_LENGTH = 6;
// The name to send, or nothing when the field's text (trimmed) is empty or the current name.
std::optional<QString> rename_target(const QString& field, const QString& current);

// "Abwechselnd" then "<prefix> 1" ... "<prefix> count"; none when count is 1 or less.
QStringList track_chips(int count, const QString& prefix);
// "%d %" of a share (1.0 = 100).
QString percent_text(double share);
// The note under the frame pace switch.
QString pace_note(const QString& mode);

} // namespace account_rules
