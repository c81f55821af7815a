#pragma once
// Helpers of the shell tests: a canned server behind `request_async`, the window the screens live
// in, and screenshots saved into the test's data folder and copied to /tmp/orbanel-shots/.
#include "mouse_finger.h"
#include "register_views.h"
#include "request_result.h"
#include "test_support.h"

#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QProcess>
#include <QString>
#include <QWidget>
#include <functional>
#include <qcorotask.h>

struct CannedCall {
    QString method;
    QString path;
    QJsonValue body;
    QString host; // `host` of Api when the call went out
};

// Answers by "METHOD /path?query", else by "METHOD /path" without the query; anything else is a 404 "Nicht gefunden". Replies
// arrive after `delay` seconds of frame time (at once for 0).
class CannedServer {
public:
    CannedServer();
    ~CannedServer();
    void on(const QString& method_and_path, RequestResult result) { _answers.insert(method_and_path, result); }
    void on(const QString& method_and_path, std::function<RequestResult(const QJsonValue&)> answer) {
        _dynamic.insert(method_and_path, std::move(answer));
    }
    QList<CannedCall> calls;
    double delay = 0;
    // Calls of "METHOD /path" with any query.
    int count(const QString& method_and_path) const;

    RequestResult answer(const CannedCall& call) const;

private:
    QHash<QString, RequestResult> _answers;
    QHash<QString, std::function<RequestResult(const QJsonValue&)>> _dynamic;
};

// A top-level window of `size` points, registered as the interface kit's root window.
QWidget* make_window(QSize size);
// A shown child of `window` as large as it, to host the views and sheets under test.
QWidget* make_host(QWidget* window);
// Saves the window's picture as PNG under `name`; returns the size of the picture read back from
// the saved file (empty when none was written), to be compared with `pixel_size` of the window.
QSize save_shot(QWidget* window, const QString& name);
// A widget's size in device pixels.
QSize pixel_size(const QWidget* widget);

// The built `orbanel-server` at `binary` on a free loopback port with `args`, for as long as the
// object lives. `host` is empty when it did not start.
class ServerProcess {
public:
    ServerProcess(const QString& binary, const QStringList& args);
    ~ServerProcess();
    QString host() const { return _host; }

private:
    QProcess _process;
    QString _host;
};

class GameScreen;
class RootScreen;
// A started root screen filling `window`.
RootScreen* start_root(QWidget* window);
// Registers `user` through the root screen's login screen against `host` and waits until the game
// screen has started with a planet; none when that does not happen within 15 s.
GameScreen* register_and_enter(RootScreen* root, const QString& host, const QString& user);

// Creates UI, Api and GameState, the services the screens and views read.
void create_services();
// Runs the frame loop on the wall clock and creates the services an end-to-end test plays with.
void start_live_services();

// Runs the request `call` makes to its end on the real event loop, at most `ms` milliseconds.
RequestResult await_request(std::function<QCoro::Task<RequestResult>()> call, int ms = 60000);
// Refreshes the game state and waits until the refresh has finished, at most `ms` milliseconds.
bool await_refresh(int ms = 60000);
// Loads the catalogue and waits until it has loaded, at most `ms` milliseconds; whether it did.
bool await_gamedata(int ms = 60000);

// The test main of tests that host screens or views: the program's registrations and its mouse
// finger first.
#define ORBANEL_VIEWS_TEST_MAIN(TestClass)                                                       \
    int main(int argc, char** argv) {                                                            \
        TestClass test;                                                                          \
        return run_orbanel_test(argc, argv, &test, [] {                                          \
            register_views();                                                                    \
            MouseFinger::install();                                                              \
        });                                                                                      \
    }
