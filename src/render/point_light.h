#pragma once
// A light at the node's position that reaches `range` (times the node's world x scale is not
// applied: the range is in world units) and falls off as (1 - distance / range) ^ attenuation.
// Point lights cast no shadows. See Node3D for ownership and threads.
#include "light_3d.h"

class PointLight : public Light3D {
    Q_OBJECT
public:
    explicit PointLight(Node3D* parent = nullptr) : Light3D(parent) {}

    float range() const { return _range; }
    void set_range(float range) { _range = range; }
    float attenuation() const { return _attenuation; }
    void set_attenuation(float attenuation) { _attenuation = attenuation; }

protected:
    Node3D* make_copy() const override { return new PointLight(); }
    void copy_to(Node3D* copy) const override;

private:
    float _range = 5, _attenuation = 1;
};
