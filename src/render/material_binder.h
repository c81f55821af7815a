#pragma once
// Sets a material's uniform values and textures on a program (scene or sky). Uniform values are
// program state, so they are sent again only when another material (or a changed one) was set
// on that program since; textures are bound every time. Main thread, context current.
class Material;
class ShaderProgram;

class MaterialBinder {
public:
    static void apply(ShaderProgram* program, const Material& material);
};
