#pragma once
// The inventory sheet ("Inventar") of the game screen: the unredeemed items in groups of equal
// items under their categories, each group with its redeem button; a boost first asks which job it
// shall shorten (the boost picker), and a redeem shows the reward popup and refills the list in
// place. The sheet takes the game screen's sheet slot.
//
// A class of static operations. Every flow holds what it touches by QPointer and ends quietly when
// the sheet, the row's button or the game screen is gone after a wait. Main thread only.
#include "inventory_rules.h"

#include <QJsonObject>
#include <QPointer>
#include <qcorotask.h>

class GameHost;
class KitButton;
class KitLabel;
class QWidget;

class InventorySheet {
public:
    InventorySheet() = delete;

    // Builds the sheet, waits for its list, then opens it in the host's sheet slot (freeing the
    // sheet the slot held).
    static QCoro::Task<> open(QPointer<GameHost> host);
    // Loads the list into `box` (the sheet's column, after its head and hint).
    static QCoro::Task<> fill(QPointer<QWidget> box, QPointer<KitLabel> hint, QPointer<GameHost> host);
    // Decides the job a boost acts on; `go` false: do not redeem.
    static QCoro::Task<inventory_rules::BoostDecision> pick_boost_target(QPointer<GameHost> host, int item_id,
                                                                         QString kind, QJsonObject item);

private:
    static QWidget* row(const inventory_rules::ItemGroup& group, bool storage_full, QPointer<QWidget> box,
                        QPointer<KitLabel> hint, QPointer<GameHost> host);
    static QCoro::Task<> redeem(QPointer<KitButton> button, QJsonObject item, QPointer<QWidget> box,
                                QPointer<KitLabel> hint, QPointer<GameHost> host);
};
