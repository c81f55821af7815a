#pragma once
// Named groups of objects (`sheet_overlay`, `coach_anchor`, `back_handler`, ...).
//
// Membership is weak: a freed object drops out by itself. `members` lists the live ones in tree
// order (depth first through the parent chains, children in their stacking order). Main thread.
#include <QList>
#include <QObject>
#include <QString>

class NodeGroups {
public:
    static void add(QObject* node, const QString& group);
    static void remove(QObject* node, const QString& group);
    static bool contains(const QObject* node, const QString& group);
    static QList<QObject*> members(const QString& group);
    // Members that are widgets shown on screen (visible up to their window).
    static QList<QObject*> visible_members(const QString& group);
};
