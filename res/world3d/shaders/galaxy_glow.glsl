// An engine glow: a camera-facing quad (sized by the node's scale) with a hot core and a soft
// halo in `color`; `pulse` sets how strongly it flickers.
render_mode unshaded, blend_add, cull_disabled, depth_draw_never, shadows_disabled, fog_disabled, ambient_light_disabled;
uniform vec3 color = vec3(1.0, 0.7, 0.28);
uniform float strength = 1.0;
uniform float pulse = 1.0;

void vertex() {
    float size = length(MODEL_MATRIX[0].xyz);
    vec4 centre = VIEW_MATRIX * vec4(MODEL_MATRIX[3].xyz, 1.0);
    centre.xy += VERTEX.xy * size;
    POSITION = PROJECTION_MATRIX * centre;
}

void fragment() {
    vec2 p = (UV - 0.5) * 2.0;
    float r2 = dot(p, p);
    float core = exp(-r2 * 40.0);
    float halo = exp(-r2 * 7.0) * 0.5;
    float flicker = 1.0 - pulse * 0.25 * (0.5 + 0.5 * sin(TIME * 13.0 + MODEL_MATRIX[3].x * 3.0));
    ALBEDO = mix(color, vec3(1.0), core * 0.6) * 1.5;
    ALPHA = clamp((core * 1.4 + halo) * strength * flicker * (1.0 - smoothstep(0.7, 1.0, sqrt(r2))), 0.0, 1.0);
}
