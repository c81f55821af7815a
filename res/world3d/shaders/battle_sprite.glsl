// Effect sprites: camera-facing quads sized by the instance transform. Instance colour: rgba;
// custom: shape (0 glow, 1 fire, 2 ring, 3 flare, 4 plasma), age 0..1, seed, brightness.
render_mode unshaded, blend_add, cull_disabled, depth_draw_never, shadows_disabled, fog_disabled, ambient_light_disabled;
varying vec4 tint;
varying vec4 look;

void vertex() {
    vec4 centre = VIEW_MATRIX * vec4(MODEL_MATRIX[3].xyz, 1.0);
    float size = length(MODEL_MATRIX[0].xyz);
    float spin = INSTANCE_CUSTOM.z * 6.2831 + INSTANCE_CUSTOM.y * 1.3;
    vec2 v = VERTEX.xy;
    if (INSTANCE_CUSTOM.x > 0.5 && INSTANCE_CUSTOM.x < 1.5) v = mat2(vec2(cos(spin), sin(spin)), vec2(-sin(spin), cos(spin))) * v;
    centre.xy += v * size;
    POSITION = PROJECTION_MATRIX * centre;
    tint = COLOR;
    look = INSTANCE_CUSTOM;
}

float blob(vec2 p, float seed) {
    float a = atan(p.y, p.x);
    float wob = 0.16 * sin(a * 3.0 + seed * 17.0) + 0.1 * sin(a * 5.0 - seed * 11.0) + 0.06 * sin(a * 9.0 + seed * 5.0);
    return length(p) * (1.0 + wob);
}

void fragment() {
    vec2 p = (UV - 0.5) * 2.0;
    float r = length(p);
    float shape = look.x, age = look.y, seed = look.z, bright = look.w;
    float a = 0.0;
    vec3 c = tint.rgb;
    if (shape < 0.5) {
        a = exp(-r * r * 5.5) * 0.9 + exp(-r * r * 30.0) * 0.6;
    } else if (shape < 1.5) {
        float b = blob(p, seed);
        float body = 1.0 - smoothstep(0.35, 0.95, b);
        float inner = exp(-b * b * 7.0);
        a = body * (0.55 + 0.45 * inner);
        c = mix(c, vec3(1.0, 0.95, 0.8), inner * (1.0 - age) * 0.5);
    } else if (shape < 2.5) {
        a = exp(-pow((r - 0.78) * 9.0, 2.0)) + exp(-r * r * 8.0) * 0.08;
    } else if (shape < 3.5) {
        float streak = exp(-abs(p.y) * 28.0) * exp(-abs(p.x) * 2.2) + exp(-abs(p.x) * 28.0) * exp(-abs(p.y) * 2.2) * 0.6;
        a = exp(-r * r * 14.0) * 1.2 + exp(-r * 3.5) * 0.3 + streak * 0.8;
    } else {
        float core = exp(-r * r * 24.0);
        float halo = exp(-r * r * 4.0) * 0.5;
        float flick = 0.85 + 0.15 * sin(TIME * 40.0 + seed * 31.0);
        a = (core * 1.6 + halo) * flick;
        c = mix(c, vec3(1.0), core * 0.6);
    }
    a *= 1.0 - smoothstep(0.85, 1.0, r);
    ALBEDO = c * bright;
    ALPHA = clamp(a * tint.a, 0.0, 8.0);
}
