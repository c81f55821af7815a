/*
 * Routes the opener table's model-stage entry to `ModelStage::create`, passing a null result on
 * unchanged.
 */
#include "model_stage_registration.h"

#include "kit_openers.h"
#include "model_stage.h"

void register_model_stage() {
    kit_openers().model_stage = [](const QString& key, const QString& kind, bool active, bool dimmed) -> QWidget* {
        return ModelStage::create(key, kind, active, dimmed);
    };
}
