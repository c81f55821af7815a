#pragma once
// Reads from server JSON that always supply their own default: a missing key or a value of the
// wrong type gives the default, never an error. Whole numbers accept JSON numbers (cut toward
// zero); decimals accept any number.
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// Reads of a single value.
qint64 as_int(const QJsonValue& v, qint64 fallback = 0);
// A level or a count: a whole number from 0 to COUNT_MAX (the fallback, else 0, when missing), so
// that a next level or a small sum made from it stays within an int.
constexpr int COUNT_MAX = 1000000000;
int as_count(const QJsonValue& v, int fallback = 0);
double as_num(const QJsonValue& v, double fallback = 0);
QString as_text(const QJsonValue& v, const QString& fallback = {});
bool as_bool(const QJsonValue& v, bool fallback = false);
QJsonObject as_obj(const QJsonValue& v);
QJsonArray as_arr(const QJsonValue& v);

// Reads of a key of an object.

inline qint64 jint(const QJsonObject& o, const QString& key, qint64 fallback = 0) { return as_int(o.value(key), fallback); }
inline int jcount(const QJsonObject& o, const QString& key, int fallback = 0) {
    return as_count(o.value(key), fallback);
}
inline double jnum(const QJsonObject& o, const QString& key, double fallback = 0) { return as_num(o.value(key), fallback); }
inline QString jtext(const QJsonObject& o, const QString& key, const QString& fallback = {}) {
    return as_text(o.value(key), fallback);
}
inline bool jbool(const QJsonObject& o, const QString& key, bool fallback = false) { return as_bool(o.value(key), fallback); }
inline QJsonObject jobj(const QJsonObject& o, const QString& key) { return as_obj(o.value(key)); }
inline QJsonArray jarr(const QJsonObject& o, const QString& key) { return as_arr(o.value(key)); }
