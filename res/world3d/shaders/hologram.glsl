// The bay's hologram of a ship under construction: a see-through cyan shell with bright rims,
// scan lines running up and a faint flicker. The code sets only `strength` (0 to 0.5).
render_mode unshaded, blend_add, cull_disabled, depth_draw_never, shadows_disabled, fog_disabled, ambient_light_disabled;
uniform float strength = 0.5;
uniform vec3 color = vec3(0.25, 0.85, 1.0);
varying vec3 world_pos;

void vertex() {
    world_pos = (MODEL_MATRIX * vec4(VERTEX, 1.0)).xyz;
}

void fragment() {
    float facing = clamp(abs(dot(NORMAL, VIEW)), 0.0, 1.0);
    float rim = pow(1.0 - facing, 2.2);
    float scan = 0.55 + 0.45 * smoothstep(0.6, 1.0, sin(world_pos.y * 14.0 - TIME * 3.0));
    float flicker = 0.9 + 0.1 * sin(TIME * 23.0);
    ALBEDO = color * (0.6 + rim * 1.6);
    ALPHA = clamp(strength * (0.25 + rim * 1.5) * scan * flicker, 0.0, 1.0);
}
