#pragma once
// Fills the model kit's entries of the opener table (the building sheet's model key). Called
// once from register_views().
void register_model_kit();
