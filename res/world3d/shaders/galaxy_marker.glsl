// Rings under the stars, on flat squares in the map plane: one pattern per kind (0 settled,
// 1 own, 2 alien nest, 3 federation, 4 debris, 5 fleet destination, 6 focus). Instance colour:
// rgb and an intensity; custom: kind, phase. `detail` (1 near, 0 far) thickens and simplifies
// the rings far away; `billboard` 1 turns the square to face the camera.
render_mode unshaded, blend_add, cull_disabled, depth_draw_never, shadows_disabled, fog_disabled, ambient_light_disabled;
uniform float size_scale = 1.0;
uniform float detail = 1.0;
uniform float billboard = 0.0;
varying vec4 tint;
varying vec2 kind_phase;

void vertex() {
    VERTEX.xz *= size_scale;
    if (billboard > 0.5) {
        float size = length(MODEL_MATRIX[0].xyz);
        vec4 centre = VIEW_MATRIX * vec4(MODEL_MATRIX[3].xyz, 1.0);
        centre.xy += vec2(VERTEX.x, -VERTEX.z) * size;
        POSITION = PROJECTION_MATRIX * centre;
    } else {
        // Written on both paths: a shader that writes POSITION anywhere is placed by it alone.
        POSITION = PROJECTION_MATRIX * VIEW_MATRIX * MODEL_MATRIX * vec4(VERTEX, 1.0);
    }
    tint = COLOR;
    kind_phase = INSTANCE_CUSTOM.xy;
}

float band(float r, float radius, float width) {
    return 1.0 - smoothstep(width * 0.5, width, abs(r - radius));
}

void fragment() {
    vec2 p = (UV - 0.5) * 2.0;
    float r = length(p);
    float a = atan(p.y, p.x);
    int kind = int(kind_phase.x + 0.5);
    float ph = kind_phase.y * 6.2831;
    float w = mix(0.16, 0.07, detail);
    float v = 0.0;
    if (kind == 0) {
        v = band(r, 0.82, w);
    } else if (kind == 1) {
        v = band(r, 0.86, w) + band(r, 0.66, w * 0.6) * 0.6 * detail;
        v += band(r, 0.96, w * 0.5) * step(0.6, fract(a * 1.909 + TIME * 0.15 + ph)) * detail;
        v *= 0.85 + 0.15 * sin(TIME * 2.0 + ph);
    } else if (kind == 2) {
        float teeth = step(0.5, fract(a * 2.546 - TIME * 0.3 + ph));
        v = band(r, 0.82, w) * mix(1.0, 0.35 + 0.65 * teeth, detail);
        v *= 0.7 + 0.3 * sin(TIME * 3.1 + ph);
    } else if (kind == 3) {
        float hex = cos(3.14159 / 6.0) / cos(mod(a + ph, 1.0472) - 0.5236);
        v = band(r / hex, 0.82, w);
    } else if (kind == 4) {
        float dots = step(0.55, fract(a * 3.82 + TIME * 0.1 + ph));
        v = band(r, 0.88, w) * mix(1.0, dots, detail);
    } else if (kind == 5) {
        float dash = step(0.45, fract(a * 1.273 + TIME * 0.4 + ph));
        v = band(r, 0.9, w * 1.2) * dash * (0.75 + 0.25 * sin(TIME * 4.0 + ph));
    } else {
        float corner = step(0.5, fract(a * 0.6366 + 0.25 + TIME * 0.08));
        v = band(r, 0.9, w * 1.3) * mix(0.3, 1.0, corner) + band(r, 0.7, w * 0.5) * 0.4;
        v *= 0.8 + 0.2 * sin(TIME * 5.0);
    }
    ALBEDO = tint.rgb * tint.a * 0.6;
    ALPHA = clamp(v, 0.0, 1.0) * mix(0.4, 0.85, detail);
}
