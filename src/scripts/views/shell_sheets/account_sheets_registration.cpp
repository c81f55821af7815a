/*
 * Plain assignments into the object kit_openers() returns, so a second call merely overwrites the
 * same five fields; two sheets are wrapped in lambdas that drop whatever their open() returns.
 */
#include "account_sheets_registration.h"

#include "account_sheet.h"
#include "kit_openers.h"
#include "menu_sheet.h"
#include "production_sheet.h"
#include "sound_details_sheet.h"

void register_account_sheets() {
    KitOpeners& openers = kit_openers();
    openers.production_sheet = [](GameHost* host) { ProductionSheet::open(host); };
    openers.menu_sheet = menu_sheet::open_menu;
    openers.planet_switcher = menu_sheet::open_planet_switcher;
    openers.account_settings = AccountSheet::open;
    openers.sound_details = [](GameHost* host) { SoundDetailsSheet::open(host); };
}
