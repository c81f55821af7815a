// The fog over unrevealed systems: the mask (one texel a cell, 1 revealed) decides where fog
// lies, drifting noise breaks its edge up so it thins out toward revealed space, and `fade`
// brings it in when it first appears. `layer` offsets the drift between the two planes.
render_mode unshaded, cull_disabled, depth_draw_never, shadows_disabled, fog_disabled, ambient_light_disabled;
uniform sampler2D mask;
uniform sampler2D noise_tex : hint_black;
uniform float layer = 0.0;
uniform float density = 1.0;
uniform vec2 map_size = vec2(100.0, 100.0);
uniform float fade = 1.0;

void fragment() {
    vec2 cell = WORLD_POSITION.xz + map_size * 0.5;
    vec2 uv = cell / map_size;
    float open = texture(mask, clamp(uv, vec2(0.0), vec2(1.0))).r;
    vec2 drift = vec2(TIME * (0.004 + layer * 0.003), TIME * (0.0025 - layer * 0.004));
    float n = texture(noise_tex, uv * (1.6 + layer * 1.1) + drift + layer * 0.31).r;
    float wisps = texture(noise_tex, uv * 4.3 - drift * 1.7).r;
    float cover = smoothstep(0.2, 0.75, 1.0 - open + (n - 0.5) * 0.55);
    vec2 inside = min(cell, map_size - cell);
    float edge = smoothstep(-4.0, 2.0, min(inside.x, inside.y));
    float body = mix(0.55, 1.0, n) * mix(0.8, 1.15, wisps);
    ALBEDO = mix(vec3(0.006, 0.008, 0.022), vec3(0.03, 0.022, 0.07), n * wisps);
    ALPHA = clamp(cover * body * density * fade * edge * 0.62, 0.0, 0.8);
}
