/*
 * Copies a light's settings onto a duplicate, after the base node has copied its own.
 */
#include "light_3d.h"

void Light3D::copy_to(Node3D* copy) const {
    Node3D::copy_to(copy);
    auto* l = static_cast<Light3D*>(copy);
    l->_color = _color;
    l->_energy = _energy;
    l->_specular = _specular;
    l->_cull_mask = _cull_mask;
    l->_shadow = _shadow;
    l->_lights_sky = _lights_sky;
}
