#pragma once
// Registers the research and shipyard consoles with the view registry.
void register_console_views();
