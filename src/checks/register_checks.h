#pragma once
// Adds the check scenes' root classes to the class registry, by the names their scene files under
// res/checks/ give. Called from main after register_views().
void register_checks();
