#pragma once
// The technology tree: the server's tree of the catalogue for the current planet, grouped into
// levels by depth in the chain of requirements. Loads when it is made and on every
// `state_updated`, one load at a time, and redraws only when the fingerprint changes.
//
// Made by the research console as its tree pane and owned by it. Main thread only; a reply that
// comes after the view is gone touches nothing.
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>
#include <qcorotask.h>

class QVBoxLayout;

class TechTreeView : public QWidget {
    Q_OBJECT
public:
    explicit TechTreeView(QWidget* parent = nullptr);
    // Fetches the tree and draws it; nothing while a load is under way.
    void _reload();
    // Draws the node list when its fingerprint changed.
    void _rebuild();

    bool loading() const { return _loading; }
    QWidget* list_box() const { return _list; }
    QString drawn() const { return _drawn; }

private:
    QCoro::Task<> _load();
    void _clear();
    void _show_message(const QString& text);
    QWidget* _node_card(const QJsonObject& node, const QStringList& opened_by);
    QWidget* _requirement_line(const QJsonObject& requirement);

    QJsonArray _tree;
    QString _filter;
    bool _loading = false;
    QString _drawn;
    QWidget* _list = nullptr;
    QVBoxLayout* _list_column = nullptr;
};
