in vec3 v_world_position;
in vec3 v_world_normal;
in vec4 v_world_tangent;
in vec2 v_uv;
in vec2 v_uv2;
in vec4 v_color;

layout(location = 0) out vec4 o_color;

uniform int u_point_count;
uniform int u_point_index[MAX_OBJECT_LIGHTS];
uniform int u_dir_mask;
uniform sampler2DShadow u_shadow_map;
uniform samplerCube u_radiance;

vec3 ALBEDO;
float ALPHA;
float METALLIC;
float ROUGHNESS;
float SPECULAR;
vec3 EMISSION;
float AO;
vec3 NORMAL;
float ALPHA_SCISSOR_THRESHOLD;
vec3 WORLD_POSITION;
vec3 VIEW;
vec2 UV;
vec2 UV2;
vec4 COLOR;
vec4 TANGENT;
vec4 FRAGCOORD;
vec2 SCREEN_UV;
bool FRONT_FACING;

@USER_CODE@

#if !defined(PASS_SHADOW) && !defined(PASS_DEPTH)
float directional_shadow(vec3 n, vec3 l) {
    int cascades = int(u_counts.z);
    if (cascades == 0) return 1.0;
    float depth = -(u_view * vec4(WORLD_POSITION, 1.0)).z;
    if (depth > u_shadow_params.w) return 1.0;
    int c = cascades - 1;
    for (int i = 0; i < 4; ++i) {
        if (i < cascades && depth < u_shadow_splits[i]) {
            c = i;
            break;
        }
    }
    float slope = 1.0 - clamp(dot(n, l), 0.0, 1.0);
    vec3 p = WORLD_POSITION + n * (u_shadow_params.y * u_shadow_texel[c] * (0.5 + slope));
    vec4 s = u_shadow_matrix[c] * vec4(p, 1.0);
    vec3 uvz = s.xyz / s.w;
    vec2 lo = u_shadow_rect[c].xy, hi = u_shadow_rect[c].zw;
    float r = u_shadow_params.x;
    // An explicit level (the atlas has one) spares software rasterizers the derivatives.
    float lit = 0.0;
    lit += textureLod(u_shadow_map, vec3(clamp(uvz.xy, lo, hi), uvz.z), 0.0) * 2.0;
    lit += textureLod(u_shadow_map, vec3(clamp(uvz.xy + vec2(-r, -r), lo, hi), uvz.z), 0.0);
    lit += textureLod(u_shadow_map, vec3(clamp(uvz.xy + vec2(r, -r), lo, hi), uvz.z), 0.0);
    lit += textureLod(u_shadow_map, vec3(clamp(uvz.xy + vec2(-r, r), lo, hi), uvz.z), 0.0);
    lit += textureLod(u_shadow_map, vec3(clamp(uvz.xy + vec2(r, r), lo, hi), uvz.z), 0.0);
    lit /= 6.0;
    float fade = smoothstep(u_shadow_params.z, u_shadow_params.w, depth);
    return mix(lit, 1.0, fade);
}

vec3 light_brdf(vec3 n, vec3 v, vec3 l, float n_dot_v, vec3 diffuse, vec3 f0, float a, float specular_amount) {
    float n_dot_l = dot(n, l);
    if (n_dot_l <= 0.0) return vec3(0.0);
    vec3 h = normalize(l + v);
    float n_dot_h = max(dot(n, h), 0.0);
    float l_dot_h = max(dot(l, h), 0.0);
    float a2 = a * a;
    float d = n_dot_h * n_dot_h * (a2 - 1.0) + 1.0;
    float distribution = a2 / (PI * d * d);
    float k = a * 0.5;
    float visibility = 0.25 / ((n_dot_l * (1.0 - k) + k) * (n_dot_v * (1.0 - k) + k));
    float m = 1.0 - l_dot_h, m2 = m * m;
    vec3 fresnel = f0 + (vec3(1.0) - f0) * (m2 * m2 * m);
    vec3 spec = distribution * visibility * fresnel * PI * specular_amount;
    return (diffuse + spec) * n_dot_l;
}

vec3 env_brdf(vec3 f0, float roughness, float n_dot_v) {
    const vec4 c0 = vec4(-1.0, -0.0275, -0.572, 0.022);
    const vec4 c1 = vec4(1.0, 0.0425, 1.04, -0.04);
    vec4 r = roughness * c0 + c1;
    float a004 = min(r.x * r.x, exp2(-9.28 * n_dot_v)) * r.x + r.y;
    vec2 ab = vec2(-1.04, 1.04) * a004 + r.zw;
    return f0 * ab.x + ab.y;
}

vec3 shade(vec3 n, vec3 v, vec3 albedo, float metallic, float roughness, float specular, float ao) {
    float n_dot_v = max(dot(n, v), 1e-4);
    vec3 f0 = mix(vec3(0.16 * specular * specular), albedo, metallic);
    vec3 diffuse = albedo * (1.0 - metallic);
    float a = roughness * roughness;
    vec3 direct = vec3(0.0);
    int dir_count = int(u_counts.x);
    // Only the first light can cast the shadow (the renderer puts it there): its lookups stay out
    // of the loop, which software rasterizers otherwise pay for on every light.
    float sun_shadow = 1.0;
#ifndef NO_SHADOWS
    vec3 sun = -u_dir_direction[0].xyz;
    if (dir_count > 0 && u_dir_color[0].w > 0.5 && (u_dir_mask & 1) != 0 && dot(n, sun) > 0.0)
        sun_shadow = directional_shadow(n, sun);
#endif
    for (int i = 0; i < 4; ++i) {
        if (i >= dir_count) break;
        if (((u_dir_mask >> i) & 1) == 0) continue;
        vec3 l = -u_dir_direction[i].xyz;
        if (dot(n, l) <= 0.0) continue; // unlit from this side
        float shadow = i == 0 ? sun_shadow : 1.0;
        direct += light_brdf(n, v, l, n_dot_v, diffuse, f0, a, u_dir_direction[i].w) * u_dir_color[i].rgb * shadow;
    }
    for (int k = 0; k < MAX_OBJECT_LIGHTS; ++k) {
        if (k >= u_point_count) break;
        int i = u_point_index[k];
        vec3 d = u_point_position[i].xyz - WORLD_POSITION;
        float dist = length(d);
        float range = u_point_position[i].w;
        if (dist >= range) continue;
        float attenuation = pow(max(1.0 - dist / range, 0.0), u_point_color[i].w);
        vec3 l = d / max(dist, 1e-4);
        direct += light_brdf(n, v, l, n_dot_v, diffuse, f0, a, u_point_params[i].x) * u_point_color[i].rgb * attenuation;
    }
    vec3 ambient = u_ambient.rgb;
    if (u_env_flags.y > 0.5) ambient = textureLod(u_radiance, n, u_env_flags.w).rgb * u_ambient.a;
    vec3 reflected = u_env_flags.x > 0.5 ? textureLod(u_radiance, reflect(-v, n), roughness * u_env_flags.w).rgb : ambient;
    vec3 indirect = diffuse * ambient + reflected * env_brdf(f0, roughness, n_dot_v) * specular * 2.0;
#ifdef NO_AMBIENT
    indirect = vec3(0.0);
#endif
    return direct + indirect * ao;
}

vec3 apply_fog(vec3 color) {
    if (u_fog_params.x < 0.5) return color;
    float dist = length(u_camera_position.xyz - WORLD_POSITION);
    float amount = 1.0 - exp(-dist * u_fog_color.w);
    vec3 fog = u_fog_color.rgb;
    if (u_fog_params.z > 0.0 && u_counts.x > 0.5) {
        float toward_sun = max(dot(-VIEW, u_dir_direction[0].xyz), 0.0);
        toward_sun *= toward_sun;
        toward_sun *= toward_sun;
        fog += u_dir_color[0].rgb * u_fog_params.z * toward_sun * toward_sun;
    }
#ifdef BLEND_ADD
    return color * (1.0 - amount);
#else
    return mix(color, fog, amount);
#endif
}
#endif

void main() {
    WORLD_POSITION = v_world_position;
    vec3 n = normalize(v_world_normal);
#ifdef DOUBLE_SIDED
    if (!gl_FrontFacing) n = -n;
#endif
    NORMAL = n;
    VIEW = normalize(u_camera_position.xyz - v_world_position);
    UV = v_uv;
    UV2 = v_uv2;
    COLOR = v_color;
    TANGENT = v_world_tangent;
    FRAGCOORD = gl_FragCoord;
    SCREEN_UV = gl_FragCoord.xy * u_viewport.zw;
    FRONT_FACING = gl_FrontFacing;
    ALBEDO = vec3(1.0);
    ALPHA = 1.0;
    METALLIC = 0.0;
    ROUGHNESS = 1.0;
    SPECULAR = 0.5;
    EMISSION = vec3(0.0);
    AO = 1.0;
    ALPHA_SCISSOR_THRESHOLD = 0.5;
#ifdef USER_FRAGMENT
    fragment();
#endif
#if defined(PASS_SHADOW) || defined(PASS_DEPTH)
#if defined(ALPHA_SCISSOR)
    if (ALPHA < ALPHA_SCISSOR_THRESHOLD) discard;
#elif defined(PASS_DEPTH)
    if (ALPHA < 0.99) discard;
#endif
    o_color = vec4(0.0);
#else
#ifdef ALPHA_SCISSOR
    if (ALPHA < ALPHA_SCISSOR_THRESHOLD) discard;
    ALPHA = 1.0;
#endif
    vec3 color;
#ifdef UNSHADED
    color = ALBEDO;
#else
    color = shade(normalize(NORMAL), VIEW, ALBEDO, METALLIC, clamp(ROUGHNESS, 0.045, 1.0), SPECULAR, AO);
#endif
    color += EMISSION;
#ifndef NO_FOG
    color = apply_fog(color);
#endif
#if defined(BLEND_ADD)
    o_color = vec4(color * ALPHA, 0.0);
#elif defined(BLEND_MIX)
    o_color = vec4(color * ALPHA, ALPHA);
#else
    o_color = vec4(color, 1.0);
#endif
#endif
}
