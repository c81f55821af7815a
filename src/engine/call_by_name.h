#pragma once
// Hooks called by name across views (`go_back`, `full_bleed`, `set_stage_frame`, ...) and members
// read by name, over Qt's meta-object system: hooks are Q_INVOKABLE methods or slots, members are
// Q_PROPERTYs or dynamic properties.
#include <QObject>
#include <QVariant>
#include <QVariantList>

// Whether `object` has an invokable method of that name (any number of arguments).
bool has_hook(const QObject* object, const char* name);
// Calls the method of that name whose parameter count matches `args`, converting each argument
// to the parameter's type. Returns the method's result, or an invalid QVariant when there is no
// such method, an argument does not convert, or the method returns nothing.
QVariant call_hook(QObject* object, const char* name, const QVariantList& args = {});
// Reads a Q_PROPERTY or dynamic property; invalid when absent.
QVariant read_member(const QObject* object, const char* name);
bool write_member(QObject* object, const char* name, const QVariant& value);
