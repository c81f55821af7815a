/*
 * Loads the embedded catalogue once and answers lookups from it. The constructor indexes each key
 * by its category, so entry() and is() find the category by hash and entry() then searches only
 * that one list.
 */
#include "catalogue.h"

#include <QFile>
#include <QJsonDocument>

const QStringList Catalogue::CATEGORIES = {"buildings", "researches", "ships", "defenses"};

Catalogue::Catalogue() {
    QFile file(":/fixtures/catalogue.json");
    file.open(QIODevice::ReadOnly);
    _data = QJsonDocument::fromJson(file.readAll()).object();
    // Must follow the parsing, because list() reads _data. A key present in two categories would
    // keep the later one.
    for (const QString& category : CATEGORIES)
        for (const QJsonValue& e : list(category))
            _category_of.insert(e.toObject().value("key").toString(), category);
}

QJsonObject Catalogue::entry(const QString& key, QString* category) const {
    const QString found = _category_of.value(key);
    // Set even when the key is unknown; the caller then gets an empty category.
    if (category) *category = found;
    if (found.isEmpty()) return {};
    for (const QJsonValue& e : list(found))
        if (e.toObject().value("key").toString() == key) return e.toObject();
    return {};
}

bool Catalogue::is(const QString& category, const QString& key) const {
    return _category_of.value(key) == category;
}

// Without a number in the data, galaxies and systems fall back to 1, positions to 15 and both
// speeds to 1.
int Catalogue::galaxies() const {
    return _data["universe"].toObject()["galaxies"].toInt(1);
}
int Catalogue::systems() const {
    return _data["universe"].toObject()["systems"].toInt(1);
}
int Catalogue::positions() const {
    return _data["universe"].toObject()["positions"].toInt(15);
}
double Catalogue::universe_speed() const {
    return _data["speed"].toObject()["universe"].toDouble(1);
}
double Catalogue::fleet_speed() const {
    return _data["speed"].toObject()["fleet"].toDouble(1);
}
