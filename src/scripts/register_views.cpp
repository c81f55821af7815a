#include "register_views.h"

#include "game_screen.h"
#include "login_screen.h"
#include "progression_registration.h"
#include "root_screen.h"
#include "view_registry.h"

void register_views() {
    ViewRegistry::add(RootScreen::LOGIN_SCREEN, [] { return new LoginScreen; });
    ViewRegistry::add(RootScreen::GAME_SCREEN, [] { return new GameScreen; });
    register_progression_views();
}
