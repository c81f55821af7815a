// A fleet route: a zero-radius tube (UV.x distance along it, UV2.x the fraction) widened here
// along its normals so it stays a thin glowing arc at every zoom. The part already flown
// (fraction below `progress`) is faint; the part ahead carries pulses spaced by distance, and
// both ends fade over a fixed distance whatever `length_units`. Parts beyond the map edges
// (`map_half`) of a wrapped route fade out.
render_mode unshaded, blend_add, cull_disabled, depth_draw_never, shadows_disabled, fog_disabled, ambient_light_disabled;
uniform vec3 color = vec3(1.0, 0.7, 0.28);
uniform float length_units = 1.0;
uniform vec2 map_half = vec2(50.0, 50.0);
uniform float progress = 0.0;
varying float along;
varying float frac;
varying vec3 world;

void vertex() {
    world = (MODEL_MATRIX * vec4(VERTEX, 1.0)).xyz;
    float width = 0.0028 * distance(world, CAMERA_POSITION) + 0.012;
    world += normalize(mat3(MODEL_MATRIX) * NORMAL) * width;
    POSITION = PROJECTION_MATRIX * VIEW_MATRIX * vec4(world, 1.0);
    along = UV.x;
    frac = UV2.x;
}

void fragment() {
    vec2 outside = abs(world.xz) - map_half;
    float inside = 1.0 - smoothstep(0.0, 0.8, max(outside.x, outside.y));
    float ahead = step(progress, frac);
    float pulse = pow(0.5 + 0.5 * sin(along * 2.2 - TIME * 3.0), 6.0);
    float end_span = min(0.6 / max(length_units, 0.01), 0.3);
    float ends = smoothstep(0.0, end_span, frac) * smoothstep(0.0, end_span, 1.0 - frac);
    float v = mix(0.22, 0.55 + pulse * 0.9, ahead) * ends;
    ALBEDO = mix(color, vec3(1.0), pulse * ahead * 0.3) * 1.4;
    ALPHA = clamp(v * inside, 0.0, 1.0);
}
