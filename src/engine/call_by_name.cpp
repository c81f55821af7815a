/*
 * Resolves a name through the object's meta-object, then invokes, reads or writes what it finds,
 * so the caller needs no type of the callee. A hook call looks the method up by name and argument
 * count, converts a copy of the arguments and invokes directly on the calling thread. Failure
 * shows only in the return value, except that writing an unknown name also prints a warning.
 */
#include "call_by_name.h"

#include "console.h"

#include <QMetaMethod>
#include <QMetaObject>

namespace {
int find_method(const QMetaObject* meta, const char* name, int arg_count) {
    // Counts down because a class's own methods are indexed after the inherited ones, so the most
    // derived match wins.
    for (int i = meta->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod m = meta->method(i);
        if (m.methodType() == QMetaMethod::Signal || m.methodType() == QMetaMethod::Constructor) continue;
        if (m.name() == name && (arg_count < 0 || m.parameterCount() == arg_count)) return i;
    }
    return -1;
}
} // namespace

bool has_hook(const QObject* object, const char* name) {
    return object && find_method(object->metaObject(), name, -1) >= 0;
}

QVariant call_hook(QObject* object, const char* name, const QVariantList& args) {
    if (!object || args.size() > 10) return {};
    const int index = find_method(object->metaObject(), name, int(args.size()));
    if (index < 0) return {};
    const QMetaMethod method = object->metaObject()->method(index);

    QVariantList converted = args;
    // These hold bare pointers into `converted`, which must stay alive and unresized until invoke
    // returns. Ten is the most arguments invoke takes, hence the size check above.
    QGenericArgument generic[10];
    for (int i = 0; i < converted.size(); ++i) {
        const QMetaType type = method.parameterMetaType(i);
        if (type.id() != QMetaType::QVariant) {
            if (!converted[i].convert(type)) return {};
            generic[i] = QGenericArgument(type.name(), converted[i].constData());
        } else {
            // A QVariant parameter receives the variant itself rather than its content.
            generic[i] = QGenericArgument("QVariant", &converted[i]);
        }
    }
    const QMetaType return_type = method.returnMetaType();
    QVariant result;
    QGenericReturnArgument ret;
    if (return_type.isValid() && return_type.id() != QMetaType::Void) {
        // Gives invoke a constructed value of the return type to write into; a void method leaves
        // `result` invalid.
        result = QVariant(return_type);
        ret = return_type.id() == QMetaType::QVariant ? QGenericReturnArgument("QVariant", &result)
                                                     : QGenericReturnArgument(return_type.name(), result.data());
    }
    const bool ok = method.invoke(object, Qt::DirectConnection, ret, generic[0], generic[1], generic[2],
                                  generic[3], generic[4], generic[5], generic[6], generic[7], generic[8],
                                  generic[9]);
    return ok ? result : QVariant();
}

QVariant read_member(const QObject* object, const char* name) {
    if (!object) return {};
    return object->property(name);
}

bool write_member(QObject* object, const char* name, const QVariant& value) {
    if (!object) return false;
    const int index = object->metaObject()->indexOfProperty(name);
    if (index >= 0) return object->metaObject()->property(index).write(object, value);
    if (object->dynamicPropertyNames().contains(name)) {
        // setProperty returns false for dynamic properties even when it stores the value, so its
        // result is not passed on.
        object->setProperty(name, value);
        return true;
    }
    console_warning(QString("Unbekanntes Mitglied %1 von %2").arg(QString::fromLatin1(name),
                                                                  QString::fromLatin1(object->metaObject()->className())));
    return false;
}
