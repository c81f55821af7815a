in vec2 v_uv;
layout(location = 0) out vec4 o_color;
uniform sampler2D u_source;
uniform vec4 u_params; // threshold, bloom, exposure

void main() {
    // A box filter from full to half size: the centre of a half-size pixel lies on the corner of
    // its four source pixels, where one bilinear read averages them.
    vec3 c = texture(u_source, v_uv).rgb;
    c *= u_params.z;
    float bright = max(max(c.r, c.g), c.b);
    vec3 glow = c * (max(bright - u_params.x, 0.0) / max(bright, 1e-4));
    o_color = vec4(glow + c * u_params.y, 1.0);
}
