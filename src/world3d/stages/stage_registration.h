#pragma once
// Fills the opener table's reward crate and medal stage entries. Called once from
// register_views().
void register_stages();
