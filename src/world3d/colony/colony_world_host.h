#pragma once
// The standalone host of the colony world (the root of the scene file world3d/colony_world): it
// steps the world every frame and, with --shot=, on the frame of --frames= (once the noise
// textures are ready) prints "BAU " with the construction status, saves the picture and prints
// "SHOT ", then the frame's statistics, and ends the program. A picture that cannot be saved
// prints the failure line instead of "SHOT" and ends with a failure status.
#include "world_host.h"

class ColonyConstructionLayer;
class ColonyWorld;

class ColonyWorldHost : public WorldHost {
    Q_OBJECT
public:
    static constexpr const char* CLASS_NAME = "ColonyWorldHost";

    explicit ColonyWorldHost(QWidget* parent = nullptr);
    ~ColonyWorldHost() override;

    ColonyWorld* world() const { return _world; }
    void frame(double dt) override;

protected:
    void set_viewport_pixels(QSize pixels) override;
    void world_input(QEvent* event, double pixel_ratio) override;

private:
    void _shot();

    ColonyWorld* _world = nullptr;
    ColonyConstructionLayer* _construction = nullptr; // a child of the world
};
