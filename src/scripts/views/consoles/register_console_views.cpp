/*
 * Maps each view path to a factory, so a console is built only when its factory runs.
 */
#include "register_console_views.h"

#include "research_view.h"
#include "shipyard_view.h"
#include "view_registry.h"

void register_console_views() {
    ViewRegistry::add("scripts/views/research_view", [] { return new ResearchView; });
    ViewRegistry::add("scripts/views/shipyard_view", [] { return new ShipyardView; });
}
