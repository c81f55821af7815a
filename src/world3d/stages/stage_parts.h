#pragma once
// Small pieces the stages build their scenes from: radial gradient textures, the lighting
// environment, directional lights by tilt and turn, additive unshaded materials, the effect
// layers over a stage and lookups below a model. Plain functions; the nodes and controls made
// belong to the parent given. Main thread only.
#include "environment.h"
#include "sky.h"
#include "stage_layer.h"
#include "standard_material.h"
#include "texture.h"

#include <QList>
#include <QPair>
#include <QVector3D>
#include <QVector4D>
#include <QWidget>
#include <functional>

class AnimationPlayer;
class DirectionalLight;
class Node3D;

namespace stage_parts {

// A square picture of `size` pixels with a radial gradient (share of the half side, colour).
QImage radial_gradient(int size, const QList<QPair<double, QVector4D>>& stops);
TexturePtr radial_texture(int size, const QList<QPair<double, QVector4D>>& stops);
// The soft white dot of the sparks: alpha 1 in the centre, 0.6 at 40 %, 0 at the edge.
TexturePtr spark_dot();

// Runs `stage` on the frame loop and lets pointer input pass through it: while `started` says
// no, a frame calls `start` once the stage stands in a tree or is shown; after that every frame
// calls `step` with its time.
void run_on_frames(QWidget* stage, std::function<bool()> started, std::function<void()> start,
                   std::function<void(double)> step);

// A gradient sky that the reflections take, a flat ambient light and filmic tone mapping (white
// at 6) with the given exposure.
EnvironmentPtr environment(std::shared_ptr<Sky> sky, const QVector3D& ambient, float ambient_energy,
                           float exposure);

// A light tilted `down` degrees below the horizon and turned `turn` degrees about the vertical.
DirectionalLight* add_light(Node3D* parent, double down, double turn, const QVector3D& colour, double energy,
                            double specular = 0.5);

// Unshaded, additive, no fog; textured, facing the camera when `billboard`.
StandardMaterialPtr additive_material(TexturePtr texture, bool billboard = false);
// The sparks' additive material: the spark dot, camera-facing as particles, tinted by their colours.
StandardMaterialPtr spark_material();

// Sets `layer` behind `stage` and keeps it there: beside the stage under its parent, just below
// it in the stacking order, grown past the stage's edges by the rays' reach, following the
// stage's place, size, visibility and parent. The layer goes with the stage. A stage without a
// parent holds the layer itself, over its own rectangle.
void follow_stage(QWidget* stage, StageLayer* layer);

// A layer control (the rays, the halo) in `tone` behind `stage`, free to paint past its edges.
template <class Layer> Layer* add_layer(QWidget* stage, const QVector3D& tone) {
    auto* layer = new Layer;
    layer->tone = tone;
    follow_stage(stage, layer);
    return layer;
}

// The first animation player below `model`; none when there is none or it holds no animation.
AnimationPlayer* first_player(Node3D* model);

} // namespace stage_parts
