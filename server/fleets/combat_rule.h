#pragma once
// The one combat rule of the game, shared by real flights and the battle simulation: the side
// with the larger combat power wins; the winner loses the loser's share of its units, the loser
// loses the winner's share (an attacker that loses is wiped out, a defender that loses is cleared).
// Pure functions; any thread.
#include <QHash>
#include <QJsonObject>
#include <QString>

namespace combat_rule {

struct Outcome {
    bool attacker_wins = false;
    double attacker_loss_share = 0; // 0 to 1
    double defender_loss_share = 0;
};
Outcome resolve(double attack, double defence);

// Takes floor(count × share) of each unit away (a share of 1 or more takes all); drops emptied
// entries and returns what was lost.
QHash<QString, int> thin(QHash<QString, int>& units, double share);

// A report's unit list: each kind present (count above 0) with its count.
QJsonObject present(const QHash<QString, int>& units);
// The units counted together (negative counts as none).
int total(const QHash<QString, int>& units);

} // namespace combat_rule
