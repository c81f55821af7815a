#pragma once
// Registers the offline renderers' root classes, which their scene files under world3d/ name.
// Called once from register_views().
void register_offline_renderers();
