uniform mat4 u_sky_inv_view_projection;
out vec3 v_direction;

void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(p, 1.0, 1.0);
    vec4 w = u_sky_inv_view_projection * vec4(p, 1.0, 1.0);
    v_direction = w.xyz / w.w;
}
