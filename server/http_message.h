#pragma once
// One HTTP request as the server read it, and the JSON reply it gives.
#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUrlQuery>

struct HttpRequest {
    QByteArray method;
    QString path; // without the query
    QUrlQuery query;
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

struct Reply {
    int status = 200;
    QJsonValue body;

    static Reply ok(QJsonValue body = QJsonObject{}) { return {200, std::move(body)}; }
    static Reply error(int status, const QString& text) { return {status, QJsonObject{{"error", text}}}; }
};
