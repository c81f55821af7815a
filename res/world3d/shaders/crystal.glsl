// Mined crystal: dark glassy facets that glow toward their rims and pulse slowly. With
// use_mesh_height the glow also rises along the mesh's height (y_offset lifts the lowest vertex to
// 0, y_span is the height) and turns to core_color at the tip; glow scales all of it.
uniform vec3 base_color = vec3(0.04, 0.22, 0.5);
uniform vec3 glow_color = vec3(0.25, 0.8, 1.0);
uniform vec3 core_color = vec3(0.55, 0.95, 1.0);
uniform float glow = 1.6;
uniform float use_mesh_height = 0.0;
uniform float y_offset = 0.0;
uniform float y_span = 1.0;
varying vec3 model_pos;

void vertex() {
    model_pos = VERTEX;
}

void fragment() {
    float facing = clamp(dot(NORMAL, VIEW), 0.0, 1.0);
    float rim = pow(1.0 - facing, 2.5);
    float pulse = 0.85 + 0.15 * sin(TIME * 1.3 + model_pos.y * 2.0);
    float tip = step(0.5, use_mesh_height) * clamp((model_pos.y + y_offset) / max(y_span, 1e-3), 0.0, 1.0);
    ALBEDO = base_color;
    METALLIC = 0.1;
    ROUGHNESS = 0.08;
    SPECULAR = 0.9;
    EMISSION = mix(glow_color, core_color, tip * tip) * glow * (0.18 + rim + 0.4 * tip) * pulse;
}
