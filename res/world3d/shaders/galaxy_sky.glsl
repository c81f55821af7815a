// The deep sky: near-black blue with a faint band of nebula from the noise, dim far stars.
shader_type sky;
uniform sampler2D noise_tex : hint_black;

// Sparse points: one cell in a few hundred holds a star, round and soft inside its cell.
float star_field(vec3 d) {
    vec3 p = d * 220.0;
    vec3 c = floor(p);
    float h = fract(sin(dot(c, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
    float point = 1.0 - smoothstep(0.05, 0.35, length(fract(p) - 0.5));
    return step(0.9975, h) * (h - 0.9975) * 400.0 * point;
}

void sky() {
    vec3 d = EYEDIR;
    vec2 uv = vec2(atan(d.x, d.z) / 6.2831 + 0.5, d.y * 0.5 + 0.5);
    float n = textureLod(noise_tex, uv * vec2(2.0, 1.0), 0.0).r; // no mip jump at the wrap of uv.x
    float m = textureLod(noise_tex, uv * vec2(5.0, 2.5) + 0.3, 0.0).r;
    float band = exp(-d.y * d.y * 6.0);
    vec3 base = mix(vec3(0.004, 0.006, 0.018), vec3(0.012, 0.014, 0.04), band);
    vec3 neb = mix(vec3(0.07, 0.03, 0.12), vec3(0.02, 0.07, 0.13), m) * smoothstep(0.45, 0.9, n) * band;
    COLOR = base + neb + vec3(0.7, 0.8, 1.0) * star_field(d) * 0.5;
}
