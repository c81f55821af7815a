// The colony's lake and river: a flat surface at the water level, shown where the water field's
// signed distance is below zero, deep to shallow by that distance, foam along the outline,
// ripples from a scrolling normal map, the sky's colour at grazing angles, a faint glow; frozen
// water turns pale and rough.
render_mode cull_disabled, shadows_disabled;
uniform sampler2D water_map : hint_black;
uniform sampler2D detail_map;
uniform sampler2D ripple_nrm : hint_normal;
uniform vec4 water_rect = vec4(22.0, -90.0, 84.0, 72.0);
uniform float water_level = -0.55;
uniform float water_bank = 0.3;
uniform float water_depth = 2.6;
uniform vec3 shallow_color = vec3(0.07, 0.36, 0.38);
uniform vec3 deep_color = vec3(0.008, 0.055, 0.105);
uniform vec3 foam_color = vec3(0.78, 0.92, 0.96);
uniform vec4 sky_color = vec4(0.2, 0.34, 0.52, 1.0);
uniform vec3 glow_color = vec3(0.004, 0.03, 0.042);
uniform float roughness = 0.07;
uniform float frozen = 0.0;

float field(vec2 p, int channel) {
    ivec2 n = textureSize(water_map, 0);
    if (n.x < 2 || n.y < 2) return 8.0;
    float texel = water_rect.z / float(n.x);
    float u = clamp((p.x - water_rect.x) / texel - 0.5, 0.0, float(n.x - 1));
    float v = clamp((p.y - water_rect.y) / texel - 0.5, 0.0, float(n.y - 1));
    int x0 = min(int(floor(u)), n.x - 2);
    int y0 = min(int(floor(v)), n.y - 2);
    float fx = u - float(x0), fy = v - float(y0);
    vec4 a = texelFetch(water_map, ivec2(x0, y0), 0);
    vec4 b = texelFetch(water_map, ivec2(x0 + 1, y0), 0);
    vec4 c = texelFetch(water_map, ivec2(x0, y0 + 1), 0);
    vec4 d = texelFetch(water_map, ivec2(x0 + 1, y0 + 1), 0);
    vec4 m = mix(mix(a, b, fx), mix(c, d, fx), fy);
    return channel == 0 ? m.r : channel == 1 ? m.g : m.b;
}

void fragment() {
    vec2 p = WORLD_POSITION.xz;
    float s = field(p, 0);
    if (s > 0.25) discard;
    float along = field(p, 1);
    float river = field(p, 2);
    // Ripples: two scrolling layers, the river's running downstream.
    vec2 flow = vec2(0.0, -along * 0.05 * river);
    vec3 n1 = texture(ripple_nrm, p * 0.045 + vec2(TIME * 0.011, TIME * 0.007) + flow).rgb * 2.0 - 1.0;
    vec3 n2 = texture(ripple_nrm, p * 0.11 - vec2(TIME * 0.017, -TIME * 0.01) + flow * 2.0).rgb * 2.0 - 1.0;
    vec3 bump = normalize(vec3(n1.x + n2.x, 3.0, n1.y + n2.y));
    NORMAL = normalize(mix(bump, vec3(0.0, 1.0, 0.0), frozen * 0.7));
    float depth = smoothstep(0.0, -5.0, s) * (1.0 - river * 0.5);
    vec3 body = mix(shallow_color, deep_color, depth);
    float facing = clamp(dot(NORMAL, VIEW), 0.0, 1.0);
    float fresnel = pow(1.0 - facing, 4.0);
    body = mix(body, sky_color.rgb, fresnel * 0.6);
    float speckle = texture(detail_map, p * 0.08 + vec2(TIME * 0.01)).r;
    float foam = (1.0 - smoothstep(0.0, 0.9, -s)) * smoothstep(0.35, 0.7, speckle + 0.3);
    vec3 ice = mix(vec3(0.7, 0.8, 0.9), foam_color, 0.5);
    ALBEDO = mix(mix(body, foam_color * 0.8, foam * 0.45), ice, frozen * 0.75);
    ROUGHNESS = mix(roughness, 0.5, frozen);
    METALLIC = 0.0;
    SPECULAR = 0.5;
    EMISSION = glow_color * (1.0 + 2.0 * speckle);
    ALPHA = mix(mix(0.78, 0.95, depth), 1.0, max(foam * 0.3, frozen)) * (1.0 - smoothstep(-0.05, 0.25, s));
}
