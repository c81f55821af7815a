/*
 * Gives each new material the next number, starting at 1.
 */
#include "material.h"

Material::Material() {
    static quint64 counter = 0;
    _uid = ++counter;
}
