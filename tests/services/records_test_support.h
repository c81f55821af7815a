#pragma once
// Helpers of the record reader tests.
#include <QJsonDocument>
#include <QJsonObject>

// The object of a JSON text; an empty object for anything else.
inline QJsonObject json(const char* text) {
    return QJsonDocument::fromJson(text).object();
}
