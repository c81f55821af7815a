#pragma once
// The standalone host of the colony world (the root of the scene file world3d/colony_world): a
// full-window control with one viewport (2x multisampling) showing a world that is not embedded,
// handing it every touch (the mouse's too, as the platform's pointer setting makes it), gesture
// and wheel event. It steps the world every frame and, with --shot=,
// on the frame of --frames= (once the noise textures are ready) prints "BAU " with the
// construction status, saves the picture and prints "SHOT ", then the frame's statistics, and
// ends the program. A picture that cannot be saved prints "Bildschirmfoto nicht gespeichert: "
// with the path instead of "SHOT" and ends with a failure status, as does a start without an
// OpenGL context. With a shot, --fenster=WxH sizes the window (and the lens from the start).
//
// Owns its viewport and the world inside it. Main thread.
#include <QWidget>
#include <memory>

class ColonyConstructionLayer;
class ColonyWorld;
class Viewport;

class ColonyWorldHost : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* CLASS_NAME = "ColonyWorldHost";

    explicit ColonyWorldHost(QWidget* parent = nullptr);
    ~ColonyWorldHost() override;

    ColonyWorld* world() const { return _world; }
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
    void _shot();
    void _set_size(QSize pixels);

    std::unique_ptr<Viewport> _viewport;
    ColonyWorld* _world = nullptr;
    ColonyConstructionLayer* _construction = nullptr; // a child of the world
    bool _done = false;
};
