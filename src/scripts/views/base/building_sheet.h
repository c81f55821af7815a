#pragma once
// The content of the base view's building sheet for one building key and strand: head, strand
// tabs, picture (3D stage, live frames or still), cost cards, build time, gain, climate hint,
// jump button, the levels table button, requirements, the job boxes and the upgrade button.
// Built once from the state at hand; the base view rebuilds it when the building stamp changes.
// Main thread; replies that arrive after the sheet or its view is gone are dropped.
#include "building_effect_rules.h"

#include <QImage>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>
#include <qcorotask.h>

class BaseView;
class FrameTimer;
class KitButton;
class PictureBox;

class BuildingSheet : public QWidget {
    Q_OBJECT
public:
    // The content for `key` on the strand asked for (fixed to one the planet can show), or null
    // when the catalogue has no such building.
    static BuildingSheet* make(BaseView* view, const QString& key, int strand);

    QString key() const { return _key; }
    int strand() const { return _strand; }
    // "level/jobs" of the strand when built.
    QString stamp() const { return _stamp; }
    KitButton* upgrade_button() const { return _upgrade_button; }

    // What the display formulas read from the current state and the game data.
    static building_effect_rules::Inputs effect_inputs();
    // The building stamp of (key, strand) in the current state.
    static QString current_stamp(const QString& key, int strand);

signals:
    // A job box reached its finish (once per box).
    void job_finished();

private:
    BuildingSheet(BaseView* view, const QString& key, const QJsonObject& definition, int strand);
    void _build(const QJsonObject& definition);
    QWidget* _picture_area(int level, bool working);
    QWidget* _strand_tabs(const QList<int>& strands, const QList<QJsonObject>& jobs);
    QWidget* _cost_cards(const QJsonObject& cost);
    QWidget* _jump_button();
    QWidget* _job_box(const QJsonObject& job, int level, bool has_followers);
    QWidget* _full_panel(qint64 max_level);
    KitButton* _make_upgrade(const QJsonObject& cost, const QJsonObject& definition, int level, int next);
    void _tick_live();
    QCoro::Task<> _upgrade();
    QCoro::Task<> _cancel(int item_id);

    QPointer<BaseView> _view;
    QString _key;
    int _strand = 0;
    QString _stamp;
    bool _multi = false;
    KitButton* _upgrade_button = nullptr;
    PictureBox* _live_box = nullptr;
    QImage _live_sheet;
    FrameTimer* _live_timer = nullptr;
    int _live_frame = 0;
};
