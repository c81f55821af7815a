#pragma once
// The shipyard console ("scripts/views/shipyard_view"): ships or defences by a mode switch, the
// column of the shipyard's jobs, tiles of the unit types the planet may build, and the unit sheet
// with the picture or turning model, the stats, the amount controls, the build order and the
// melting-down of owned units.
//
// Made fresh by the game screen's console each time the tab opens and freed when it closes; it
// owns its sheet (freed with the view). Main thread only; replies that come after the view is gone
// are dropped.
#include "view_contract.h"

#include <QHash>
#include <QJsonObject>
#include <QPointer>
#include <qcorotask.h>

#include "shipyard_rules.h"

#include "bottom_sheet.h"
class KitButton;
class KitLabel;
class QBoxLayout;
class QSlider;
class QVBoxLayout;
class ReflowGrid;

class ShipyardView : public UnitConsoleView {
    Q_OBJECT
public:
    explicit ShipyardView(QWidget* parent = nullptr);
    ~ShipyardView() override;

    void _open_sheet(const QJsonObject& definition) override;
    // "ship" or "defense".
    void _set_mode(const QString& mode);
    void _rebuild();

    QString mode() const { return _mode; }
    BottomSheet* sheet() const { return _sheet; }
    ReflowGrid* grid() const { return _grid; }
    QWidget* hint_box() const { return _hints; }
    QWidget* queue_box() const { return _queue_box; }
    QWidget* split_box() const { return _split; }
    // Whether the columns stand side by side.
    bool beside() const { return _beside; }
    int amount(const QString& key) const { return _amounts.value(key, 1); }
    static shipyard_rules::Yard yard();
    // The ship jobs followed by the defence jobs.
    static QList<QJsonObject> yard_items();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString _category() const { return _mode == "defense" ? "defenses" : "ships"; }
    int _owned(const QString& key) const;
    QWidget* _tile(const QJsonObject& definition);
    QWidget* _picture(const QString& key, double min_height);
    void _rebuild_queue();
    void _apply_split();
    void _add_amount_controls(QVBoxLayout* col, const QJsonObject& definition, int slider_max, int affordable,
                              bool can_build);
    void _add_melt_down(QVBoxLayout* col, const QString& key, int owned);
    QCoro::Task<> _build(QString key, int amount, QPointer<KitButton> button);
    QCoro::Task<> _melt_down(QString kind, QString key, int amount);
    QCoro::Task<> _cancel(int item_id);
    void _follow_state();
    void _close_sheet();
    void _handle_options();

    QString _mode = "ship";
    QHash<QString, int> _amounts;
    QString _queue_sig = "-";
    QPointer<BottomSheet> _sheet;
    QJsonObject _sheet_def;
    QString _sheet_stamp;
    // The sheet asks to be built again after the refresh that follows its order.
    bool _rebuild_after_refresh = false;
    bool _beside = false;

    std::function<void(int)> _select_segment;
    QWidget* _split = nullptr;
    QBoxLayout* _split_layout = nullptr;
    QWidget* _queue_column = nullptr;
    QWidget* _unit_column = nullptr;
    QWidget* _queue_box = nullptr;
    QVBoxLayout* _queue_cards = nullptr;
    QWidget* _hints = nullptr;
    QVBoxLayout* _hint_column = nullptr;
    ReflowGrid* _grid = nullptr;
};
