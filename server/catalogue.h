#pragma once
// The game catalogue: buildings, researches, ships and defences with their German names, costs,
// requirements and unit values, the universe's size and speed. Read once from the embedded
// fixture; a value object that the world keeps.
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

class Catalogue {
public:
    static const QStringList CATEGORIES; // buildings, researches, ships, defenses

    Catalogue();
    // The reply of GET /api/gamedata.
    const QJsonObject& gamedata() const { return _data; }
    // The entry with that key, empty when none; `category` names its list.
    QJsonObject entry(const QString& key, QString* category = nullptr) const;
    QJsonArray list(const QString& category) const { return _data.value(category).toArray(); }
    bool is(const QString& category, const QString& key) const;

    int galaxies() const;
    int systems() const;
    int positions() const;
    double universe_speed() const;
    double fleet_speed() const;

private:
    QJsonObject _data;
    QHash<QString, QString> _category_of;
};
