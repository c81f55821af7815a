#pragma once
// Base of the lights: colour (linear), energy, the share of specular highlights, the render
// layers it lights (a mask against GeometryNode::layers), whether it casts shadows and whether
// it also lights the sky (sky shaders see the first such directional light as their sun).
// See Node3D for ownership and threads.
#include "node_3d.h"

#include <QVector3D>

class Light3D : public Node3D {
    Q_OBJECT
public:
    explicit Light3D(Node3D* parent = nullptr) : Node3D(parent) {}

    QVector3D color() const { return _color; }
    void set_color(const QVector3D& rgb) { _color = rgb; }
    float energy() const { return _energy; }
    void set_energy(float energy) { _energy = energy; }
    float specular() const { return _specular; }
    void set_specular(float amount) { _specular = amount; }
    quint32 cull_mask() const { return _cull_mask; }
    void set_cull_mask(quint32 mask) { _cull_mask = mask; }
    bool shadow_enabled() const { return _shadow; }
    void set_shadow_enabled(bool on) { _shadow = on; }
    bool lights_sky() const { return _lights_sky; }
    void set_lights_sky(bool on) { _lights_sky = on; }

protected:
    void copy_to(Node3D* copy) const override;

private:
    QVector3D _color{1, 1, 1};
    float _energy = 1, _specular = 0.5f;
    quint32 _cull_mask = 0xFFFFFFFFu;
    bool _shadow = false, _lights_sky = true;
};
