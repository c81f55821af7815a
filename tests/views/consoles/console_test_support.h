#pragma once
// The consoles' test fixture: a small catalogue, a planet whose overview and me reply the canned
// server answers from `overview` and `me`, and a refresh that applies them.
#include "shell_test_support.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <memory>

class QWidget;

struct ConsoleFixture {
    ConsoleFixture();
    ~ConsoleFixture();
    std::unique_ptr<CannedServer> server;
    QJsonObject overview;
    QJsonObject me;
    QWidget* window = nullptr;

    QJsonObject& planet_buildings();
    void set_building(const QString& key, int level);
    void set_research(const QString& key, int level);
    void set_stock(double metal, double crystal, double deuterium);
    void set_queue(const QJsonArray& queue);
    void set_ships(const QString& category, const QString& key, int count);
    // Runs a refresh against the canned server and steps until it is applied.
    void refresh();
};

// Texts of every visible label under `root`.
QStringList label_texts(QWidget* root);
// ISO-8601 time `seconds` from the wall clock's now.
QString iso_from_now(double seconds);
// The catalogue the console tests read.
QJsonObject test_catalogue();
