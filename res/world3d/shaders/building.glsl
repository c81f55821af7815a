// The single-surface material of the model library: one library surface with its own picture
// and normal map, placed in model space (three planar projections), so that it looks as the same
// row of the atlas shader does. The four CLIP_ lines are the patch points of the clip variant and
// of the battle scene's rim light.
// CLIP_UNIFORMS
uniform sampler2D surface_tex;
uniform sampler2D surface_nrm : hint_normal;
uniform float tex_mid = 0.3;
uniform vec3 tint = vec3(0.2, 0.215, 0.24);
uniform float metallic = 0.5;
uniform float roughness = 0.5;
uniform float tex_scale = 0.3;
uniform float tex_contrast = 0.85;
uniform float normal_strength = 0.7;
uniform float wear_amount = 0.8;
uniform vec3 wear_color = vec3(0.62, 0.64, 0.68);
uniform float wear_metallic = 1.0;
uniform float wear_roughness = 0.32;
uniform float variation = 0.16;
uniform float stripes = 0.0;
uniform float desaturate = 0.0;
uniform float grid = 0.0;
uniform float shade_amount = 0.6;
uniform vec3 emission = vec3(0.0, 0.0, 0.0);
uniform float linear_colors = 1.0;
varying vec3 model_pos;
varying vec3 model_nrm;
varying vec3 axis_x;
varying vec3 axis_y;
varying vec3 axis_z;
// SURFACE_LOOK

void vertex() {
    model_pos = VERTEX;
    model_nrm = NORMAL;
    axis_x = normalize(MODEL_MATRIX[0].xyz);
    axis_y = normalize(MODEL_MATRIX[1].xyz);
    axis_z = normalize(MODEL_MATRIX[2].xyz);
    // CLIP_VERTEX
}

void fragment() {
    // CLIP_FRAGMENT
    vec3 n = normalize(model_nrm);
    vec3 w = look_weights(n);
    vec3 q = model_pos * tex_scale;
    vec3 tex = texture(surface_tex, q.zy).rgb * w.x + texture(surface_tex, q.xz).rgb * w.y +
               texture(surface_tex, q.xy).rgb * w.z;
    vec3 lin_tint = mix(tint, look_srgb_to_linear(tint), linear_colors);
    vec3 lin_wear = mix(wear_color, look_srgb_to_linear(wear_color), linear_colors);
    LookOut look = surface_look(tex, model_pos, n, tex_mid, tex_contrast, lin_tint, metallic, roughness, variation,
                                desaturate, stripes, grid, wear_amount, lin_wear, wear_metallic, wear_roughness);
    vec3 bent = look_bent_normal(n, w, texture(surface_nrm, q.zy).rgb, texture(surface_nrm, q.xz).rgb,
                                 texture(surface_nrm, q.xy).rgb, normal_strength);
    vec3 world_bend = axis_x * (bent.x - n.x) + axis_y * (bent.y - n.y) + axis_z * (bent.z - n.z);
    NORMAL = normalize(NORMAL + world_bend);
    ALBEDO = look.albedo;
    METALLIC = look.metallic;
    ROUGHNESS = look.roughness;
    AO = mix(1.0, 0.62 + 0.38 * clamp(n.y * 0.5 + 0.5, 0.0, 1.0), shade_amount);
    EMISSION = emission;
    // CLIP_EMISSION
}
