#pragma once
// The story the narrator tells: seven chapters of three steps, each step with a goal read from the
// player's real progress, a reward, and the narrator's words before and after. Plain data and
// functions; any thread.
#include <QJsonObject>
#include <QList>
#include <QString>

namespace StoryRules {

inline const QString SPEAKER = "DARAV";

struct Step {
    QString title;
    QString text;
    QString goal;
    // What the goal counts: "building" (highest level of `key` on any own planet), "research"
    // (level of `key`), "ships" (ships on the own planets), "buildings_total" (sum of levels).
    QString kind;
    QString key;
    int target = 1;
    QJsonObject reward;  // resource triple
    QString reward_kind; // inventory item kind of the reward pack; empty: none
    QString bonus_name;  // empty: no extra reward
    QJsonObject bonus;
    QString outro;
};

struct Chapter {
    QString title;
    QList<Step> steps;
};

const QList<Chapter>& chapters();
int total_steps();
// Chapter index and step index within it of the `done`-th step (0-based), or {-1, -1} past the end.
QPair<int, int> locate(int done);

} // namespace StoryRules
