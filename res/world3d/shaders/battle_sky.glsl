// The battle's sky: deep blue-black space with two layers of nebula from the noise, a warm
// glare around the sun, a cold glow rising from the planet below, and sparse far stars.
shader_type sky;
uniform sampler2D noise_tex : hint_black;
uniform float nebula_strength = 1.0;
uniform vec3 sun_dir = vec3(-0.62, 0.34, -0.62);
uniform vec3 planet_color = vec3(0.31, 0.54, 0.92);
uniform vec3 planet_dir = vec3(0.1, -0.69, -0.71);

float star_field(vec3 d) {
    vec3 p = d * 240.0;
    vec3 c = floor(p);
    float h = fract(sin(dot(c, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
    float point = 1.0 - smoothstep(0.05, 0.35, length(fract(p) - 0.5));
    return step(0.9968, h) * (h - 0.9968) * 310.0 * point;
}

void sky() {
    vec3 d = EYEDIR;
    vec2 uv = vec2(atan(d.x, d.z) / 6.2831 + 0.5, d.y * 0.5 + 0.5);
    float n = textureLod(noise_tex, uv * vec2(2.0, 1.0), 0.0).r;
    float m = textureLod(noise_tex, uv * vec2(5.0, 2.5) + 0.37, 0.0).r;
    float f = textureLod(noise_tex, uv * vec2(11.0, 5.5) + 0.71, 0.0).r;
    float band = exp(-pow(d.y - 0.12, 2.0) * 3.5);
    vec3 base = mix(vec3(0.003, 0.005, 0.014), vec3(0.01, 0.012, 0.034), band);
    float cloud = smoothstep(0.38, 0.85, n) * (0.6 + 0.4 * f);
    vec3 neb = mix(vec3(0.16, 0.04, 0.2), vec3(0.03, 0.1, 0.22), m) * cloud * band;
    neb += vec3(0.2, 0.07, 0.05) * smoothstep(0.62, 0.95, m) * cloud * 0.6;
    vec3 s = normalize(sun_dir);
    float to_sun = max(dot(d, s), 0.0);
    vec3 glare = vec3(1.0, 0.78, 0.52) * (pow(to_sun, 8.0) * 0.18 + pow(to_sun, 64.0) * 0.5);
    float to_planet = max(dot(d, normalize(planet_dir)), 0.0);
    vec3 rise = planet_color * pow(to_planet, 3.0) * 0.12;
    float dark = smoothstep(0.0, 0.5, 1.0 - to_sun); // no stars in the glare
    COLOR = base + neb * nebula_strength + glare + rise + vec3(0.75, 0.82, 1.0) * star_field(d) * 0.6 * dark;
}
