#include "register_community_views.h"

#include "kit_openers.h"
#include "social_sheets.h"

void register_community_views() {
    KitOpeners& k = kit_openers();
    k.open_trade = [](QWidget* host) { SocialSheets::open_trade(host); };
    k.open_trade_routes = [](QWidget* host) { SocialSheets::open_trade_routes(host); };
    k.open_trade_history = [](QWidget* host) { SocialSheets::open_trade_history(host); };
    k.open_missions = [](QWidget* host) { SocialSheets::open_missions(host); };
}
