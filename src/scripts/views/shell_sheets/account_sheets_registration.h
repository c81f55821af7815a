#pragma once
// Fills the kit's openers of the production sheet, the menu sheet, the planet switcher, the
// account and settings sheet and the sound details sheet. Called once from `register_views()`.
void register_account_sheets();
