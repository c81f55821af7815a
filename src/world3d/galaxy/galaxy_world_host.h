#pragma once
// The standalone host of the galaxy world (the root of the scene file world3d/galaxy_world): it
// steps the world every frame and, with --shot=, saves the viewport's picture once the wait has
// passed and both noise textures are ready, prints "SHOT ..." only after a good save and ends
// the program (a failure status when saving fails).
#include "galaxy_standalone.h"
#include "world_host.h"

class GalaxyWorld;

class GalaxyWorldHost : public WorldHost {
    Q_OBJECT
public:
    static constexpr const char* CLASS_NAME = "GalaxyWorldHost";

    explicit GalaxyWorldHost(QWidget* parent = nullptr);
    ~GalaxyWorldHost() override;

    GalaxyWorld* world() const { return _world; }
    void frame(double dt) override;

protected:
    void world_input(QEvent* event, double pixel_ratio) override;

private:
    void _shot_step(double dt);

    GalaxyWorld* _world = nullptr;
    StandaloneOptions _options;
    double _shot_timer = 0;
};
