// The colony sky: dark zenith over a tinted horizon haze, two nebula colours from the noise, sparse
// stars, the sun's disc and a banded giant planet hanging in the sky.
shader_type sky;
uniform sampler2D noise_tex : hint_black;
uniform vec3 horizon_color = vec3(0.1, 0.17, 0.28);
uniform float haze_falloff = 7.0;
uniform vec3 nebula_a = vec3(0.05, 0.35, 0.55);
uniform vec3 nebula_b = vec3(0.55, 0.16, 0.5);
uniform vec3 giant_a = vec3(0.85, 0.55, 0.32);
uniform vec3 giant_b = vec3(0.45, 0.22, 0.2);
uniform vec3 giant_dir = vec3(0.7, 0.22, -0.68);
uniform float giant_size = 0.11;

float star_field(vec3 d) {
    vec3 p = d * 240.0;
    vec3 c = floor(p);
    float h = fract(sin(dot(c, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
    float point = 1.0 - smoothstep(0.05, 0.35, length(fract(p) - 0.5));
    return step(0.996, h) * (h - 0.996) * 250.0 * point;
}

void sky() {
    vec3 d = EYEDIR;
    float up = max(d.y, 0.0);
    vec2 uv = vec2(atan(d.x, d.z) / 6.2831 + 0.5, d.y * 0.5 + 0.5);
    float n = textureLod(noise_tex, uv * vec2(2.0, 1.0), 0.0).r;
    float m = textureLod(noise_tex, uv * vec2(4.0, 2.0) + 0.41, 0.0).r;
    vec3 zenith = vec3(0.006, 0.009, 0.022);
    vec3 color = mix(horizon_color, zenith, 1.0 - exp(-up * haze_falloff));
    float band = smoothstep(0.15, 0.7, up) * (1.0 - smoothstep(0.75, 1.0, up));
    color += mix(nebula_a, nebula_b, smoothstep(0.3, 0.7, m)) * smoothstep(0.5, 0.85, n) * band * 0.16;
    color += vec3(0.75, 0.82, 1.0) * star_field(d) * smoothstep(0.05, 0.3, up);
    if (d.y < 0.0) color = mix(horizon_color, horizon_color * 0.35, smoothstep(0.0, 0.25, -d.y));

    // The giant planet: a disc with latitude bands, lit from the sun's side.
    vec3 g = normalize(giant_dir);
    float cosang = dot(d, g);
    float r = sqrt(max(1.0 - cosang * cosang, 0.0));
    if (cosang > 0.0 && r < giant_size) {
        vec3 east = normalize(cross(vec3(0.0, 1.0, 0.0), g));
        vec3 north = cross(g, east);
        vec2 q = vec2(dot(d, east), dot(d, north)) / giant_size;
        float z = sqrt(max(1.0 - dot(q, q), 0.0));
        vec3 normal = normalize(east * q.x + north * q.y + g * -z);
        float bands = 0.5 + 0.5 * sin(q.y * 15.0 + textureLod(noise_tex, q * 0.3 + 0.5, 0.0).r * 5.0);
        vec3 surface = mix(giant_b, giant_a, bands);
        float lit = clamp(dot(normal, SUN_DIRECTION) * 0.9 + 0.15, 0.05, 1.0);
        float edge = smoothstep(giant_size, giant_size * 0.96, r);
        color = mix(color, surface * lit * 0.8, edge);
    }
    // The sun.
    float sun = max(dot(d, SUN_DIRECTION), 0.0);
    color += SUN_COLOR * (pow(sun, 900.0) * 8.0 + pow(sun, 12.0) * 0.12);
    COLOR = color;
}
