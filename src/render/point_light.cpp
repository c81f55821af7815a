/*
 * Copies the point light's own settings after those of its base.
 */
#include "point_light.h"

void PointLight::copy_to(Node3D* copy) const {
    Light3D::copy_to(copy);
    auto* l = static_cast<PointLight*>(copy);
    l->_range = _range;
    l->_attenuation = _attenuation;
}
