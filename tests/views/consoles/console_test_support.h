#pragma once
// The consoles' test fixture: a small catalogue, a planet whose overview and me reply the canned
// server answers from `overview` and `me`, and a refresh that applies them.
#include "frame_loop.h"
#include "shell_test_support.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonObject>
#include <QLayout>
#include <QList>
#include <QPair>
#include <QStringList>
#include <memory>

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
    // Refreshes, then opens a `View` in the window and lets it lay out.
    template <class View> View* open_view() {
        refresh();
        auto* view = new View;
        window->layout()->addWidget(view);
        FrameLoop::instance().step(3);
        return view;
    }
};

// Texts of every visible label under `root`.
QStringList label_texts(QWidget* root);
// ISO-8601 time `seconds` from the wall clock's now.
QString iso_from_now(double seconds);
// The catalogue the console tests read.
QJsonObject test_catalogue();

// GameState's notices with their colours, in the order they came.
using Notices = QList<QPair<QString, QColor>>;
// Creates UI, Api and GameState for the console views; GameState's notices are appended to
// `notices` for as long as `context` lives.
void create_console_services(QObject* context, Notices* notices);
// Deletes `view` and every sheet it left open.
void close_console_view(QWidget* view);
