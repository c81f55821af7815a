#pragma once
// The standalone host of the galaxy world (the root of the scene file world3d/galaxy_world): a
// full-window control with one viewport (2x multisampling) showing a world that is not
// embedded, fed touch (the mouse's too, as the platform's pointer setting makes it), gestures and
// wheel. It steps the world every frame and, with --shot=, saves the
// viewport's picture once the wait has passed and both noise textures are ready, prints
// "SHOT ..." only after a good save and ends the program (a failure status when saving fails or
// when no OpenGL context exists). With a shot, --fenster=WxH sizes the window (and the lens
// from the start) for pictures at a given size.
//
// Owns its viewport and the world inside it. Main thread.
#include <QWidget>
#include <memory>

#include "galaxy_standalone.h"

class GalaxyWorld;
class Viewport;

class GalaxyWorldHost : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* CLASS_NAME = "GalaxyWorldHost";

    explicit GalaxyWorldHost(QWidget* parent = nullptr);
    ~GalaxyWorldHost() override;

    GalaxyWorld* world() const { return _world; }
    Viewport* viewport() const { return _viewport.get(); }
    // One frame: the world's step, the draw, then the screenshot step.
    void frame(double dt);

signals:
    // The program is asked to end with this status (after a shot, or when 3D cannot run).
    void finished(int code);

protected:
    bool event(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void _finish(int code);
    void _shot_step(double dt);

    std::unique_ptr<Viewport> _viewport;
    GalaxyWorld* _world = nullptr;
    StandaloneOptions _options;
    double _shot_timer = 0;
    bool _done = false;
};
