layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec2 a_uv2;
layout(location = 4) in vec4 a_color;
layout(location = 5) in vec4 a_tangent;
layout(location = 6) in vec4 a_instance_row0;
layout(location = 7) in vec4 a_instance_row1;
layout(location = 8) in vec4 a_instance_row2;
layout(location = 9) in vec4 a_instance_color;
layout(location = 10) in vec4 a_instance_custom;

uniform mat4 u_model;
uniform mat4 u_pass_view_projection;

out vec3 v_world_position;
out vec3 v_world_normal;
out vec4 v_world_tangent;
out vec2 v_uv;
out vec2 v_uv2;
out vec4 v_color;

vec3 VERTEX;
vec3 NORMAL;
vec4 TANGENT;
vec2 UV;
vec2 UV2;
vec4 COLOR;
vec4 INSTANCE_CUSTOM;
int INSTANCE_ID;
mat4 MODEL_MATRIX;
vec4 POSITION;

@USER_CODE@

void main() {
    VERTEX = a_position;
    NORMAL = a_normal;
    TANGENT = a_tangent;
    UV = a_uv;
    UV2 = a_uv2;
    COLOR = a_color * a_instance_color;
    INSTANCE_CUSTOM = a_instance_custom;
    INSTANCE_ID = gl_InstanceID;
    MODEL_MATRIX = u_model * transpose(mat4(a_instance_row0, a_instance_row1, a_instance_row2, vec4(0.0, 0.0, 0.0, 1.0)));
    POSITION = vec4(0.0);
#ifdef USER_VERTEX
    vertex();
#endif
    vec3 world;
    vec3 normal;
    vec3 sx = MODEL_MATRIX[0].xyz, sy = MODEL_MATRIX[1].xyz, sz = MODEL_MATRIX[2].xyz;
#if BILLBOARD_MODE == 0
    world = (MODEL_MATRIX * vec4(VERTEX, 1.0)).xyz;
    // Exact for rotations times axis scales, without a matrix inverse per vertex.
    vec3 inv_sq = vec3(1.0 / max(dot(sx, sx), 1e-12), 1.0 / max(dot(sy, sy), 1e-12), 1.0 / max(dot(sz, sz), 1e-12));
    normal = mat3(MODEL_MATRIX) * (NORMAL * inv_sq);
#else
    vec3 origin = MODEL_MATRIX[3].xyz;
    vec3 scale = vec3(length(sx), length(sy), length(sz));
#if BILLBOARD_MODE == 2
    vec3 up = vec3(0.0, 1.0, 0.0);
    vec3 to_camera = u_camera_position.xyz - origin;
    to_camera.y = 0.0;
    vec3 forward = dot(to_camera, to_camera) > 1e-8 ? normalize(to_camera) : normalize(vec3(u_inv_view[2].x, 0.0, u_inv_view[2].z) + vec3(0.0, 0.0, 1e-4));
    vec3 right = cross(up, forward);
#else
    vec3 right = u_inv_view[0].xyz;
    vec3 up = u_inv_view[1].xyz;
    vec3 forward = u_inv_view[2].xyz;
#endif
    world = origin + right * VERTEX.x * scale.x + up * VERTEX.y * scale.y + forward * VERTEX.z * scale.z;
    normal = forward;
#endif
    v_world_position = world;
    v_world_normal = normal;
    v_world_tangent = vec4(mat3(MODEL_MATRIX) * TANGENT.xyz, TANGENT.w);
    v_uv = UV;
    v_uv2 = UV2;
    v_color = COLOR;
#ifdef USER_POSITION
    gl_Position = POSITION;
#else
    gl_Position = u_pass_view_projection * vec4(world, 1.0);
#endif
}
