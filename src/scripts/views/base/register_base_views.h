#pragma once
// Registers the base area: the base view ("scripts/views/base_view") in the view registry and the
// isometric base board (class "IsoBase") for check scenes. Called from `register_views()`.
void register_base_views();
