#pragma once
// Fills the social sheets' entries of the kit's opener table. Called once from `register_views()`.
void register_community_views();
