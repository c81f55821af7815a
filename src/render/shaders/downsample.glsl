in vec2 v_uv;
layout(location = 0) out vec4 o_color;
uniform sampler2D u_source;

void main() {
    // The centre of a half-size pixel lies on the corner of its four source pixels: one bilinear
    // read is their average.
    o_color = vec4(texture(u_source, v_uv).rgb, 1.0);
}
