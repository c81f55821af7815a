// The sun of a system: a glowing sphere of slowly boiling granules, hotter toward its centre as
// seen from the camera, tinted by the star's colour; `dim` lowers it for an unexplored system.
render_mode unshaded, shadows_disabled, fog_disabled, ambient_light_disabled;
uniform sampler2D noise_tex : hint_black;
uniform vec3 sun_color = vec3(1.0, 0.86, 0.58);
uniform float dim = 1.0;
varying vec3 local;

void vertex() {
    local = normalize(VERTEX);
}

float tri(vec3 p, vec3 n) {
    vec3 w = abs(n) / (abs(n.x) + abs(n.y) + abs(n.z));
    return texture(noise_tex, p.yz).r * w.x + texture(noise_tex, p.xz).r * w.y + texture(noise_tex, p.xy).r * w.z;
}

void fragment() {
    vec3 p = local * 0.9 + vec3(TIME * 0.006, -TIME * 0.004, TIME * 0.005);
    float g = tri(p, local);
    float fine = tri(local * 2.7 - vec3(TIME * 0.01), local);
    float facing = clamp(dot(NORMAL, VIEW), 0.0, 1.0);
    float heat = mix(0.75, 1.25, g) * mix(0.85, 1.1, fine) * mix(0.7, 1.0, pow(facing, 0.5));
    vec3 hot = mix(sun_color, vec3(1.0), 0.45 * facing);
    ALBEDO = hot * heat * 3.2 * dim;
}
