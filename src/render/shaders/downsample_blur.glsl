in vec2 v_uv;
layout(location = 0) out vec4 o_color;
uniform sampler2D u_source; // the level above, twice this one's size
uniform float u_width;      // this level's width in pixels
uniform float u_step;       // tap spacing in this level's pixels

// This level's pixel in column `column` of the row at v_uv.y: the centre of a half-size pixel
// lies on the corner of its four source pixels, where one bilinear read averages them.
vec3 pixel(float column) {
    column = clamp(column, 0.0, u_width - 1.0);
    return texture(u_source, vec2((column + 0.5) / u_width, v_uv.y)).rgb;
}

// The half-size picture between pixel centres, as a bilinear read of it gives it.
vec3 between(float x) {
    float left = floor(x - 0.5);
    return mix(pixel(left), pixel(left + 1.0), x - 0.5 - left);
}

void main() {
    // The horizontal half of the blur, taken from the level above without storing the
    // half-size picture first: one pass instead of two.
    float x = v_uv.x * u_width;
    float near = u_step * 1.3846153846, far = u_step * 3.2307692308;
    vec3 c = pixel(floor(x)) * 0.2270270270;
    c += (between(x + near) + between(x - near)) * 0.3162162162;
    c += (between(x + far) + between(x - far)) * 0.0702702703;
    o_color = vec4(c, 1.0);
}
