#pragma once
// The fleets console ("scripts/views/fleet_view"): the button that starts a new fleet, the rival
// fleets heading for the player with three ways to react, the player's own fleets with a live
// countdown and a recall button, and the ships and defences stationed on the current planet.
// Rebuilt from `GameState` at once and on every `state_updated`; it keeps no data of its own.
//
// Made fresh by the game screen each time the tab opens and freed when it closes; it owns its
// target sheet or fleet details (freed with the view), a unit card lives until it is closed. Main
// thread only; a recall answer that comes after the view is gone is dropped.
#include "view_contract.h"

#include <QJsonObject>
#include <QPointer>
#include <qcorotask.h>

#include "bottom_sheet.h"
class QVBoxLayout;
class KitLabel;

class FleetView : public ConsoleView {
    Q_OBJECT
public:
    explicit FleetView(QWidget* parent = nullptr);
    ~FleetView() override;

    void _rebuild();
    void _open_target_sheet();
    void _open_fleet_details(const QJsonObject& fleet);
    void _open_unit_card(const QString& key, bool ship, int count);
    // The send-fleet dialog on `coords` with the console as host and no owner.
    void _open_dialog(const QJsonObject& coords, const QString& mission = "attack");
    void _open_save_flight();

    QWidget* box() const { return _box; }
    BottomSheet* sheet() const { return _sheet; }

private:
    QWidget* _fleet_card(const QJsonObject& fleet);
    QWidget* _incoming_card(const QJsonObject& incoming);
    QWidget* _incoming_intel(const QJsonObject& incoming, bool spy);
    QWidget* _stationed_card(const QJsonObject& units, bool ships);
    QWidget* _ship_tile(const QString& key, int count, const QJsonObject& definition, bool ship);
    void _attach_countdown(KitLabel* label, std::function<QString()> text);
    QCoro::Task<> _recall(int fleet_id);
    void _show_sheet(QWidget* content);

    QWidget* _box = nullptr;
    QPointer<BottomSheet> _sheet;
};
