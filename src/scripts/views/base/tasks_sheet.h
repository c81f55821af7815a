#pragma once
// The content of the base view's tasks sheet "Aufgaben", built once from one tasks view: the story
// card, the current guide step, the steps of new colonies, today's daily tasks and the reset line.
// It does not update itself; guide, colony and story claims re-open the sheet through the view.
//
// Owned by the bottom sheet that shows it (the base view's sheet slot). Main thread. A claim's
// reply that arrives after its button or view is gone touches neither.
#include <QJsonObject>
#include <QPointer>
#include <QWidget>
#include <qcorotask.h>

class BaseView;
class KitButton;
class QVBoxLayout;

class TasksSheet : public QWidget {
    Q_OBJECT
public:
    TasksSheet(BaseView* view, const QJsonObject& tasks);

private:
    void _add_story(const QJsonObject& story);
    void _add_guide(const QJsonObject& tasks);
    void _add_colony(const QJsonObject& step);
    void _add_dailies(const QJsonObject& tasks);
    QWidget* _guide_card(const QJsonObject& guide);
    QWidget* _daily_card(const QJsonObject& daily);
    QWidget* _go_button(const QString& kind);
    KitButton* _claim_button(const QString& text);

    static QCoro::Task<> _claim_guide(QPointer<BaseView> view, QPointer<KitButton> button, QString kind,
                                      QString title);
    static QCoro::Task<> _claim_colony(QPointer<BaseView> view, QPointer<KitButton> button, int planet_id);
    static QCoro::Task<> _claim_daily(QPointer<BaseView> view, QPointer<KitButton> button, int daily_id,
                                      QString kind, QString name);

    QPointer<BaseView> _view;
    QVBoxLayout* _column = nullptr;
};
