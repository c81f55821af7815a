/*
 * Lets tests drive the screens and services either with canned answers or against a real server
 * process. On the canned path a request made through Api lands in `canned_reply`, which finds the
 * current server through `g_server`, records the call and returns its answer. The `await_`
 * functions start a coroutine and run the event loop until it has left its result in shared state
 * or the time is up. `create_services` has to come before a CannedServer or a window, whose set-up
 * uses the Api and UI instances.
 */
#include "shell_test_support.h"

#include "api.h"
#include "frame_loop.h"
#include "frame_timer.h"
#include "game_screen.h"
#include "game_state.h"
#include "kit_button.h"
#include "login_screen.h"
#include "root_screen.h"
#include "settings_file.h"
#include "ui.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <optional>

namespace {
// Not owned. The constructor of CannedServer sets it and the destructor clears it, so only one
// server may live at a time.
CannedServer* g_server = nullptr;

// The parameters are taken by value so that they live in the coroutine's own frame and stay valid
// across the wait.
QCoro::Task<RequestResult> canned_reply(QString method, QString path, QJsonValue body) {
    if (!g_server) co_return RequestResult::failure("Probe ohne Server");
    CannedCall call{method, path, body, Api::instance().host};
    // Recorded before the delay, so a test can see a request that is still under way.
    g_server->calls.append(call);
    if (g_server->delay > 0) co_await wait_seconds(g_server->delay);
    // Checked again because the test may have destroyed its server during the wait.
    if (!g_server) co_return RequestResult::failure("Probe ohne Server");
    co_return g_server->answer(call);
}
} // namespace

CannedServer::CannedServer() {
    g_server = this;
    Api::instance().set_substitute(canned_reply);
}

CannedServer::~CannedServer() {
    // Clearing the pointer ends replies that are still waiting with a failure; removing the
    // substitute covers requests made from now on.
    g_server = nullptr;
    Api::instance().set_substitute({});
}

int CannedServer::count(const QString& method_and_path) const {
    int n = 0;
    // Only the recorded path loses its query: "/api/x?page=2" counts for "GET /api/x", but an
    // argument that carries a query matches nothing.
    for (const CannedCall& c : calls)
        if (c.method + " " + c.path.section('?', 0, 0) == method_and_path) ++n;
    return n;
}

RequestResult CannedServer::answer(const CannedCall& call) const {
    const QString exact = call.method + " " + call.path;
    const QString bare = call.method + " " + call.path.section('?', 0, 0);
    // The key with the query is tried in both tables before the bare one, so a fixed result for
    // "GET /a?b=1" wins over a function set for "GET /a". Under the same key the function wins
    // over the fixed result.
    for (const QString& key : {exact, bare}) {
        if (auto it = _dynamic.constFind(key); it != _dynamic.constEnd()) return (*it)(call.body);
        if (auto it = _answers.constFind(key); it != _answers.constEnd()) return *it;
    }
    return RequestResult::failure("Nicht gefunden", 404);
}

// The window has no parent, so the caller has to delete it.
QWidget* make_window(QSize size) {
    auto* window = new QWidget;
    window->resize(size);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, UI::BG);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    UI::instance().set_root_window(window);
    window->show();
    return window;
}

QWidget* make_host(QWidget* window) {
    auto* host = new QWidget(window);
    host->resize(window->size());
    host->show();
    return host;
}

QSize save_shot(QWidget* window, const QString& name) {
    const QImage picture = window->grab().toImage();
    const QString path = SettingsFile::data_dir() + "/" + name;
    QDir().mkpath(SettingsFile::data_dir());
    // Removing the old picture first keeps a failed save from passing with the file of an earlier
    // run.
    QFile::remove(path);
    if (!picture.save(path, "PNG")) return {};
    QDir().mkpath("/tmp/orbanel-shots");
    // QFile::copy does not overwrite an existing file, so the old copy has to go first.
    QFile::remove("/tmp/orbanel-shots/" + name);
    QFile::copy(path, "/tmp/orbanel-shots/" + name);
    return QImage(path, "PNG").size();
}

// A grabbed picture is measured in device pixels: a 390x844 window at ratio 2 gives 780x1688.
QSize pixel_size(const QWidget* widget) {
    return widget->size() * widget->devicePixelRatio();
}

ServerProcess::ServerProcess(const QString& binary, const QStringList& args) {
    _process.setProgram(binary);
    // Port 0 lets the system pick a free port, which is why the address must be read from the
    // server's output.
    _process.setArguments(QStringList{"--port=0"} + args);
    _process.start();
    if (!_process.waitForStarted(5000)) return;
    // Waits for a whole line, so that the address is not read half written. Only this first line
    // is searched.
    if (!QTest::qWaitFor([this] { return _process.canReadLine(); }, 10000)) return;
    const QString line = QString::fromUtf8(_process.readLine()).trimmed();
    const auto match = QRegularExpression("listening on (http://127\\.0\\.0\\.1:\\d+)").match(line);
    if (match.hasMatch()) _host = match.captured(1);
}

ServerProcess::~ServerProcess() {
    _process.kill();
    _process.waitForFinished(3000);
}

RootScreen* start_root(QWidget* window) {
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* root = new RootScreen(window);
    layout->addWidget(root);
    root->start();
    return root;
}

// Each of the three waits has its own limit of 15 s.
GameScreen* register_and_enter(RootScreen* root, const QString& host, const QString& user) {
    if (!QTest::qWaitFor([root] { return qobject_cast<LoginScreen*>(root->current_screen()); }, 15000))
        return nullptr;
    auto* login = qobject_cast<LoginScreen*>(root->current_screen());
    login->user_field()->setText(user);
    login->password_field()->setText("geheim123");
    login->address_field()->setText(host);
    login->register_button()->click();
    if (!QTest::qWaitFor([root] { return qobject_cast<GameScreen*>(root->current_screen()); }, 15000))
        return nullptr;
    auto* game = qobject_cast<GameScreen*>(root->current_screen());
    if (!QTest::qWaitFor([game] { return game->started() && GameState::instance().planet_id() > 0; }, 15000))
        return nullptr;
    return game;
}

void create_services() {
    UI::create();
    Api::create();
    GameState::create();
}

void start_live_services() {
    FrameLoop::instance().start_real();
    create_services();
}

RequestResult await_request(std::function<QCoro::Task<RequestResult>()> call, int ms) {
    auto out = std::make_shared<std::optional<RequestResult>>();
    // The lambda captures nothing: its closure is gone after this statement while the coroutine
    // may still be suspended, whereas parameters live on in the coroutine. Sharing `out` keeps a
    // reply that comes after the time limit from writing to a dead local.
    [](std::function<QCoro::Task<RequestResult>()> call,
       std::shared_ptr<std::optional<RequestResult>> out) -> QCoro::Task<> {
        *out = co_await call();
    }(std::move(call), out);
    (void)QTest::qWaitFor([&] { return out->has_value(); }, ms);
    return out->value_or(RequestResult::failure("keine Antwort"));
}

bool await_refresh(int ms) {
    auto done = std::make_shared<bool>(false);
    [](std::shared_ptr<bool> done) -> QCoro::Task<> {
        co_await GameState::instance().refresh();
        *done = true;
    }(done);
    // True means that the refresh ran to its end, not that it succeeded.
    return QTest::qWaitFor([&] { return *done; }, ms);
}

bool await_gamedata(int ms) {
    auto loaded = std::make_shared<std::optional<bool>>();
    [](std::shared_ptr<std::optional<bool>> loaded) -> QCoro::Task<> {
        *loaded = co_await Api::instance().load_gamedata();
    }(loaded);
    (void)QTest::qWaitFor([&] { return loaded->has_value(); }, ms);
    // Running out of time and a finished load that reports failure both give false.
    return loaded->value_or(false);
}
