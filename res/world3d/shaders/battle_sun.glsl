// The sun: a camera-facing square far away, a white-hot disc inside a warm corona and a wide,
// faint glare with soft rays.
render_mode unshaded, blend_add, cull_disabled, depth_draw_never, shadows_disabled, fog_disabled, ambient_light_disabled;

void vertex() {
    vec4 centre = VIEW_MATRIX * vec4(MODEL_MATRIX[3].xyz, 1.0);
    float size = length(MODEL_MATRIX[0].xyz);
    centre.xy += VERTEX.xy * size;
    POSITION = PROJECTION_MATRIX * centre;
}

void fragment() {
    vec2 p = (UV - 0.5) * 2.0;
    float r = length(p);
    float disc = 1.0 - smoothstep(0.028, 0.034, r);
    float corona = exp(-r * 38.0) * 1.6;
    float glare = exp(-r * 7.0) * 0.35;
    float a = atan(p.y, p.x);
    float rays = (0.5 + 0.5 * sin(a * 9.0)) * (0.5 + 0.5 * sin(a * 23.0 + 1.3)) * exp(-r * 12.0) * 0.5;
    float edge = 1.0 - smoothstep(0.7, 1.0, r);
    vec3 hot = vec3(1.0, 0.97, 0.9) * disc * 6.0;
    vec3 warm = vec3(1.0, 0.72, 0.42) * (corona + glare + rays);
    ALBEDO = (hot + warm) * edge;
    ALPHA = 1.0;
}
