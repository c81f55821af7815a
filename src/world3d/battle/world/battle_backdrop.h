#pragma once
// The fixed space backdrop of the battle: a nebula sky with a sun disc, three directional
// lights (sun, a cold shine from below, a fill), the environment's tone mapping and glow, and a
// large planet with its air shell below the battle whose look follows the battle's coordinates.
//
// Made once by the battle world at start-up (`build` adds its nodes under `parent`); only the
// planet placement changes with each build. The nodes belong to their parent; the materials
// and the environment to this object, which the world owns. Main thread only.
#include "battle_planet_look.h"

#include "environment.h"
#include "noise_texture.h"
#include "shader_material.h"

#include <QJsonObject>

class MeshNode;
class Node3D;

namespace Battle {

class BattleBackdrop {
public:
    void build(Node3D* parent, const NoiseTexturePtr& sky_noise, const NoiseTexturePtr& planet_noise);
    // The planet's look for the coordinates (empty: the default place, key 60).
    void place_planet(const QJsonObject& coords);

    EnvironmentPtr environment() const { return _environment; }
    const PlanetLook& look() const { return _look; }

    static ShaderMaterialPtr shader_mat(const QString& name, int priority = 0);

private:
    void _build_environment(Node3D* parent, const NoiseTexturePtr& sky_noise);
    void _build_planet(Node3D* parent, const NoiseTexturePtr& planet_noise);

    EnvironmentPtr _environment;
    ShaderMaterialPtr _sky, _sun_mat, _planet_mat, _atmo_mat;
    MeshNode* _planet = nullptr;
    MeshNode* _atmo = nullptr;
    MeshNode* _sun = nullptr;
    PlanetLook _look;
};

} // namespace Battle
