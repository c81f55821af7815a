// The colony ground: a plane displaced by the colony's height function (the height noise at level
// 0 with wrap-around, a level plateau, relief fading in, a raised rim, carved by the water field
// read with texelFetch), painted from basalt and cliff textures, cover patches, glowing veins,
// the baked road map, the slot rings by their marks and the wet banks of the lake and river.
uniform sampler2D height_map;
uniform sampler2D detail_map;
uniform float height_scale = 9.0;
uniform float world_size = 420.0;
uniform float plateau_radius = 77.0;
uniform float plateau_fade = 30.0;
uniform float rim_inner = 105.0;
uniform float rim_outer = 200.0;
uniform sampler2D ground_tex;
uniform sampler2D ground_nrm : hint_normal;
uniform sampler2D cliff_tex;
uniform sampler2D cliff_nrm : hint_normal;
uniform sampler2D road_map : hint_black;
uniform float road_extent = 72.0;
uniform vec4 slot_marks[19];
uniform sampler2D ring_map : hint_black; // per road-map texel the rings that pass near it

uniform sampler2D water_map : hint_black;
uniform vec4 water_rect = vec4(22.0, -90.0, 84.0, 72.0);
uniform float water_level = -0.55;
uniform float water_bank = 0.3;
uniform float water_depth = 2.6;
uniform float water_geo_grow = 1.2;
uniform vec3 water_deep = vec3(0.008, 0.055, 0.105);
uniform vec3 water_shallow = vec3(0.07, 0.36, 0.38);
uniform vec3 shore_color = vec3(0.2, 0.19, 0.16);
uniform float water_lush = 0.8;
uniform float water_frozen = 0.0;

uniform vec3 ground_tint = vec3(0.74, 0.74, 0.66);
uniform float ground_desat = 0.3;
uniform float ground_gain = 0.52;
uniform vec3 cliff_tint = vec3(0.62, 0.6, 0.58);
uniform float cliff_gain = 0.6;
uniform float cliff_bands = 0.0;
uniform vec3 cover_color = vec3(0.2, 0.3, 0.16);
uniform vec3 cover_color_b = vec3(0.32, 0.36, 0.2);
uniform float cover_mix = 0.5;
uniform float cover_amount = 0.5;
uniform float cover_plateau = 0.25;
uniform float cover_cliff = 0.1;
uniform float cover_alt = 0.5;
uniform float cover_rough = 0.5;
uniform vec3 vein_color = vec3(0.2, 0.85, 1.0);
uniform float vein_strength = 0.6;
uniform float vein_width = 0.006;

varying vec3 ground_pos;
varying float water_s;

// The height noise at level 0, bilinear over texel centres with wrap-around, blended in full
// precision (a sampler's filtering may round to the texture's 8 bits).
float noise_at(vec2 uv) {
    ivec2 n = textureSize(height_map, 0);
    vec2 t = fract(uv) * vec2(n) - 0.5;
    vec2 f0 = floor(t);
    vec2 f = t - f0;
    ivec2 a = (ivec2(f0) % n + n) % n;
    ivec2 b = (a + 1) % n;
    float h00 = texelFetch(height_map, ivec2(a.x, a.y), 0).r;
    float h10 = texelFetch(height_map, ivec2(b.x, a.y), 0).r;
    float h01 = texelFetch(height_map, ivec2(a.x, b.y), 0).r;
    float h11 = texelFetch(height_map, ivec2(b.x, b.y), 0).r;
    return mix(mix(h00, h10, f.x), mix(h01, h11, f.x), f.y);
}

// The water field's signed distance, bilinear over the cells' centres; 8 without a field.
float water_sdf(vec2 p) {
    ivec2 n = textureSize(water_map, 0);
    if (n.x < 2 || n.y < 2) return 8.0;
    float texel = water_rect.z / float(n.x);
    float u = clamp((p.x - water_rect.x) / texel - 0.5, 0.0, float(n.x - 1));
    float v = clamp((p.y - water_rect.y) / texel - 0.5, 0.0, float(n.y - 1));
    int x0 = min(int(floor(u)), n.x - 2);
    int y0 = min(int(floor(v)), n.y - 2);
    float fx = u - float(x0), fy = v - float(y0);
    float a = texelFetch(water_map, ivec2(x0, y0), 0).r;
    float b = texelFetch(water_map, ivec2(x0 + 1, y0), 0).r;
    float c = texelFetch(water_map, ivec2(x0, y0 + 1), 0).r;
    float d = texelFetch(water_map, ivec2(x0 + 1, y0 + 1), 0).r;
    float top = a + (b - a) * fx;
    float bottom = c + (d - c) * fx;
    return top + (bottom - top) * fy;
}

float carve(float h, float s) {
    float bank = water_level + water_bank;
    h = h + (max(h, bank) - h) * (1.0 - smoothstep(0.8, 5.0, s));
    float inside = 1.0 - smoothstep(-4.0, 1.0, s);
    float top = bank + ((water_level - water_depth) - bank) * inside + max(s - 1.0, 0.0) * 1.1;
    return h + (min(h, top) - h) * (1.0 - smoothstep(3.5, 5.0, s));
}

float ground_height(vec2 p, float s) {
    vec2 u = p / world_size + vec2(0.5);
    float h = 0.75 * noise_at(u) + 0.25 * noise_at(3.1 * u + vec2(0.37));
    float d = length(p);
    float relief = smoothstep(plateau_radius, plateau_radius + plateau_fade, d);
    float rim = smoothstep(rim_inner, rim_outer, d);
    float base = (h - 0.42) * height_scale * relief + rim * rim * 26.0 * (0.55 + h);
    return carve(base, s - water_geo_grow);
}

void vertex() {
    vec2 p = VERTEX.xz;
    water_s = water_sdf(p);
    VERTEX.y = ground_height(p, water_s);
    ground_pos = VERTEX;
}

vec3 desaturate(vec3 c, float k) {
    float grey = dot(c, vec3(0.3, 0.59, 0.11));
    return mix(c, vec3(grey), k);
}

void fragment() {
    // The ground's normal from its drawn slope (one height evaluation a vertex, in every pass).
    vec3 n = normalize(cross(dFdy(ground_pos), dFdx(ground_pos)));
    NORMAL = n.y < 0.0 ? -n : n;
    vec2 p = ground_pos.xz;
    float dist = length(p);
    float slope = 1.0 - clamp(NORMAL.y, 0.0, 1.0);
    float detail = texture(detail_map, p * 0.0021).r;
    float fine = texture(detail_map, p * 0.019 + vec2(0.31, 0.77)).r;

    vec3 ground = desaturate(texture(ground_tex, p * 0.06).rgb, ground_desat) * ground_tint * ground_gain;
    ground *= 0.7 + 0.5 * detail;
    vec3 cliff = texture(cliff_tex, vec2(p.x + p.y, ground_pos.y * 1.3) * 0.09).rgb * cliff_tint * cliff_gain;
    cliff *= 1.0 + cliff_bands * sin(ground_pos.y * 2.3);
    float cliff_k = smoothstep(0.18, 0.42, slope);
    vec3 color = mix(ground, cliff, cliff_k);

    // Cover patches: sparser on the plateau and on cliffs, more with height.
    float outside = smoothstep(plateau_radius - 10.0, plateau_radius + 20.0, dist);
    float share = cover_amount * mix(cover_plateau, 1.0, outside) * mix(1.0, cover_cliff, cliff_k);
    share *= 1.0 + cover_alt * clamp(ground_pos.y / 20.0, -0.5, 1.0);
    float patches = smoothstep(0.62 - share * 0.5, 0.7 - share * 0.5 + cover_rough * 0.1, detail * 0.7 + fine * 0.3);
    vec3 cover = mix(cover_color, cover_color_b, smoothstep(0.3, 0.7, fine) * cover_mix * 2.0);
    color = mix(color, cover, patches * clamp(share * 1.6, 0.0, 1.0));

    // Veins: thin glowing cracks where a coarse noise crosses its middle, outside the plateau.
    float crack = texture(detail_map, p * 0.0047 + vec2(0.53, 0.19)).r;
    float vein = 1.0 - smoothstep(0.0, vein_width + fwidth(crack), abs(crack - 0.5));
    vec3 glow = vein_color * vein * vein_strength * outside * smoothstep(0.4, 0.7, detail) * 0.8;

    // Banks and water bed: wet shore, a lush fringe, the bed under the water surface.
    float s = water_s;
    float wet = 1.0 - smoothstep(0.0, 2.4, s);
    vec3 fringe = mix(cover_color * 1.2, vec3(0.8, 0.86, 0.92), water_frozen);
    color = mix(color, fringe, (1.0 - smoothstep(1.0, 5.0, s)) * smoothstep(0.0, 1.2, s) * max(water_lush, water_frozen) * 0.55);
    color = mix(color, shore_color, wet * 0.8);
    float bed = 1.0 - smoothstep(-3.0, 0.2, s);
    float under = smoothstep(water_level + 0.05, water_level - 0.4, ground_pos.y) * (1.0 - smoothstep(0.0, 1.5, s));
    color = mix(color, mix(water_shallow * 0.5, water_deep, bed), under);

    // Roads and slot rings from the baked road map.
    vec2 ruv = (p + vec2(road_extent)) / (2.0 * road_extent);
    float roughness = 0.86;
    if (ruv.x > 0.0 && ruv.x < 1.0 && ruv.y > 0.0 && ruv.y < 1.0) {
        // Beyond reach the map jumps to 99: cut it off so the jump draws no edge.
        vec2 road = texture(road_map, ruv).rg;
        road.x = min(road.x, 4.0);
        float aa = min(fwidth(road.x), 0.5) + 0.02;
        float surface = 1.0 - smoothstep(1.5, 1.5 + aa + 0.25, road.x);
        vec3 asphalt = vec3(0.045, 0.05, 0.058) * (0.85 + 0.3 * fine);
        color = mix(color, asphalt, surface * 0.92);
        roughness = mix(roughness, 0.62, surface);
        float edge = 1.0 - smoothstep(0.05, 0.05 + aa, abs(road.x - 1.25));
        float dash = step(0.5, fract(road.y / 3.2)) * (1.0 - smoothstep(0.06, 0.06 + aa, road.x));
        color = mix(color, vec3(0.55, 0.58, 0.6), (edge * 0.5 + dash * 0.6) * surface);
        glow += vec3(0.2, 0.7, 1.0) * edge * surface * 0.08;
        // Slot rings by their marks: only the rings the ring map names for this texel.
        ivec2 n = textureSize(ring_map, 0);
        vec2 near = texelFetch(ring_map, clamp(ivec2(ruv * vec2(n)), ivec2(0), n - 1), 0).rg;
        for (int k = 0; k < 2; ++k) {
            int i = int(near[k] + 0.5) - 1;
            if (i < 0) break;
            vec4 m = slot_marks[i];
            if (m.z <= 0.0) continue;
            float ring = abs(length(p - m.xy) - m.z);
            if (ring > 1.2) continue;
            int mark = int(m.w + 0.5);
            vec3 tone = mark == 1 ? vec3(1.0, 0.62, 0.18) : mark == 2 ? vec3(0.3, 1.0, 0.45)
                      : mark == 3 ? vec3(1.0, 0.25, 0.2) : vec3(0.2, 0.75, 1.0);
            float line = 1.0 - smoothstep(0.12, 0.12 + fwidth(ring) + 0.04, ring);
            glow += tone * line * (mark == 0 ? 0.5 : 1.4);
        }
    }
    ALBEDO = color;
    ROUGHNESS = roughness;
    METALLIC = 0.0;
    SPECULAR = 0.3;
    EMISSION = glow;
}
