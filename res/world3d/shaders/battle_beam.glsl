// Beams: ribbons from the instance origin along its y axis, facing the camera, width along x.
// Instance colour: rgb; custom: kind (0 laser, 1 trail, 2 arc, 3 ion), brightness, seed, time.
render_mode unshaded, blend_add, cull_disabled, depth_draw_never, shadows_disabled, fog_disabled, ambient_light_disabled;
varying vec4 tint;
varying vec4 look;

void vertex() {
    tint = COLOR;
    look = INSTANCE_CUSTOM;
}

void fragment() {
    float kind = look.x, bright = look.y, seed = look.z, t = look.w;
    float across = (UV.x - 0.5) * 2.0;
    float along = 1.0 - UV.y;
    float a = 0.0;
    vec3 c = tint.rgb;
    if (kind < 0.5) {
        float core = exp(-across * across * 40.0);
        float glow = exp(-across * across * 4.0) * 0.45;
        float pulse = 0.85 + 0.15 * sin(along * 40.0 - TIME * 30.0 + seed * 9.0);
        a = (core * 1.8 + glow) * pulse;
        c = mix(c, vec3(1.0), core * 0.6);
    } else if (kind < 1.5) {
        a = exp(-across * across * 6.0) * (0.3 + 0.7 * along);
    } else if (kind < 2.5) {
        float wig = sin(along * 31.0 + t * 47.0 + seed * 13.0) * 0.35 + sin(along * 73.0 - t * 61.0) * 0.2;
        float line = exp(-pow((across - wig) * 5.0, 2.0));
        a = line * 1.6 + exp(-across * across * 3.0) * 0.2;
        c = mix(c, vec3(1.0), line * 0.4);
    } else {
        float core = exp(-across * across * 18.0);
        float rings = 0.6 + 0.4 * sin(along * 60.0 - t * 25.0 + seed * 7.0);
        a = core * 1.3 * rings + exp(-across * across * 3.0) * 0.35;
    }
    a *= 1.0 - smoothstep(0.9, 1.0, abs(across));
    ALBEDO = c * bright;
    ALPHA = clamp(a, 0.0, 8.0);
}
