#pragma once
// The canned combat-message server: stands in for the server link's transport and answers the
// message and overview requests from the sample combat reports, after `delay` seconds of frame
// time. The message list (one combat message per sample, ids from 1) is made on the first
// request and kept for the run, read marks included.
//
// `install` puts a shared instance behind `Api`'s substitute; the instance lives as long as the
// substitute holds it. Main thread only.
#include "request_result.h"

#include <QJsonArray>
#include <QJsonValue>
#include <memory>
#include <qcoro/qcorotask.h>

class BattleTestApi {
public:
    static constexpr double DEFAULT_DELAY = 0.1;
    static inline const QString NO_SERVER = QStringLiteral("Probe ohne Server");

    double delay = DEFAULT_DELAY;

    // The answer to one request, at once.
    RequestResult answer(const QString& method, const QString& path, const QJsonValue& body);
    // The answer after the server's delay; the server is held until then.
    static QCoro::Task<RequestResult> request_async(std::shared_ptr<BattleTestApi> server, QString method,
                                                    QString path, QJsonValue body);
    // The message list as it stands (empty before the first request).
    const QJsonArray& messages() const { return _messages; }

    // Swaps the server link's transport for a new canned server; returns it.
    static std::shared_ptr<BattleTestApi> install(double delay = DEFAULT_DELAY);

private:
    void _cache();

    bool _cached = false;
    QJsonArray _messages;
};
