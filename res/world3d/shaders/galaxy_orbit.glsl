// An orbit line: a zero-width strip (UV.y -1 / +1 gives the side) widened here along its normal
// so that it keeps a thin line on screen at every distance. Brightest just behind the planet
// (`planet_frac`, the planet's place around the orbit as 0..1) and fading along the trail;
// `dashed` 1 breaks it into dashes; `fade` brings it in with the planets.
render_mode unshaded, blend_add, cull_disabled, depth_draw_never, shadows_disabled, fog_disabled, ambient_light_disabled;
uniform vec3 color = vec3(0.3, 0.46, 0.85);
uniform float strength = 0.55;
uniform float dashed = 0.0;
uniform float planet_frac = 0.0;
uniform float fade = 1.0;
varying float side;
varying float along;

void vertex() {
    vec3 world = (MODEL_MATRIX * vec4(VERTEX, 1.0)).xyz;
    float width = 0.0022 * distance(world, CAMERA_POSITION) + 0.03;
    world += normalize(mat3(MODEL_MATRIX) * NORMAL) * UV.y * width;
    POSITION = PROJECTION_MATRIX * VIEW_MATRIX * vec4(world, 1.0);
    side = UV.y;
    along = UV.x;
}

void fragment() {
    float core = 1.0 - smoothstep(0.2, 1.0, abs(side));
    float behind = fract(planet_frac - along);
    float trail = 0.35 + 0.65 * exp(-behind * 7.0);
    float dash = dashed > 0.5 ? step(0.5, fract(along * 90.0)) : 1.0;
    ALBEDO = color * 1.2;
    ALPHA = clamp(core * trail * dash * strength * fade * 0.8, 0.0, 1.0);
}
