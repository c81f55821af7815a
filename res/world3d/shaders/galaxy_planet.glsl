// A planet seen from space. `kind` picks the surface: 0 rock (craters and ridges), 1 lava (dark
// crust cracked by glowing `col_glow` rivers), 2 terran (land bands), 3 ice (bright sheets and
// cracks), 5 alien nest (veined dark shell with a purple glow), 6 unexplored (a dark ball). Low,
// mid and high colours follow the height noise; a sea below `sea_level` in `col_water`, clouds,
// polar caps and `city` lights on the night side appear only when set. Lit by the sun at the
// origin in `sun_color`, with a rim of `col_atmo` of strength `atmo`.
render_mode unshaded, shadows_disabled, fog_disabled, ambient_light_disabled;
uniform sampler2D noise_tex : hint_black;
uniform float kind = 2.0;
uniform vec3 seed = vec3(0.0);
uniform vec3 sun_color = vec3(1.0);
uniform vec3 col_low = vec3(0.2, 0.3, 0.15);
uniform vec3 col_mid = vec3(0.4, 0.38, 0.3);
uniform vec3 col_high = vec3(0.8, 0.72, 0.62);
uniform vec3 col_glow = vec3(1.0, 0.42, 0.08);
uniform vec3 col_atmo = vec3(0.3, 0.6, 1.0);
uniform float atmo = 1.0;
uniform float bump = 0.1;
uniform float sea_level = -1.0;
uniform vec3 col_water = vec3(0.02, 0.13, 0.32);
uniform float clouds = 0.0;
uniform float caps = 0.0;
uniform float city = 0.0;
uniform vec3 col_city = vec3(1.0, 0.78, 0.42);
varying vec3 local;

void vertex() {
    local = normalize(VERTEX);
}

float tri(vec3 p, vec3 n) {
    vec3 w = pow(abs(n), vec3(4.0));
    w /= (w.x + w.y + w.z);
    return texture(noise_tex, p.yz).r * w.x + texture(noise_tex, p.xz).r * w.y + texture(noise_tex, p.xy).r * w.z;
}

float fbm(vec3 p, vec3 n) {
    return tri(p, n) * 0.6 + tri(p * 2.3 + 0.17, n) * 0.3 + tri(p * 5.1 + 0.41, n) * 0.1;
}

void fragment() {
    int k = int(kind + 0.5);
    vec3 n = local;
    vec3 base = n * 0.55 + seed * 3.1;
    float h = fbm(base, n);
    float detail = tri(base * 6.0, n);
    float lat = abs(n.y);
    vec3 col;
    float glow = 0.0;
    float land = 1.0;
    if (k == 6) {
        col = mix(col_low, col_mid, smoothstep(0.35, 0.7, h));
    } else if (k == 5) {
        float veins = 1.0 - smoothstep(0.0, 0.05, abs(tri(base * 2.2, n) - 0.5));
        col = mix(col_low, col_mid, smoothstep(0.3, 0.75, h));
        glow = veins * (0.7 + 0.3 * sin(TIME * 1.7 + h * 12.0));
    } else if (k == 1) {
        float cracks = 1.0 - smoothstep(0.0, 0.045, abs(tri(base * 1.7, n) - 0.5));
        col = mix(col_low, col_mid, smoothstep(0.35, 0.75, h));
        glow = cracks * smoothstep(0.3, 0.6, 1.0 - h) + smoothstep(0.72, 0.8, 1.0 - h) * 0.6;
    } else if (k == 3) {
        float sheet = smoothstep(0.4, 0.65, h + (lat - 0.5) * 0.3);
        col = mix(col_mid, mix(col_low, col_high, sheet), 0.5 + 0.5 * sheet);
        col *= 1.0 - (1.0 - smoothstep(0.0, 0.03, abs(detail - 0.5))) * 0.35;
    } else if (k == 2) {
        float band = sin((n.y + h * 0.35) * 9.0 + seed.x * 6.0) * 0.5 + 0.5;
        col = mix(col_low, col_mid, smoothstep(0.35, 0.7, h + band * 0.18));
        col = mix(col, col_high, smoothstep(0.68, 0.82, h));
    } else {
        float craters = smoothstep(0.55, 0.62, detail) * (1.0 - smoothstep(0.62, 0.7, detail));
        col = mix(col_low, col_mid, smoothstep(0.3, 0.7, h));
        col = mix(col, col_high, smoothstep(0.7, 0.85, h) * 0.7);
        col *= 1.0 - craters * 0.35;
    }
    col *= mix(1.0 - bump * 2.0, 1.0 + bump * 2.0, detail);
    if (sea_level > 0.0 && h < sea_level) {
        land = 0.0;
        col = mix(col_water * 0.6, col_water, smoothstep(sea_level - 0.2, sea_level, h));
    }
    if (caps > 0.0) col = mix(col, vec3(0.92, 0.95, 1.0), smoothstep(1.0 - caps * 0.32, 1.04 - caps * 0.32, lat + (h - 0.5) * 0.12));
    float cloud = 0.0;
    if (clouds > 0.0) {
        vec3 drift = vec3(TIME * 0.004, 0.0, -TIME * 0.003);
        cloud = smoothstep(0.52, 0.78, fbm(n * 0.8 + seed.zxy * 2.0 + drift, n)) * clouds;
    }

    vec3 to_sun = normalize(-WORLD_POSITION);
    float day = dot(NORMAL, to_sun);
    float lit = smoothstep(-0.08, 0.35, day) * clamp(day * 0.8 + 0.35, 0.0, 1.0);
    vec3 surface = mix(col, vec3(0.95), cloud);
    float shine = land < 0.5 ? pow(max(dot(reflect(-to_sun, NORMAL), VIEW), 0.0), 24.0) * 0.5 * (1.0 - cloud) : 0.0;
    // An unexplored world only shows a faint sunlit crescent.
    float exposure = k == 6 ? 0.55 : 1.5;
    vec3 light = sun_color * (lit * exposure + 0.04) + vec3(0.03, 0.04, 0.07);
    vec3 c = surface * light + sun_color * shine * lit;
    float rim = pow(1.0 - clamp(dot(NORMAL, VIEW), 0.0, 1.0), 3.0);
    c += col_atmo * rim * atmo * (0.25 + 0.75 * smoothstep(-0.3, 0.4, day)) * 0.6;
    float night = 1.0 - smoothstep(-0.15, 0.1, day);
    c += col_glow * glow * (0.6 + 0.8 * night) * (1.0 - cloud * 0.6) * 1.6;
    if (city > 0.0) {
        float towns = smoothstep(0.7, 0.86, tri(base * 9.0, n)) * smoothstep(0.4, 0.6, h) * land * (1.0 - cloud);
        c += col_city * towns * night * city * 1.2;
    }
    ALBEDO = c;
}
