#pragma once
// Helpers of the server-link tests: starting a coroutine and looking at its result later, and a
// tiny loopback HTTP server with scripted answers.
#include "request_result.h"

#include <QHash>
#include <QList>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <memory>
#include <optional>
#include <qcorotask.h>

// Runs `task` on; the returned slot holds its result once it has finished.
template <typename T> std::shared_ptr<std::optional<T>> start_task(QCoro::Task<T> task) {
    auto slot = std::make_shared<std::optional<T>>();
    [](QCoro::Task<T> t, std::shared_ptr<std::optional<T>> out) -> QCoro::Task<> {
        *out = co_await std::move(t);
    }(std::move(task), slot);
    return slot;
}

inline std::shared_ptr<bool> start_void_task(QCoro::Task<> task) {
    auto done = std::make_shared<bool>(false);
    [](QCoro::Task<> t, std::shared_ptr<bool> out) -> QCoro::Task<> {
        co_await std::move(t);
        *out = true;
    }(std::move(task), done);
    return done;
}

// Processes events (without stepping frames) until the task is done, at most `ms` milliseconds.
RequestResult await_result(QCoro::Task<RequestResult> task, int ms = 10000);

// Stands in for the network through the substitute of `Api`: records and answers each request when
// it is made and delivers the answer after `delay` seconds of frame time. Installed for its
// lifetime; its destructor steps frames until no request is under way any more.
class ScriptedServer {
public:
    using Answer =
        std::function<RequestResult(const QString& method, const QString& path, const QJsonValue& body)>;
    explicit ScriptedServer(Answer answer, double delay = 0.1);
    ~ScriptedServer();

    // "GET /api/overview?planet_id=3", in the order asked.
    QStringList requests;
    int in_flight = 0;
    double delay;
    // When set, the delay of a request by its path.
    std::function<double(const QString& path)> delay_for;
    int count(const QString& prefix) const;

private:
    Answer _answer;
};

// One HTTP request as the loopback server saw it.
struct SeenRequest {
    QByteArray method;
    QByteArray path;
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

// Answers each request with what `answer` returns: a whole raw HTTP response, or nothing to leave
// the request unanswered. Binds 127.0.0.1 on a free port; lives on the stack of a test.
class LoopbackHttp : public QObject {
public:
    using Answer = std::function<std::optional<QByteArray>(const SeenRequest&)>;
    explicit LoopbackHttp(Answer answer);
    QString host() const;
    quint16 port() const { return _server.serverPort(); }
    const QList<SeenRequest>& seen() const { return _seen; }

    // "HTTP/1.1 <status> X" with the body and the headers given.
    static QByteArray response(int status, const QByteArray& body = {}, const QByteArray& extra_headers = {});

private:
    void on_ready(QTcpSocket* socket);

    QTcpServer _server;
    Answer _answer;
    QList<SeenRequest> _seen;
};

// The built `orbanel-server` on a free loopback port, for as long as the object lives.
class LocalServer {
public:
    explicit LocalServer(const QString& binary, const QStringList& args = {});
    ~LocalServer();
    bool started() const { return !_host.isEmpty(); }
    QString host() const { return _host; }
    // Everything the server printed so far.
    QByteArray output();

private:
    QProcess _process;
    QString _host;
    QByteArray _printed;
};
