#pragma once
// A value handed to a shader uniform: numbers, vectors, a matrix, a texture, or an array of
// numbers or four-component vectors. Converted to the uniform's declared type when it is set
// (a vec4 given to a vec3 gives its xyz, a number given to a vector fills every component).
#include "texture.h"

#include <QMatrix4x4>
#include <QVector2D>
#include <QVector3D>
#include <QVector4D>
#include <variant>
#include <vector>

using ShaderValue = std::variant<std::monostate, float, int, bool, QVector2D, QVector3D, QVector4D,
                                 QMatrix4x4, TexturePtr, std::vector<float>, std::vector<QVector4D>>;
