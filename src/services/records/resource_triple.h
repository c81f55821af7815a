#pragma once
// Reader of a resource triple: the `metal`, `crystal` and `deuterium` amounts of costs, stocks,
// caps, loot and rewards, and the `energy` that some replies add. Plain values; any thread.
#include <QJsonObject>
#include <QString>

struct ResourceTriple {
    // Each amount: the key's number; 0 when absent, not a number or not finite.
    double metal = 0;
    double crystal = 0;
    double deuterium = 0;
    double energy = 0;

    static ResourceTriple read(const QJsonObject& o);
    // The amount of "metal", "crystal", "deuterium" or "energy"; 0 for any other key.
    double amount(const QString& key) const;
    // Whether metal, crystal or deuterium is above 0 (energy does not count).
    bool any_positive() const { return metal > 0 || crystal > 0 || deuterium > 0; }
};
