// Mined crystal: dark blue glassy facets that glow cyan toward their rims and pulse slowly.
uniform vec3 core_color = vec3(0.04, 0.22, 0.5);
uniform vec3 glow_color = vec3(0.25, 0.8, 1.0);
uniform float glow_energy = 1.6;
varying vec3 model_pos;

void vertex() {
    model_pos = VERTEX;
}

void fragment() {
    float facing = clamp(dot(NORMAL, VIEW), 0.0, 1.0);
    float rim = pow(1.0 - facing, 2.5);
    float pulse = 0.85 + 0.15 * sin(TIME * 1.3 + model_pos.y * 2.0);
    ALBEDO = core_color;
    METALLIC = 0.1;
    ROUGHNESS = 0.08;
    SPECULAR = 0.9;
    EMISSION = glow_color * glow_energy * (0.18 + rim) * pulse;
}
