// The planet below the battle: terrain heights from the noise on the sphere, coloured by the
// look's switch (0 dry with city lights, 2 green with water and clouds, 3 icy), lit by its own
// sun with a soft terminator, night-side city lights and an air-coloured rim on the lit limb.
render_mode unshaded, shadows_disabled, fog_disabled, ambient_light_disabled;
uniform sampler2D noise_tex : hint_black;
uniform vec3 sun_dir = vec3(-0.82, 0.42, -0.35);
uniform vec3 map_u = vec3(1.0, 0.0, 0.0);
uniform vec3 map_v = vec3(0.0, 1.0, 0.0);
uniform vec2 sun_uv = vec2(0.0, 0.0);
uniform vec2 seed = vec2(0.0, 0.0);
uniform float kind = 2.0;
uniform vec3 col_low = vec3(0.14, 0.32, 0.13);
uniform vec3 col_mid = vec3(0.3, 0.3, 0.16);
uniform vec3 col_high = vec3(0.62, 0.6, 0.58);
uniform vec3 col_water = vec3(0.02, 0.12, 0.32);
uniform vec3 col_atmo = vec3(0.32, 0.6, 1.0);
uniform float sea_level = 0.5;
uniform float clouds = 0.7;
uniform float relief = 1.0;
uniform float city = 0.0;
uniform float atmo = 1.0;
varying vec3 local_n;

void vertex() {
    local_n = normalize(VERTEX);
}

float height_at(vec3 n) {
    vec2 uv = vec2(dot(n, map_u), dot(n, map_v)) * 0.5 + 0.5 + seed;
    float h = texture(noise_tex, uv * 1.3).r * 0.65 + texture(noise_tex, uv * 4.1 + 0.3).r * 0.35;
    return clamp((h - 0.5) * relief + 0.5, 0.0, 1.0);
}

void fragment() {
    vec3 n = normalize(local_n);
    float h = height_at(n);
    vec3 land = mix(col_low, col_mid, smoothstep(0.35, 0.6, h));
    land = mix(land, col_high, smoothstep(0.66, 0.82, h));
    vec3 surface = land;
    float water = 0.0;
    if (kind > 1.5 && kind < 2.5) {
        water = 1.0 - smoothstep(sea_level - 0.01, sea_level + 0.01, h);
        surface = mix(land, col_water, water);
    }
    if (kind > 2.5) surface = mix(col_mid, col_high, smoothstep(0.3, 0.7, h)) + col_low * 0.15;
    vec3 sun = normalize(sun_dir);
    float lit = dot(n, sun);
    float day = smoothstep(-0.08, 0.3, lit);
    vec3 color = surface * (0.02 + 1.45 * day * clamp(lit + 0.15, 0.0, 1.0));
    // Glint of the sun on water.
    vec3 v = normalize(CAMERA_POSITION - WORLD_POSITION);
    vec3 wn = normalize(NORMAL);
    float spec = pow(max(dot(reflect(-sun, wn), v), 0.0), 40.0) * water * day;
    color += vec3(1.0, 0.9, 0.75) * spec * 0.8;
    if (kind > 1.5 && kind < 2.5) {
        vec2 cuv = vec2(dot(n, map_u), dot(n, map_v)) * 0.5 + 0.5 + seed.yx + vec2(TIME * 0.0004, 0.0);
        float c = smoothstep(0.5, 0.78, texture(noise_tex, cuv * 2.3 + 0.5).r) * clouds;
        color = mix(color, vec3(0.95) * (0.03 + 1.3 * day * clamp(lit + 0.1, 0.0, 1.0)), c);
    }
    float night = 1.0 - smoothstep(-0.12, 0.05, lit);
    vec2 luv = vec2(dot(n, map_u), dot(n, map_v)) + seed;
    float towns = smoothstep(0.52, 0.66, texture(noise_tex, luv * 2.7).r);
    float lights = smoothstep(0.6, 0.78, texture(noise_tex, luv * 31.0).r) * towns;
    color += vec3(1.0, 0.66, 0.3) * lights * city * night * (1.0 - water) * 0.7;
    float rim = pow(1.0 - clamp(dot(wn, v), 0.0, 1.0), 2.6);
    color += col_atmo * rim * atmo * smoothstep(-0.25, 0.35, lit) * 1.3;
    ALBEDO = color;
}
