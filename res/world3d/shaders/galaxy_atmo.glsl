// The atmosphere shell around a planet: a rim of `color` that is brightest on the side facing
// the sun at the origin and fades into the night side; `strength` scales it.
render_mode unshaded, blend_add, depth_draw_never, shadows_disabled, fog_disabled, ambient_light_disabled;
uniform vec3 color = vec3(0.3, 0.6, 1.0);
uniform float strength = 1.0;

void fragment() {
    float facing = clamp(dot(NORMAL, VIEW), 0.0, 1.0);
    float rim = pow(1.0 - facing, 2.4) * smoothstep(0.0, 0.25, facing);
    float day = dot(NORMAL, normalize(-WORLD_POSITION));
    float lit = smoothstep(-0.35, 0.5, day);
    ALBEDO = color * 1.3;
    ALPHA = clamp(rim * lit * strength * 1.4, 0.0, 1.0);
}
