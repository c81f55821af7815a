#pragma once
// The canned galaxy server: stands in for the server link's transport and answers the galaxy and
// overview requests from the demo universe, after `delay` seconds of frame time. The map entries
// and the revealed set are computed on the first request and kept for the run; fleets come with
// fresh times on every overview.
//
// `install` puts a shared instance behind `Api`'s substitute; the instance lives as long as the
// substitute holds it. Main thread only.
#include "request_result.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <memory>
#include <qcoro/qcorotask.h>

class GalaxyTestApi {
public:
    static constexpr double DEFAULT_DELAY = 0.25;
    static inline const QString NO_SERVER = QStringLiteral("Probe ohne Server");

    double delay = DEFAULT_DELAY;

    // The answer to one request, at once.
    RequestResult answer(const QString& method, const QString& path);
    // The answer after the server's delay; the server is held until then.
    static QCoro::Task<RequestResult> request_async(std::shared_ptr<GalaxyTestApi> server, QString method,
                                                    QString path);
    // Whether the demo universe's records have been cached.
    bool cached() const { return _cached; }

    // Swaps the server link's transport for a new canned server; returns it.
    static std::shared_ptr<GalaxyTestApi> install(double delay = DEFAULT_DELAY);

private:
    void _cache();

    bool _cached = false;
    QJsonArray _systems;
    QJsonArray _revealed;
    QHash<int, QJsonObject> _by_system;
    QSet<int> _revealed_set;
};
