#pragma once
// The task rules of the local server: the guide's steps, the settling steps
// of a colony and the pool of daily tasks, each with the goal it counts and its reward, and the
// day boundary at which the daily tasks change. Plain tables and functions.
#include <QJsonObject>
#include <QList>
#include <QString>

namespace TaskRules {

// What a step waits for: a building's level ("building"), a research level ("research") or a
// number of ships of one kind ("ships").
struct Goal {
    QString kind;
    QString key;
    int target = 1;
};

struct GuideStep {
    QString title, descr, hint;
    Goal goal;
    QString reward_kind; // the item the claim grants
    QString reward_name;
    QJsonObject reward;
};
const QList<GuideStep>& guide();

struct ColonyStep {
    QString title, descr;
    Goal goal; // counted on the colony itself
    QJsonObject reward;
};
const QList<ColonyStep>& colony_steps();

// A kind of daily task. `kind` names what is counted since the day's tasks were drawn (at the
// first look of the day): "buildings" (building levels finished), "research" (research levels),
// "ships" and "defense" (units built), "raids" (attacks). The reward is `hours` of the home
// planet's production when drawn (at least DAILY_REWARD_FLOOR metal, half of it crystal and a
// quarter deuterium), or, with `hours` 0, the bundle `reward`.
struct DailyKind {
    QString kind, title, descr;
    int target = 1;
    double hours = 0;
    QString reward_kind, reward_name;
    QJsonObject reward;
    int points = 0;
};
const QList<DailyKind>& daily_pool();
constexpr int DAILIES_PER_DAY = 3;
constexpr double DAILY_REWARD_FLOOR = 400;

// Days since the epoch (UTC) of a time in ms, and when a day begins.
qint64 day_of(qint64 ms);
qint64 day_start_ms(qint64 day);
// The pool entries an account gets on a day: distinct, the same for the same account and day.
QList<int> dailies_for(int account, qint64 day);
// The id of the n-th daily task of a day; ids of different days never meet.
int daily_id(qint64 day, int n);

} // namespace TaskRules
