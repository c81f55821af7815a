// A nebula plane: two layers of noise, one warping the other, drifting slowly, mixed between
// two colours and fading out toward `extent` from the centre.
render_mode unshaded, blend_add, cull_disabled, depth_draw_never, shadows_disabled, fog_disabled, ambient_light_disabled;
uniform sampler2D noise_tex : hint_black;
uniform float scale = 0.01;
uniform float strength = 0.4;
uniform float extent = 60.0;
uniform vec2 offset = vec2(0.0, 0.0);
uniform vec3 col_a = vec3(0.16, 0.1, 0.42);
uniform vec3 col_b = vec3(0.05, 0.3, 0.5);

void fragment() {
    vec2 p = WORLD_POSITION.xz * scale + offset;
    vec2 drift = vec2(TIME * 0.0021, -TIME * 0.0013);
    float warp = texture(noise_tex, p * 0.6 + drift).r;
    float n = texture(noise_tex, p + vec2(warp * 0.35, -warp * 0.22) - drift).r;
    float m = texture(noise_tex, p * 2.3 + vec2(0.37, 0.71)).r;
    float cloud = smoothstep(0.36, 0.85, n) * (0.6 + 0.6 * m);
    float fade = 1.0 - smoothstep(extent * 0.45, extent, length(WORLD_POSITION.xz));
    ALBEDO = mix(col_a, col_b, smoothstep(0.3, 0.75, warp)) * 1.6;
    ALPHA = clamp(cloud * strength * fade, 0.0, 1.0);
}
