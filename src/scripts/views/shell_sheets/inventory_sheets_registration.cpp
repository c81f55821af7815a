/*
 * Stores two lambdas in the shared opener table, so callers can open the inventory and rankings
 * sheets without including their headers.
 */
#include "inventory_sheets_registration.h"

#include "inventory_sheet.h"
#include "kit_openers.h"
#include "rankings_sheet.h"

void register_inventory_sheets() {
    KitOpeners& openers = kit_openers();
    openers.inventory_sheet = [](GameHost* host) { InventorySheet::open(host); };
    openers.rankings_sheet = [](GameHost* host, const QString& category) {
        RankingsSheet::open(host, category);
    };
}
