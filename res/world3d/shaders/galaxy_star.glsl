// Stars and motes: camera-facing quads sized from the instance data, a hot core inside a soft
// halo, light spikes for bright stars, and a slow twinkle offset by each star's phase.
// Instance colour: rgb and brightness; custom: size, phase, 0, spikes.
render_mode unshaded, blend_add, cull_disabled, depth_draw_never, shadows_disabled, fog_disabled, ambient_light_disabled;
uniform float size_scale = 1.0;
varying vec4 star;
varying vec2 look;

void vertex() {
    vec4 centre = VIEW_MATRIX * vec4(MODEL_MATRIX[3].xyz, 1.0);
    float size = INSTANCE_CUSTOM.x * size_scale;
    centre.xy += VERTEX.xy * size * 1.3;
    POSITION = PROJECTION_MATRIX * centre;
    star = COLOR;
    look = INSTANCE_CUSTOM.yw;
}

void fragment() {
    vec2 p = (UV - 0.5) * 2.0;
    float r2 = dot(p, p);
    float core = exp(-r2 * 21.0);
    float halo = exp(-r2 * 3.7) * 0.45;
    float arms = exp(-abs(p.x) * 22.0) + exp(-abs(p.y) * 22.0);
    float spikes = look.y * arms * max(1.0 - sqrt(r2), 0.0) * 0.7;
    float twinkle = 0.78 + 0.22 * sin(TIME * (1.1 + look.x * 2.3) + look.x * 37.0);
    float edge = 1.0 - smoothstep(0.6, 1.0, sqrt(r2));
    // Far away the quads grow to stay visible; dim them so crowded clusters do not melt together.
    float crowd = mix(1.0, 0.5, smoothstep(1.2, 2.7, size_scale));
    ALBEDO = mix(star.rgb, vec3(1.0), core * 0.35) * star.a;
    ALPHA = (core * 1.5 + halo * 0.7 * crowd + spikes) * twinkle * edge * crowd;
}
