#pragma once
// Seeded fractal simplex noise (fractal Brownian motion) as a picture: `octaves` layers of
// simplex noise, each `lacunarity` times the frequency and `gain` times the weight of the one
// before, stretched to the full 0..1 range. Seamless pictures wrap in both directions (the
// picture is cut from 4D noise on a torus). As a normal map it encodes the slopes of that height
// field, scaled by `bump_strength`, in RGB. The same settings give the same picture on every run.
// Plain functions; any thread.
#include <QImage>

struct NoiseParams {
    int width = 512;
    int height = 512;
    quint32 seed = 0;
    float frequency = 0.01f; // cycles per pixel
    int octaves = 5;
    float lacunarity = 2.0f;
    float gain = 0.5f;
    bool seamless = true;
    bool mipmaps = true;
    bool normal_map = false;
    float bump_strength = 8.0f;
};

class FractalNoise {
public:
    explicit FractalNoise(quint32 seed);
    float simplex2(float x, float y) const;
    float simplex4(float x, float y, float z, float w) const;

    // Grey (Format_Grayscale8) or, as a normal map, Format_RGBA8888.
    static QImage image(const NoiseParams& params);

private:
    unsigned char _perm[512];
};
