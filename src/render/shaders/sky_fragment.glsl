in vec3 v_direction;
layout(location = 0) out vec4 o_color;

uniform vec4 u_sun_direction; // towards the sun; w: 1 when there is one
uniform vec4 u_sun_color;

vec3 EYEDIR;
vec3 COLOR;
#define SUN_DIRECTION (u_sun_direction.xyz)
#define SUN_COLOR (u_sun_color.rgb)

@USER_CODE@

void main() {
    EYEDIR = normalize(v_direction);
    COLOR = vec3(0.0);
#ifdef USER_SKY
    sky();
#endif
    vec3 color = COLOR * u_env_flags.z;
#ifndef RADIANCE_PASS
    if (u_fog_params.x > 0.5) color = mix(color, u_fog_color.rgb, u_fog_params.y);
#endif
    o_color = vec4(color, 1.0);
}
