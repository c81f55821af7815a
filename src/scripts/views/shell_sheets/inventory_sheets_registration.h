#pragma once
// Fills the opener table's inventory and rankings sheets. Called once from `register_views()`.
void register_inventory_sheets();
