/*
 * Hands the class registry a name and a factory for each offline renderer; nothing is built here,
 * as each factory makes a new object when called.
 */
#include "offline_renderers_registration.h"

#include "medal_film_strip.h"
#include "medal_icons.h"
#include "model_icons.h"
#include "model_preview.h"

#include "class_registry.h"

void register_offline_renderers() {
    ClassRegistry::add(MedalIcons::CLASS_NAME, [] { return new MedalIcons; });
    ClassRegistry::add(MedalFilmStrip::CLASS_NAME, [] { return new MedalFilmStrip; });
    ClassRegistry::add(ModelIcons::CLASS_NAME, [] { return new ModelIcons; });
    ClassRegistry::add(ModelPreview::CLASS_NAME, [] { return new ModelPreview; });
}
