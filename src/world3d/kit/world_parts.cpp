/*
 * Wraps noise settings and placement maths for scene building.
 */
#include "world_parts.h"

namespace world_parts {

NoiseTexturePtr noise(int size, float frequency, int octaves, quint32 seed) {
    NoiseParams p;
    p.width = p.height = size;
    p.seed = seed;
    p.frequency = frequency;
    p.octaves = octaves;
    p.gain = 0.52f;
    p.seamless = true;
    p.mipmaps = true;
    return NoiseTexture::create(p);
}

QMatrix4x4 facing(const QVector3D& at, const QVector3D& dir, float scale) {
    QMatrix4x4 m;
    if (dir.lengthSquared() > 0) {
        QMatrix4x4 view;
        // `lookAt` yields a world-to-eye matrix, so its inverse places the node. A zero direction
        // has no heading and takes the translation branch. Scaling last leaves `at` unscaled.
        view.lookAt(at, at + dir, QVector3D(0, 1, 0));
        m = view.inverted();
    } else {
        m.translate(at);
    }
    m.scale(scale);
    return m;
}

} // namespace world_parts
