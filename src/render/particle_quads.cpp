/*
 * Assembles a StandardMaterial through its setters: transparency is Alpha in both variants, and
 * additive changes nothing but how the result is blended.
 */
#include "particle_quads.h"

StandardMaterialPtr particle_quads(TexturePtr dot, bool additive) {
    auto m = StandardMaterial::create();
    m->set_albedo_texture(std::move(dot));
    m->set_unshaded(true);
    m->set_vertex_color_albedo(true);
    m->set_billboard(StandardMaterial::Billboard::Particles);
    m->set_transparency(StandardMaterial::Transparency::Alpha);
    if (additive) m->set_blend_mode(StandardMaterial::BlendMode::Add);
    return m;
}
