#pragma once
// Fills the opener table's turning-model stage (kit_openers().model_stage). Called once from
// register_views().
void register_model_stage();
