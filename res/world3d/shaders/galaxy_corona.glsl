// The corona around a sun: a camera-facing quad (sized by the node's scale) with a bright inner
// halo, soft streamers that turn slowly and a wide faint glow; `dim` lowers it.
render_mode unshaded, blend_add, cull_disabled, depth_draw_never, shadows_disabled, fog_disabled, ambient_light_disabled;
uniform sampler2D noise_tex : hint_black;
uniform vec3 sun_color = vec3(1.0, 0.86, 0.58);
uniform float dim = 1.0;

void vertex() {
    float size = length(MODEL_MATRIX[0].xyz);
    vec4 centre = VIEW_MATRIX * vec4(MODEL_MATRIX[3].xyz, 1.0);
    centre.xy += VERTEX.xy * size;
    POSITION = PROJECTION_MATRIX * centre;
}

void fragment() {
    vec2 p = (UV - 0.5) * 2.0;
    float r = length(p);
    float a = atan(p.y, p.x);
    // The sun's disc fills r < 1/3 of the quad.
    float x = max(r - 0.3, 0.0);
    float halo = exp(-x * 14.0) * 0.9;
    float wide = exp(-x * 3.2) * 0.25;
    vec2 q = vec2(a * 0.48 + TIME * 0.01, r * 0.6 - TIME * 0.02);
    float streak = texture(noise_tex, q).r * texture(noise_tex, vec2(a * 1.27 - TIME * 0.007, 0.3)).r;
    float rays = smoothstep(0.15, 0.6, streak) * exp(-x * 4.5) * 0.8;
    float edge = 1.0 - smoothstep(0.8, 1.0, r);
    ALBEDO = mix(sun_color, vec3(1.0), halo * 0.5) * 1.6 * dim;
    ALPHA = clamp((halo + wide + rays) * edge, 0.0, 1.0) * dim;
}
