#pragma once
// The levels table of one building: every level of its range with cost, build time with the
// planet's current infrastructure and yield, and the way back to the building sheet. Built once
// when opened; it does not update itself. Main thread.
#include <QJsonObject>
#include <QPointer>
#include <QWidget>

class BaseView;

class LevelsTable : public QWidget {
    Q_OBJECT
public:
    LevelsTable(BaseView* view, const QString& key, const QJsonObject& definition);

private:
    QWidget* _row(int n, int current, const QJsonObject& definition);

    QPointer<BaseView> _view;
    QString _key;
};
