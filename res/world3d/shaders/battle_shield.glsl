// Shields: the bubble of a unit and the platform's dome. A faint fresnel skin with a cell
// pattern, and up to four hits that flare where they struck and spread rings over the skin as
// they age (direction in the sphere's own space, age in seconds; age 9 means none).
render_mode unshaded, blend_add, cull_disabled, depth_draw_never, shadows_disabled, fog_disabled, ambient_light_disabled;
uniform vec3 color = vec3(0.25, 0.7, 1.0);
uniform vec4 hit0 = vec4(0.0, 1.0, 0.0, 9.0);
uniform vec4 hit1 = vec4(0.0, 1.0, 0.0, 9.0);
uniform vec4 hit2 = vec4(0.0, 1.0, 0.0, 9.0);
uniform vec4 hit3 = vec4(0.0, 1.0, 0.0, 9.0);
uniform float cells = 9.0;
uniform float hit_gain = 1.0;
uniform float hit_focus = 18.0;
uniform float base = 0.18;
varying vec3 local_p;

void vertex() {
    local_p = VERTEX;
}

float hit_glow(vec4 hit, vec3 p) {
    if (hit.w > 3.0) return 0.0;
    float c = clamp(dot(normalize(hit.xyz), p), -1.0, 1.0);
    float ang = acos(c);
    float core = exp(-ang * ang * hit_focus) * exp(-hit.w * 3.2);
    float wave = exp(-pow(ang - hit.w * 2.2, 2.0) * hit_focus * 0.6) * exp(-hit.w * 2.0) * 0.6;
    return core * 2.2 + wave;
}

void fragment() {
    vec3 p = normalize(local_p);
    float facing = abs(dot(normalize(NORMAL), VIEW));
    float rim = pow(1.0 - facing, 2.5);
    vec2 q = vec2(atan(p.z, p.x) * cells / 3.1416, p.y * cells);
    vec2 g = abs(fract(q + vec2(0.5 * floor(q.y), 0.0)) - 0.5);
    float cell = smoothstep(0.42, 0.5, max(g.x, g.y));
    float hits = hit_glow(hit0, p) + hit_glow(hit1, p) + hit_glow(hit2, p) + hit_glow(hit3, p);
    float shimmer = 0.85 + 0.15 * sin(TIME * 1.7 + p.y * 12.0);
    float a = (base * rim * 1.6 + cell * 0.05 * (0.4 + rim)) * shimmer + hits * hit_gain * (0.5 + cell * 0.8);
    ALBEDO = mix(color, vec3(1.0), clamp(hits * 0.25, 0.0, 0.6)) * 1.4;
    ALPHA = clamp(a, 0.0, 4.0);
}
