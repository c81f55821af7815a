#pragma once
// The standalone host of the battle world (the root of the scene file world3d/battle_world): it
// steps the world every frame and hands it key input too. With --shot= the frame loop runs
// stepped (1/60 s a frame, as fast as it goes, from the moment the noise textures are ready), so
// a picture of a given time is the same on every run: once the build is done, the clock has
// reached the shot's time and the noise textures are ready, it saves the viewport's picture on
// the third frame, prints "SHOT ..." only after a good save and ends the program; saving that
// fails ends it with a failure status.
#include "world_host.h"

namespace Battle {
class BattleWorld;
}

class BattleWorldHost : public WorldHost {
    Q_OBJECT
public:
    static constexpr const char* CLASS_NAME = "BattleWorldHost";
    static constexpr int SHOT_FRAME = 3;
    static constexpr int NOISE_POLL_MS = 5;

    explicit BattleWorldHost(QWidget* parent = nullptr);
    ~BattleWorldHost() override;

    Battle::BattleWorld* world() const { return _world; }
    void frame(double dt) override;

protected:
    void world_input(QEvent* event, double pixel_ratio) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void _shot_step();
    void _drive_stepped();

    Battle::BattleWorld* _world = nullptr;
    QString _shot;
    int _shot_frames = 0;
};
