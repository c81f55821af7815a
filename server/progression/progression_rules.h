#pragma once
// The progression rules of the local server: the achievement catalogue (series of stages with
// thresholds, points and rewards), commander points from ranks, achievements and story chapters,
// the skills of the three branches and the price of a reset. Plain tables and functions.
#include <QJsonObject>
#include <QList>
#include <QString>

namespace ProgressionRules {

struct Achievement {
    int id = 0;
    QString kind;
    QString target_key;
    QString group;
    double threshold = 1;
    int sort_order = 0;
    QString title;
    QString descr;
    int points = 0;
    QString reward_kind;
    QString reward_name;
    QJsonObject reward;
};
// Every achievement, series by series in stage order.
const QList<Achievement>& achievements();
// The shown name of an achievement group ("build" is "Aufbau"); the key itself when unknown.
QString group_name(const QString& key);
// Stage (0-based) and series length of an achievement.
int stage_of(const Achievement& a);
int stages_of(const Achievement& a);

// Achievement points per commander point and the most commander points they give.
constexpr int ACHIEVEMENT_POINTS_PER_POINT = 100;
constexpr int ACHIEVEMENT_POINTS_MAX = 10;
constexpr int STORY_CHAPTERS = 7;
// In the protected mode the war branch must hold fewer points than this.
constexpr int WAR_LOCK_THRESHOLD = 6;

int rank_points(int rank);
int achievement_commander_points(int achievement_points);

struct Skill {
    QString key;
    QString branch;
    QString name;
    int max_level = 1;
    int cost = 1;
    int needs_in_branch = 0;
    QString per_level;
    QString desc;
};
const QList<Skill>& skills();
const Skill* skill(const QString& key);

// What resetting `spent` points costs at `rank`.
QJsonObject reset_cost(int spent, int rank);

} // namespace ProgressionRules
