#pragma once
// Calls and members by name over Qt's meta-object system, for the few places whose set of callees
// is open (platform plug-ins found at run time): hooks are Q_INVOKABLE methods or slots, members
// are Q_PROPERTYs or dynamic properties. Views and bridges meet through the typed classes of the
// kit's view contract instead.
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
// Writes a declared Q_PROPERTY or an existing dynamic property. A name the object does not have
// is refused with a warning on the console (a typo would otherwise create a new property).
bool write_member(QObject* object, const char* name, const QVariant& value);
