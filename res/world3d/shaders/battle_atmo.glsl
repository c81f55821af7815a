// The planet's air shell: an additive glow strongest at the limb and on the lit side, fading
// through the terminator.
render_mode unshaded, blend_add, depth_draw_never, shadows_disabled, fog_disabled, ambient_light_disabled;
uniform vec3 sun_dir = vec3(-0.82, 0.42, -0.35);
uniform vec3 color = vec3(0.32, 0.6, 1.0);
varying vec3 local_n;

void vertex() {
    local_n = normalize(VERTEX);
}

void fragment() {
    vec3 wn = normalize(NORMAL);
    vec3 v = normalize(CAMERA_POSITION - WORLD_POSITION);
    float facing = clamp(dot(wn, v), 0.0, 1.0);
    float limb = pow(1.0 - facing, 3.0);
    float edge = smoothstep(0.0, 0.12, facing); // thin out toward the very edge of the shell
    float lit = smoothstep(-0.3, 0.45, dot(normalize(local_n), normalize(sun_dir)));
    ALBEDO = color * 1.6;
    ALPHA = limb * edge * (0.15 + 0.85 * lit);
}
