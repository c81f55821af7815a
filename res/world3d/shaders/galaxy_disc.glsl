// The dust disc of a system: a flat plane scaled to the system's reach, banded rings of warm
// dust in the sun's colour that swirl slowly and thin out toward `radius`; `dim` lowers it.
render_mode unshaded, blend_add, cull_disabled, depth_draw_never, shadows_disabled, fog_disabled, ambient_light_disabled;
uniform sampler2D noise_tex : hint_black;
uniform vec3 sun_color = vec3(1.0, 0.86, 0.58);
uniform float dim = 1.0;
uniform float radius = 65.0;

void fragment() {
    vec2 p = WORLD_POSITION.xz;
    float r = length(p);
    float a = atan(p.y, p.x);
    float t = r / max(radius, 1.0);
    float swirl = a + TIME * 0.01 + t * 2.2;
    float n = texture(noise_tex, vec2(cos(swirl), sin(swirl)) * (0.22 + t * 0.5) + vec2(t * 0.7, 0.13)).r;
    float bands = 0.55 + 0.45 * sin(r * 0.62 + n * 4.0);
    float inner = smoothstep(5.5, 14.0, r);
    float outer = 1.0 - smoothstep(0.55, 1.0, t);
    float dust = smoothstep(0.3, 0.8, n) * bands * inner * outer;
    vec3 warm = mix(sun_color, vec3(0.55, 0.35, 0.8), smoothstep(0.2, 0.9, t));
    ALBEDO = warm * 0.9 * dim;
    ALPHA = clamp(dust * 0.32 + exp(-max(r - 5.0, 0.0) * 0.12) * 0.18 * outer, 0.0, 1.0) * dim;
}
