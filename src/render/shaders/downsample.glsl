in vec2 v_uv;
layout(location = 0) out vec4 o_color;
uniform sampler2D u_source;

void main() {
    vec2 texel = vec2(1.0) / vec2(textureSize(u_source, 0));
    vec3 c = texture(u_source, v_uv + texel * vec2(-0.5, -0.5)).rgb + texture(u_source, v_uv + texel * vec2(0.5, -0.5)).rgb +
             texture(u_source, v_uv + texel * vec2(-0.5, 0.5)).rgb + texture(u_source, v_uv + texel * vec2(0.5, 0.5)).rgb;
    o_color = vec4(c * 0.25, 1.0);
}
