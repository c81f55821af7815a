// The surface look shared by the building and atlas shaders: the base texture tinted about its
// mid level, colour variation, desaturation, hazard stripes, a cell grid, and worn patches, all
// placed in model space so that both shaders (and every instance of a model) agree.
const vec3 LOOK_LUMA = vec3(0.2126, 0.7152, 0.0722);

float look_hash(vec3 p) {
    p = fract(p * vec3(0.1031, 0.1030, 0.0973));
    p += dot(p, p.yxz + 33.33);
    return fract((p.x + p.y) * p.z);
}

// Value noise in 0..1.
float look_noise(vec3 p) {
    vec3 i = floor(p), f = fract(p);
    vec3 u = f * f * (3.0 - 2.0 * f);
    float a = mix(mix(look_hash(i), look_hash(i + vec3(1, 0, 0)), u.x),
                  mix(look_hash(i + vec3(0, 1, 0)), look_hash(i + vec3(1, 1, 0)), u.x), u.y);
    float b = mix(mix(look_hash(i + vec3(0, 0, 1)), look_hash(i + vec3(1, 0, 1)), u.x),
                  mix(look_hash(i + vec3(0, 1, 1)), look_hash(i + vec3(1, 1, 1)), u.x), u.y);
    return mix(a, b, u.z);
}

// Blend weights of the three planar projections for a model-space normal.
vec3 look_weights(vec3 n) {
    vec3 w = pow(abs(normalize(n)), vec3(4.0));
    return w / max(w.x + w.y + w.z, 1e-4);
}

vec3 look_srgb_to_linear(vec3 c) {
    return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(vec3(0.04045), c));
}

struct LookOut {
    vec3 albedo;
    float metallic;
    float roughness;
};

// `tex` is the linear texture colour, `p` the model-space position, `n` the model-space normal.
LookOut surface_look(vec3 tex, vec3 p, vec3 n, float mid, float contrast, vec3 tint, float metal, float rough,
                     float variation, float desaturate, float stripes, float grid, float wear, vec3 wear_color,
                     float wear_metal, float wear_rough) {
    LookOut o;
    float lum = dot(tex, LOOK_LUMA);
    // The detail map about its mean, softened: mottled paint, brushed steel, not marble.
    vec3 t = clamp(vec3(1.0) + (tex / max(mid, 1e-3) - 1.0) * contrast * 0.45, 0.25, 2.0);
    vec3 base = tint * t;
    // Large, soft colour drift between panels and parts.
    float drift = look_noise(p * 0.45 + 7.0) * 2.0 - 1.0;
    base *= 1.0 + variation * drift;
    base = mix(base, vec3(dot(base, LOOK_LUMA)), clamp(desaturate, 0.0, 1.0));
    if (stripes > 0.0) {
        // Diagonal bands across the part, dark between the paint.
        float s = fract((p.x + p.y - p.z) * stripes * 0.5);
        float band = smoothstep(0.46, 0.5, s) - smoothstep(0.96, 1.0, s);
        base = mix(base, vec3(0.012, 0.012, 0.014), band);
    }
    float r = rough;
    if (grid > 0.0) {
        // Cells with bright frames; the frames are on the two axes across the normal.
        vec3 cell = abs(fract(p * grid * 2.0) - 0.5);
        vec3 w = look_weights(n);
        float edge_x = max(cell.y, cell.z), edge_y = max(cell.x, cell.z), edge_z = max(cell.x, cell.y);
        float edge = w.x * edge_x + w.y * edge_y + w.z * edge_z;
        float frame = smoothstep(0.44, 0.47, edge);
        base = mix(base, vec3(0.32, 0.34, 0.37), frame);
        r = mix(r, 0.45, frame);
    }
    // Worn chips: small patches where two octaves of noise and the detail map's dark specks meet.
    float mask = look_noise(p * 3.1) * 0.55 + look_noise(p * 11.0 + 3.1) * 0.3 - (lum / max(mid, 1e-3) - 1.0) * 0.22;
    float threshold = 0.86 - 0.12 * clamp(wear, 0.0, 1.5);
    float worn = wear > 0.0 ? smoothstep(threshold, threshold + 0.04, mask) : 0.0;
    o.albedo = mix(base, wear_color * mix(0.8, 1.15, look_hash(floor(p * 23.0))), worn);
    o.metallic = mix(metal, wear_metal, worn);
    o.roughness = clamp(mix(r, wear_rough, worn), 0.04, 1.0);
    return o;
}

// A model-space normal bent by the three projections of a tangent-space normal map.
vec3 look_bent_normal(vec3 n, vec3 w, vec3 nx, vec3 ny, vec3 nz, float strength) {
    vec3 tx = nx * 2.0 - 1.0, ty = ny * 2.0 - 1.0, tz = nz * 2.0 - 1.0;
    vec3 s = sign(n);
    vec3 bend = w.x * vec3(0.0, tx.y, tx.x * s.x) + w.y * vec3(ty.x, 0.0, ty.y * s.y) +
                w.z * vec3(tz.x * s.z, tz.y, 0.0);
    return normalize(normalize(n) + bend * strength);
}
