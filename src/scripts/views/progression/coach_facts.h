#pragma once
// The coach's facts read from the client state (`GameState`) and the catalogue, and the clock of
// `WallClock`. Holds nothing; main thread only, while `GameState` exists.
#include "coach_rules.h"

class GameStateFacts : public coach_rules::CoachFacts {
public:
    bool has_planet() const override;
    int building_level(const QString& key) const override;
    int research_level(const QString& key) const override;
    double energy_balance() const override;
    bool has_ship() const override;
    QList<QJsonObject> queue(const QString& kind) const override;
    int queue_slots() const override;
    QJsonObject definition(const QString& category, const QString& key) const override;
    bool can_afford(const QJsonObject& cost) const override;
    QStringList missing_requirements(const QJsonValue& requirements) const override;
    QString display_name(const QString& key) const override;
    double stock(const QString& resource) const override;
    double now() const override;
};
