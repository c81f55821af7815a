// The flash of a transition: a quad in front of the camera that washes the view in `color`;
// at `amount` 1 it covers everything.
render_mode unshaded, cull_disabled, depth_draw_never, depth_test_disabled, shadows_disabled, fog_disabled, ambient_light_disabled;
uniform vec3 color = vec3(1.0, 1.0, 1.0);
uniform float amount = 0.0;

void fragment() {
    vec2 p = (UV - 0.5) * 2.0;
    float centre = exp(-dot(p, p) * 1.5);
    ALBEDO = mix(color, vec3(1.0), centre * amount) * 1.2;
    ALPHA = clamp(amount * (0.85 + 0.15 * centre) + smoothstep(0.75, 1.0, amount), 0.0, 1.0);
}
