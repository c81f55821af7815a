/*
 * Packs floats by scaling and masking, or through Qt's half-float type.
 */
#include "vertex_packing.h"

#include <QFloat16>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
uint32_t snorm(float v, int bits) {
    const int max = (1 << (bits - 1)) - 1;
    // With 10 bits max is 511, so -1 becomes -511, masked to 0x201; -512 never occurs.
    const int q = int(std::lround(std::clamp(v, -1.0f, 1.0f) * float(max)));
    return uint32_t(q) & ((1u << bits) - 1);
}
} // namespace

uint32_t VertexPacking::snorm_2_10_10_10(const QVector4D& v) {
    return snorm(v.x(), 10) | (snorm(v.y(), 10) << 10) | (snorm(v.z(), 10) << 20) | (snorm(v.w(), 2) << 30);
}

uint16_t VertexPacking::half(float value) {
    const qfloat16 h(value);
    uint16_t bits;
    std::memcpy(&bits, &h, sizeof bits);
    return bits;
}
