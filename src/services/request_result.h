#pragma once
// The outcome of one server call, as every request operation of `Api` yields it. A value type.
#include <QJsonValue>
#include <QString>

struct RequestResult {
    // The exchange completed and the HTTP status is below 400.
    bool ok = false;
    // HTTP status of the reply; 0 when no request went out (and normally when no reply came).
    int status = 0;
    // The reply body parsed as JSON; null when the body is empty or not JSON.
    QJsonValue data;
    // "" on success, otherwise the text to show to the player.
    QString error;

    static RequestResult success(QJsonValue data, int status = 200) {
        return {true, status, std::move(data), {}};
    }
    static RequestResult failure(QString error, int status = 0, QJsonValue data = {}) {
        return {false, status, std::move(data), std::move(error)};
    }
};
