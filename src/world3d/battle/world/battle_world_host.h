#pragma once
// The standalone host of the battle world (the root of the scene file world3d/battle_world): a
// full-window control with one viewport (2x multisampling) showing a world that is not
// embedded. It steps the world every frame and hands it touch (the left mouse button as finger
// 0), wheel, gesture and key input. With --shot= the frame loop runs stepped (1/60 s a frame, as fast as it goes, from the
// moment the noise textures are ready), so a picture of a given time is the same on every run:
// once the build is done, the clock has
// reached the shot's time and the noise textures are ready, it saves the viewport's picture on
// the third frame, prints "SHOT ..." only after a good save and ends the program; saving that
// fails, or no OpenGL context, ends it with a failure status. With a shot, --fenster=WxH sizes
// the window and the lens from the start.
//
// Owns its viewport and the world inside it. Main thread.
#include <QWidget>
#include <memory>

class Viewport;

namespace Battle {
class BattleWorld;
}

class BattleWorldHost : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* CLASS_NAME = "BattleWorldHost";
    static constexpr int SHOT_FRAME = 3;
    static constexpr int NOISE_POLL_MS = 5;

    explicit BattleWorldHost(QWidget* parent = nullptr);
    ~BattleWorldHost() override;

    Battle::BattleWorld* world() const { return _world; }
    Viewport* viewport() const { return _viewport.get(); }
    // One frame: the world's step, the draw, then the screenshot step.
    void frame(double dt);

signals:
    // The program is asked to end with this status (after a shot, or when 3D cannot run).
    void finished(int code);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void _finish(int code);
    void _shot_step();
    void _drive_stepped();

    std::unique_ptr<Viewport> _viewport;
    Battle::BattleWorld* _world = nullptr;
    QString _shot;
    int _shot_frames = 0;
    bool _done = false;
};
