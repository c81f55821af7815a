in vec2 v_uv;
layout(location = 0) out vec4 o_color;
uniform sampler2D u_source;
uniform vec4 u_params; // threshold, bloom, exposure

void main() {
    // Four taps around the centre: a box filter from full to half size.
    vec2 texel = vec2(1.0) / vec2(textureSize(u_source, 0));
    vec3 c = (texture(u_source, v_uv + texel * vec2(-0.5, -0.5)).rgb + texture(u_source, v_uv + texel * vec2(0.5, -0.5)).rgb +
              texture(u_source, v_uv + texel * vec2(-0.5, 0.5)).rgb + texture(u_source, v_uv + texel * vec2(0.5, 0.5)).rgb) * 0.25;
    c *= u_params.z;
    float bright = max(max(c.r, c.g), c.b);
    vec3 glow = c * (max(bright - u_params.x, 0.0) / max(bright, 1e-4));
    o_color = vec4(glow + c * u_params.y, 1.0);
}
