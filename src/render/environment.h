#pragma once
// What surrounds a viewport's scene: the background (a colour or a sky), ambient light (a
// colour, or from the sky), reflections (from the sky, or the ambient colour), fog, glow, tone
// mapping (linear or ACES with exposure and white point) and colour adjustments. Plain settings
// read by the renderer every frame; shared (std::shared_ptr) by viewports. Main thread only.
#include "sky.h"

#include <QVector3D>

struct Environment {
    enum class Background { Color, Sky };
    enum class AmbientSource { Color, Sky };
    enum class Tonemap { Linear, Aces };
    enum class GlowBlend { Additive, Screen, SoftLight, Replace };

    Background background = Background::Color;
    QVector3D background_color{0.3f, 0.3f, 0.3f};
    SkyPtr sky;
    float sky_energy = 1;

    AmbientSource ambient_source = AmbientSource::Color;
    QVector3D ambient_color{0, 0, 0};
    float ambient_energy = 1;
    bool reflections_from_sky = false;

    Tonemap tonemap = Tonemap::Linear;
    float exposure = 1;
    float white = 1;

    struct Glow {
        bool enabled = false;
        float intensity = 0.8f;
        float strength = 1;
        float bloom = 0;
        float hdr_threshold = 1;
        GlowBlend blend = GlowBlend::SoftLight;
    } glow;

    struct Fog {
        bool enabled = false;
        QVector3D color{0.5f, 0.6f, 0.7f};
        float density = 0.01f;
        float sky_affect = 1; // 0: the sky stays clear
        float sun_scatter = 0;
    } fog;

    struct Adjustments {
        bool enabled = false;
        float brightness = 1;
        float contrast = 1;
        float saturation = 1;
    } adjustments;
};

using EnvironmentPtr = std::shared_ptr<Environment>;
