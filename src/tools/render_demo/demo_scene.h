#pragma once
// The demo scene: ground, lit and shadowed shapes, glowing rings, a field of instanced crystals,
// welding sparks and smoke, a text label, three copies of the glTF tower (turning heads) and a
// sky with reflections, glow and ACES tone mapping. Built into a viewport it does not own; the
// camera circles with `update`. Main thread only.
#include <QString>

class Viewport;
class Camera3D;

class DemoScene {
public:
    // False when the glTF model could not be written or read.
    bool build(Viewport& viewport, const QString& model_path);
    // Places the camera for a moment of the demo (seconds).
    void update(double seconds);

private:
    Camera3D* _camera = nullptr;
};
