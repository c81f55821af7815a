in vec2 v_uv;
layout(location = 0) out vec4 o_color;
uniform sampler2D u_scene;
uniform sampler2D u_glow0;
uniform sampler2D u_glow1;
uniform sampler2D u_glow2;
uniform sampler2D u_glow3;
uniform vec4 u_tone;   // exposure, white, ACES on, glow blend (0 off, 1 additive, 2 screen, 3 soft light, 4 replace)
uniform vec4 u_glow;   // intensity, level weights scale
uniform vec4 u_adjust; // on, brightness, contrast, saturation

// ACES fitted curve (Stephen Hill) with the input and output matrices.
vec3 aces_fitted(vec3 c) {
    const mat3 aces_in = mat3(0.59719, 0.07600, 0.02840, 0.35458, 0.90834, 0.13383, 0.04823, 0.01566, 0.83777);
    const mat3 aces_out = mat3(1.60475, -0.10208, -0.00327, -0.53108, 1.10813, -0.07276, -0.07367, -0.00605, 1.07602);
    c = aces_in * c;
    vec3 a = c * (c + 0.0245786) - 0.000090537;
    vec3 b = c * (0.983729 * c + 0.4329510) + 0.238081;
    return aces_out * (a / b);
}

vec3 tonemap(vec3 c) {
    c = max(c * u_tone.x, vec3(0.0));
    if (u_tone.z > 0.5) {
        float white = max(u_tone.y, 1e-3);
        return clamp(aces_fitted(c * 1.8) / aces_fitted(vec3(white * 1.8)), 0.0, 1.0);
    }
    return clamp(c, 0.0, 1.0);
}

vec3 to_srgb(vec3 c) {
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
}

void main() {
    vec4 scene = texture(u_scene, v_uv);
    float alpha = clamp(scene.a, 0.0, 1.0);
    vec3 color = alpha > 0.0 ? scene.rgb / max(alpha, 1e-4) : scene.rgb;
    int blend = int(u_tone.w + 0.5);
    vec3 glow = vec3(0.0);
    if (blend > 0) {
        glow = (texture(u_glow0, v_uv).rgb + texture(u_glow1, v_uv).rgb + texture(u_glow2, v_uv).rgb +
                texture(u_glow3, v_uv).rgb) * u_glow.x * u_glow.y;
    }
    if (blend == 1) color += glow;
    if (blend == 4) color = glow;
    vec3 mapped = tonemap(color);
    if (blend == 2 || blend == 3) {
        vec3 g = tonemap(glow);
        if (blend == 2) mapped = mapped + g - mapped * g;
        else mapped = mix(mapped - (1.0 - 2.0 * g) * mapped * (1.0 - mapped),
                          mapped + (2.0 * g - 1.0) * (sqrt(mapped) - mapped), step(0.5, g));
        if (alpha < 1.0) alpha = clamp(max(alpha, max(max(g.r, g.g), g.b)), 0.0, 1.0);
    }
    vec3 srgb = to_srgb(clamp(mapped, 0.0, 1.0));
    if (u_adjust.x > 0.5) {
        srgb *= u_adjust.y;
        srgb = mix(vec3(0.5), srgb, u_adjust.z);
        float luma = dot(srgb, vec3(0.2126, 0.7152, 0.0722));
        srgb = mix(vec3(luma), srgb, u_adjust.w);
        srgb = clamp(srgb, 0.0, 1.0);
    }
    o_color = vec4(srgb * alpha, alpha);
}
