#pragma once
// Small pieces the 3D worlds build from: their tiling noise pictures and the transform of a node
// facing along a direction. Plain functions; main thread only.
#include "noise_texture.h"

#include <QMatrix4x4>
#include <QVector3D>

namespace world_parts {

// A square, seamless, mipmapped picture of fractal noise (gain 0.52), made in the background.
NoiseTexturePtr noise(int size, float frequency, int octaves, quint32 seed);

// The transform of a node at `at` whose -z axis points along `dir`, scaled uniformly.
QMatrix4x4 facing(const QVector3D& at, const QVector3D& dir, float scale);

} // namespace world_parts
