// The beacon over the own system: a soft upright shaft of light, brightest at its foot and
// along its middle line, with a slow pulse running up.
render_mode unshaded, blend_add, cull_disabled, depth_draw_never, shadows_disabled, fog_disabled, ambient_light_disabled;
uniform vec3 color = vec3(0.2, 1.0, 0.82);

void fragment() {
    float across = clamp(abs(UV.x - 0.5) * 2.0, 0.0, 1.0);
    float up = clamp(1.0 - UV.y, 0.0, 1.0);
    float core = exp(-across * across * 30.0);
    float glow = exp(-across * across * 5.0) * 0.35;
    float pulse = 0.75 + 0.25 * sin(up * 9.0 - TIME * 2.4);
    float fall = pow(1.0 - up, 1.6);
    ALBEDO = mix(color, vec3(1.0), core * 0.4) * 1.4;
    ALPHA = (core * 1.6 + glow) * fall * pulse;
}
