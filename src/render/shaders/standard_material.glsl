// The standard physically based material; its options arrive as defines.
uniform vec4 albedo_color;
uniform sampler2D albedo_texture;
uniform float metallic;
uniform float roughness;
uniform float specular;
uniform vec3 emission;
uniform float emission_energy;
uniform float alpha_scissor_threshold;

void fragment() {
    vec4 albedo = albedo_color;
#ifdef ALBEDO_TEXTURE
    albedo *= texture(albedo_texture, UV);
#endif
#ifdef VERTEX_COLOR_ALBEDO
    albedo *= COLOR;
#endif
    ALBEDO = albedo.rgb;
    ALPHA = albedo.a;
    METALLIC = metallic;
    ROUGHNESS = roughness;
    SPECULAR = specular;
    EMISSION = emission * emission_energy;
    ALPHA_SCISSOR_THRESHOLD = alpha_scissor_threshold;
}
