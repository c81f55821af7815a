/*
 * Routes the opener table's tier_key entry to AssetMaterials.
 */
#include "model_kit_registration.h"

#include "asset_materials.h"
#include "kit_openers.h"

void register_model_kit() {
    kit_openers().tier_key = [](const QString& key, int level) { return AssetMaterials::tier_key(key, level); };
}
