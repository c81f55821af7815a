#pragma once
// The demo's glTF model, written with tinygltf: a tower whose head turns and bobs (animation
// "work"), with a glowing band. Returns false when the file cannot be written.
#include <QString>

bool write_demo_model(const QString& path);
