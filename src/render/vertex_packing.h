#pragma once
// Compact formats for the GPU copy of a surface's vertex arrays (the processor-side arrays stay
// floats): normals and tangents as signed normalized 2_10_10_10 (the tangent's handedness in the
// 2-bit w), texture coordinates as half floats (whole numbers up to 2048 stay exact), colours as
// 8-bit normalized (0..1; brighter colours are clamped). Positions always stay floats. A mesh
// surface carries its flags (Mesh::set_surface_packing). Plain functions; any thread.
#include <QVector4D>
#include <cstdint>

class VertexPacking {
public:
    static constexpr uint32_t NONE = 0;
    static constexpr uint32_t NORMAL = 1;
    static constexpr uint32_t TANGENT = 2;
    static constexpr uint32_t UV = 4;
    static constexpr uint32_t UV2 = 8;
    static constexpr uint32_t COLOR = 16;
    static constexpr uint32_t ALL = NORMAL | TANGENT | UV | UV2 | COLOR;

    // x, y, z in the low 30 bits (10 each, signed), w in the top 2; each component clamped to
    // -1..1 and rounded to the nearest step.
    static uint32_t snorm_2_10_10_10(const QVector4D& v);
    // IEEE half float bits of a float (rounded to nearest even; out of range gives infinity).
    static uint16_t half(float value);
};
