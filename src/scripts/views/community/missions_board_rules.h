#pragma once
// The rules of the missions board as plain functions: chest buttons, the target card's lines and
// foot, the simulation's reading, verdict and loss lines, the coordinates text and the width of
// the board's send-fleet dialog. Pure functions; any thread. Times are Unix seconds.
#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <functional>

namespace missions_board_rules {

struct Line {
    QString text;
    QColor tone;
};

struct ChestLook {
    QString text;
    QColor tone;
    bool enabled = false;
};
ChestLook chest_look(const QJsonObject& chest);

// "[%d:%d:%d]" of the raw numbers (0 for a missing part).
QString coords_text(const QJsonValue& coords);
// "Distanz %s", with " · läuft ab in %s" while the expiry lies ahead.
QString facts_line(const QJsonObject& target, double now);
enum class Bounty { payout, taken_today, none };
Bounty bounty_of(const QJsonObject& target);
Line points_line(const QJsonObject& target, bool cap_reached);
enum class Foot { claim, capped, claimed, plan, none };
Foot foot_of(const QJsonObject& target);
// The object entries of `missions`, by ascending whole distance.
QList<QJsonObject> sorted_targets(const QJsonValue& missions);

struct Simulation {
    QJsonObject report;
    QString winner;
    int rounds = 0;
    double loss_value = 0;
};
Simulation simulation_of(const QJsonValue& reply);
Line verdict(const QString& winner, int rounds);
// "%s: %s": the label and "%d × %s" parts of ships then defences, or "keine".
QString loss_line(const QString& label, const QJsonValue& tally,
                  const std::function<QString(const QString&)>& name);
// Whether a debris field has metal or crystal (whole numbers) to show.
bool shows_debris(const QJsonValue& debris);

// The board's dialog: side margins of max(8, (width − 600) / 2).
double dialog_width(double screen_width);

} // namespace missions_board_rules
