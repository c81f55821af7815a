/*
 * Fills the view registry and the kit's opener table, mostly by handing over to one registration
 * function per area. The two screens are entered as lambdas, so nothing is built here: a screen
 * comes into being when ViewRegistry::create() is called with the same path, as RootScreen does
 * for the login and the game.
 */
#include "register_views.h"

#include "account_sheets_registration.h"
#include "galaxy_views.h"
#include "register_community_views.h"
#include "game_screen.h"
#include "login_screen.h"
#include "colony_bridge_registration.h"
#include "colony_world_registration.h"
#include "battle_bridge_registration.h"
#include "battle_world_registration.h"
#include "galaxy_bridge_registration.h"
#include "galaxy_world_registration.h"
#include "model_kit_registration.h"
#include "offline_renderers_registration.h"
#include "model_stage_registration.h"
#include "inventory_sheets_registration.h"
#include "kit_openers.h"
#include "register_base_views.h"
#include "register_console_views.h"
#include "progression_registration.h"
#include "root_screen.h"
#include "stage_registration.h"
#include "view_registry.h"

void register_views() {
    ViewRegistry::add(RootScreen::LOGIN_SCREEN, [] { return new LoginScreen; });
    ViewRegistry::add(RootScreen::GAME_SCREEN, [] { return new GameScreen; });
    // The opener receives a plain GameHost, while the probe belongs to GameScreen; a host of
    // another type, or a null one, fails the cast and the call does nothing.
    kit_openers().probes = [](GameHost* host) {
        if (auto* screen = qobject_cast<GameScreen*>(host)) screen->_run_probe();
    };
    register_account_sheets();
    register_inventory_sheets();
    register_base_views();
    register_console_views();
    register_galaxy_views();
    register_progression_views();
    register_community_views();
    register_model_kit();
    register_stages();
    register_model_stage();
    register_galaxy_world();
    register_colony_bridge();
    register_colony_world();
    register_offline_renderers();
    register_battle_world();
    register_battle_bridge();
    register_galaxy_bridge();
}
