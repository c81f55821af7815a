/*
 * Keeps one process-wide table from group names to weak pointers. A freed object leaves a null
 * entry behind, which is swept out when members or remove next goes through that group. Tree order
 * is worked out from the parent chains on each call to members, so moving an object in the tree
 * needs no update here.
 */
#include "node_groups.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <algorithm>

namespace {
QHash<QString, QList<QPointer<QObject>>>& groups() {
    static QHash<QString, QList<QPointer<QObject>>> table;
    return table;
}

// Path of child indices from the root; comparing paths gives tree order.
QList<int> tree_path(const QObject* node) {
    // The root counts as 0, so the second child of the root's first child gets [0, 0, 1]. A parent
    // sorts before its children because its path is a prefix of theirs.
    QList<int> path;
    for (const QObject* o = node; o; o = o->parent()) {
        const QObject* parent = o->parent();
        path.prepend(parent ? int(parent->children().indexOf(const_cast<QObject*>(o))) : 0);
    }
    return path;
}

void prune(QList<QPointer<QObject>>& list) {
    list.removeIf([](const QPointer<QObject>& p) { return p.isNull(); });
}
} // namespace

void NodeGroups::add(QObject* node, const QString& group) {
    if (!node || contains(node, group)) return;
    groups()[group].append(node);
}

void NodeGroups::remove(QObject* node, const QString& group) {
    auto it = groups().find(group);
    if (it == groups().end()) return;
    it->removeIf([node](const QPointer<QObject>& p) { return p.isNull() || p == node; });
}

bool NodeGroups::contains(const QObject* node, const QString& group) {
    auto it = groups().constFind(group);
    if (it == groups().constEnd() || !node) return false;
    return std::any_of(it->begin(), it->end(), [node](const QPointer<QObject>& p) { return p == node; });
}

QList<QObject*> NodeGroups::members(const QString& group) {
    auto it = groups().find(group);
    if (it == groups().end()) return {};
    prune(*it);
    QList<QObject*> out;
    for (const auto& p : *it) out.append(p.data());
    // Objects under different roots can have equal paths, since a root is 0 in each tree; the
    // stable sort keeps these in the order they were added.
    std::stable_sort(out.begin(), out.end(),
                     [](QObject* a, QObject* b) { return tree_path(a) < tree_path(b); });
    return out;
}

QList<QObject*> NodeGroups::visible_members(const QString& group) {
    QList<QObject*> out;
    for (QObject* o : members(group))
        if (auto* w = qobject_cast<QWidget*>(o); w && w->isVisible()) out.append(o);
    return out;
}
