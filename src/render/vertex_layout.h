#pragma once
// Attribute locations shared by the mesh buffers and the scene shaders, and the values an
// attribute takes when a mesh or a draw has no array for it.
class VertexLayout {
public:
    static constexpr int POSITION = 0;
    static constexpr int NORMAL = 1;
    static constexpr int UV = 2;
    static constexpr int UV2 = 3;
    static constexpr int COLOR = 4;
    static constexpr int TANGENT = 5;
    // Per instance: the 3 x 4 transform by rows, colour, custom data.
    static constexpr int INSTANCE_ROW0 = 6;
    static constexpr int INSTANCE_ROW1 = 7;
    static constexpr int INSTANCE_ROW2 = 8;
    static constexpr int INSTANCE_COLOR = 9;
    static constexpr int INSTANCE_CUSTOM = 10;
    static constexpr int COUNT = 11;

    // Sets the constant values of every attribute that the bound vertex array leaves disabled
    // (generic attribute values are context state, so they are set before each draw that needs
    // them).
    static void set_defaults(bool instanced);
};
