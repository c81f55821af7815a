shader_type sky;
// A procedural gradient: sky from horizon to top, ground from horizon to bottom.
uniform vec3 sky_top_color = vec3(0.385, 0.454, 0.55);
uniform vec3 sky_horizon_color = vec3(0.646, 0.656, 0.67);
uniform float sky_curve = 0.15;
uniform vec3 ground_bottom_color = vec3(0.2, 0.169, 0.133);
uniform vec3 ground_horizon_color = vec3(0.646, 0.656, 0.67);
uniform float ground_curve = 0.02;

void sky() {
    float angle = acos(clamp(EYEDIR.y, -1.0, 1.0));
    if (EYEDIR.y >= 0.0) {
        float c = 1.0 - angle / (PI * 0.5);
        COLOR = mix(sky_horizon_color, sky_top_color, clamp(1.0 - pow(1.0 - c, 1.0 / max(sky_curve, 1e-4)), 0.0, 1.0));
    } else {
        float c = (angle - PI * 0.5) / (PI * 0.5);
        COLOR = mix(ground_horizon_color, ground_bottom_color, clamp(1.0 - pow(1.0 - c, 1.0 / max(ground_curve, 1e-4)), 0.0, 1.0));
    }
}
