// The map grid: faint cell lines, brighter every tenth line, fading out past the map's edge.
render_mode unshaded, blend_add, cull_disabled, depth_draw_never, shadows_disabled, fog_disabled, ambient_light_disabled;
uniform vec2 map_size = vec2(100.0, 100.0);

// Distance to the nearest line in pixels, from the cell coordinate and its screen derivative.
float lines(vec2 cell, vec2 width_px, float extra) {
    vec2 d = abs(fract(cell + 0.5) - 0.5) / max(width_px, vec2(1e-4));
    return 1.0 - clamp(min(d.x, d.y) - extra, 0.0, 1.0);
}

void fragment() {
    vec2 cell = WORLD_POSITION.xz + map_size * 0.5;
    vec2 px = fwidth(cell);
    float fine = lines(cell, px, 0.0);
    float coarse = lines(cell / 10.0, px / 10.0, 0.4);
    vec2 inside = min(cell, map_size - cell);
    float edge = smoothstep(-3.0, 3.0, min(inside.x, inside.y));
    float far = 1.0 - smoothstep(40.0, 260.0, length(CAMERA_POSITION - WORLD_POSITION));
    ALBEDO = vec3(0.22, 0.36, 0.62);
    ALPHA = (fine * 0.10 * far + coarse * 0.2) * edge;
}
