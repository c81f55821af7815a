// Per-frame data of a viewport, shared by every scene, sky and particle program.
#define PI 3.14159265358979
#define MAX_POINT_LIGHTS 64
#define MAX_OBJECT_LIGHTS 16

layout(std140) uniform FrameData {
    mat4 u_view;
    mat4 u_projection;
    mat4 u_view_projection;
    mat4 u_inv_view;
    mat4 u_inv_projection;
    vec4 u_camera_position; // xyz
    vec4 u_viewport;        // width, height, 1 / width, 1 / height
    vec4 u_time;            // seconds of frame time
    vec4 u_ambient;         // rgb: colour x energy; a: ambient energy
    vec4 u_env_flags;       // reflections from the sky, ambient from the sky, sky energy, radiance mip levels
    vec4 u_fog_color;       // rgb, density
    vec4 u_fog_params;      // enabled, sky affect, sun scatter
    vec4 u_counts;          // directional lights, point lights, shadow cascades
    vec4 u_dir_direction[4]; // xyz: where the light travels, w: specular amount
    vec4 u_dir_color[4];    // rgb: colour x energy, w: 1 for the light that casts the shadow
    mat4 u_shadow_matrix[4];
    vec4 u_shadow_splits;   // far view depth of each cascade
    vec4 u_shadow_rect[4];  // where each cascade's lookups stay, a texel inside its atlas rectangle: min xy, max zw
    vec4 u_shadow_texel;    // world size of one shadow texel per cascade
    vec4 u_shadow_params;   // blur in atlas units, normal bias in texels, fade start, max distance
    vec4 u_point_position[MAX_POINT_LIGHTS]; // xyz, range
    vec4 u_point_color[MAX_POINT_LIGHTS];    // rgb: colour x energy, attenuation
    vec4 u_point_params[MAX_POINT_LIGHTS];   // specular amount
};

#define VIEW_MATRIX u_view
#define INV_VIEW_MATRIX u_inv_view
#define PROJECTION_MATRIX u_projection
#define CAMERA_POSITION (u_camera_position.xyz)
#define VIEWPORT_SIZE (u_viewport.xy)
#define TIME (u_time.x)
