#pragma once
// The cascades of a directional light's shadow: the camera's view range up to the shadow's
// maximum distance is cut into 1, 2 or 4 slices; each slice gets an orthographic light view
// around its bounding sphere (snapped to whole shadow texels so the shadow does not crawl when
// the camera moves), pulled back towards the light far enough to take in every caster, and one
// rectangle of the shadow atlas. Plain functions; any thread.
#include <QMatrix4x4>
#include <QRect>
#include <QVector3D>
#include <QVector4D>
#include <vector>

struct CascadeInput {
    QMatrix4x4 camera_world; // the camera's node transform
    QMatrix4x4 camera_projection;
    float camera_near = 0.05f;
    float camera_far = 100;
    QVector3D light_direction; // where the light travels
    float max_distance = 100;
    int splits = 4;
    int atlas_size = 2048;
    float caster_reach = 0; // the lowest dot(point, light direction) of any caster
};

struct Cascade {
    QMatrix4x4 view_projection; // world to the cascade's clip space (for drawing casters)
    QMatrix4x4 atlas_matrix;    // world to atlas coordinates and depth, all 0..1
    QRect viewport;             // pixels of the atlas
    QVector4D atlas_rect;       // offset xy, size zw in atlas coordinates
    float split_far = 0;        // view depth where the cascade ends
    float texel_world = 0;      // world size of one shadow texel
};

std::vector<Cascade> compute_cascades(const CascadeInput& input);
