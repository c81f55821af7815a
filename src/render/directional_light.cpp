/*
 * Copies the shadow settings after the Light3D part; the cast needs `copy` to be a
 * DirectionalLight.
 */
#include "directional_light.h"

void DirectionalLight::copy_to(Node3D* copy) const {
    Light3D::copy_to(copy);
    auto* l = static_cast<DirectionalLight*>(copy);
    l->_splits = _splits;
    l->_max_distance = _max_distance;
    l->_blur = _blur;
    l->_normal_bias = _normal_bias;
}
