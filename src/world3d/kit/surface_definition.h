#pragma once
// One named surface of the model material library: base texture, tint, metal and roughness,
// texture scale, and the look's finer keys with their defaults. `mid`, `emission`, `energy` and
// `shade` are read by the atlas only. Colours are sRGB (r, g, b). Plain value.
#include <QString>
#include <QVector3D>
#include <optional>

struct SurfaceDefinition {
    QString tex; // a texture name of AssetMaterials::TEX
    QVector3D tint;
    float metal = 0;
    float rough = 0.5f;
    float scale = 0.3f;
    float contrast = 0.85f;
    float normal = 0.7f;
    float wear = 0.8f;
    QVector3D wear_color{0.62f, 0.64f, 0.68f};
    float wear_metal = 1.0f;
    float wear_rough = 0.32f;
    float variation = 0.16f;
    float stripes = 0.0f;
    float desaturate = 0.0f;
    float grid = 0.0f;
    std::optional<float> mid; // the texture's mid level when unset
    QVector3D emission{0, 0, 0};
    float energy = 1.0f;
    float shade = 0.6f;
};

// A named glow: its colour (sRGB) and energy.
struct GlowDefinition {
    QVector3D color;
    float energy = 1.0f;
};
