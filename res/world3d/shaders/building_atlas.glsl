// The atlas material of merged meshes: each vertex carries its parameter row in u; the row's six
// texels of `params` give the surface (tint and texture layer, scale, mid, contrast and normal
// strength, metal, roughness, variation, desaturation, wear, stripes, grid, emission, shade).
// Textures come from two arrays in model space (three planar projections), as in the building
// shader. `rim_color` / `rim_strength` add a side rim light; the row `hide_row` is not drawn.
uniform sampler2D params;
uniform sampler2DArray surface_arr;
uniform sampler2DArray normal_arr : hint_normal;
uniform vec3 rim_color = vec3(0.0, 0.0, 0.0);
uniform float rim_strength = 0.0;
uniform float hide_row = -1.0;
varying float atlas_row;
varying vec3 model_pos;
varying vec3 model_nrm;
varying float look_drift_value;
varying vec3 axis_x;
varying vec3 axis_y;
varying vec3 axis_z;
// SURFACE_LOOK

void vertex() {
    atlas_row = UV.x;
    // The hidden row's vertices meet in one point, so its triangles have no area and are not
    // drawn; without a discard the depth test runs before the surface is shaded.
    if (abs(floor(UV.x + 0.5) - hide_row) < 0.5) VERTEX = vec3(0.0);
    model_pos = VERTEX;
    model_nrm = NORMAL;
    look_drift_value = look_drift(VERTEX);
    axis_x = normalize(MODEL_MATRIX[0].xyz);
    axis_y = normalize(MODEL_MATRIX[1].xyz);
    axis_z = normalize(MODEL_MATRIX[2].xyz);
}

void fragment() {
    int row = int(atlas_row + 0.5);
    vec4 c0 = texelFetch(params, ivec2(0, row), 0);
    vec4 c1 = texelFetch(params, ivec2(1, row), 0);
    vec4 c2 = texelFetch(params, ivec2(2, row), 0);
    vec4 c3 = texelFetch(params, ivec2(3, row), 0);
    vec4 c4 = texelFetch(params, ivec2(4, row), 0);
    vec4 c5 = texelFetch(params, ivec2(5, row), 0);
    float layer = c0.a;
    vec3 n = normalize(model_nrm);
    vec3 w = look_weights(n);
    vec3 q = model_pos * c1.x;
    vec3 tex = vec3(0.0), bent = vec3(0.0);
    if (w.x > 0.0) {
        tex += texture(surface_arr, vec3(q.zy, layer)).rgb * w.x;
        bent += look_bend_x(n, texture(normal_arr, vec3(q.zy, layer)).rgb) * w.x;
    }
    if (w.y > 0.0) {
        tex += texture(surface_arr, vec3(q.xz, layer)).rgb * w.y;
        bent += look_bend_y(n, texture(normal_arr, vec3(q.xz, layer)).rgb) * w.y;
    }
    if (w.z > 0.0) {
        tex += texture(surface_arr, vec3(q.xy, layer)).rgb * w.z;
        bent += look_bend_z(n, texture(normal_arr, vec3(q.xy, layer)).rgb) * w.z;
    }
    LookOut look = surface_look(tex, look_drift_value, model_pos, n, c1.y, c1.z, c0.rgb, c2.x, c2.y, c2.z, c2.w, c4.z,
                                c4.w, c3.a, c3.rgb, c4.x, c4.y);
    bent = normalize(n + bent * c1.w);
    vec3 world_bend = axis_x * (bent.x - n.x) + axis_y * (bent.y - n.y) + axis_z * (bent.z - n.z);
    NORMAL = normalize(NORMAL + world_bend);
    ALBEDO = look.albedo;
    METALLIC = look.metallic;
    ROUGHNESS = look.roughness;
    AO = mix(1.0, 0.62 + 0.38 * clamp(n.y * 0.5 + 0.5, 0.0, 1.0), c5.a);
    float rim = pow(1.0 - clamp(dot(NORMAL, VIEW), 0.0, 1.0), 3.0);
    EMISSION = c5.rgb + rim_color * rim_strength * rim;
}
