/*
 * Points the entries of the shared opener table at the SocialSheets coroutines, then lets the
 * alliance module register its own.
 */
#include "register_community_views.h"

#include "alliance_openers.h"
#include "kit_openers.h"
#include "social_sheets.h"

void register_community_views() {
    KitOpeners& k = kit_openers();
    // The returned task is dropped: a QCoro task starts at once and runs on without its handle, so
    // these calls do not wait for the sheet.
    k.open_trade = [](QWidget* host) { SocialSheets::open_trade(host); };
    k.open_trade_routes = [](QWidget* host) { SocialSheets::open_trade_routes(host); };
    k.open_trade_history = [](QWidget* host) { SocialSheets::open_trade_history(host); };
    k.open_missions = [](QWidget* host) { SocialSheets::open_missions(host); };
    k.open_bounties = [](QWidget* host) { SocialSheets::open_bounties(host); };
    k.open_achievements = [](QWidget* host) { SocialSheets::open_achievements(host); };
    k.open_profile = [](QWidget* host, int user_id, const QString& name) {
        SocialSheets::open_profile(host, user_id, name);
    };
    register_alliance_openers();
}
