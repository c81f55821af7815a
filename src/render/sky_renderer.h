#pragma once
// Draws a sky: behind the scene (a full-screen triangle at the far plane, after the opaque
// surfaces so hidden pixels are not shaded) and into its reflection cube map. The frame's
// uniform block must be bound. Main thread, context current.
#include <QMatrix4x4>
#include <QVector4D>

class Sky;

class SkyRenderer {
public:
    struct Sun {
        QVector4D direction; // towards the sun, w 1 when there is one
        QVector4D color;
    };
    // `view_projection` of the camera without its translation.
    static void draw_background(Sky& sky, const QMatrix4x4& view_projection, const Sun& sun);
    // Redraws the cube map and its mip levels when the sky changed; restores no state.
    static void update_radiance(Sky& sky, const Sun& sun, bool hdr);
};
