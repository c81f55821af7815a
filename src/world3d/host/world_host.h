#pragma once
// The shared part of the standalone world hosts (the roots of the world scene files): a
// full-window control with one viewport (2x multisampling) that shows one world node, draws
// the viewport's picture scaled to the window and hands touch, gesture and wheel input (the
// mouse's too, as the platform's pointer setting makes it) to the world. Without an OpenGL
// context (or with 3D switched off) it says so once and asks the program to end with a failure
// status. With a shot, --fenster=WxH sizes the window and the lens from the start.
//
// A host subclass makes its world when `gl_ready()`, hands it to `show_world`, and steps it in
// `frame`. Owns its viewport and the world inside it. Main thread.
#include <QWidget>
#include <memory>

class Node3D;
class Viewport;

class WorldHost : public QWidget {
    Q_OBJECT
public:
    ~WorldHost() override;

    Viewport* viewport() const { return _viewport.get(); }
    // One frame of the frame loop: the world's step, the draw, then the shot step.
    virtual void frame(double dt) = 0;

    // The window size a shot asks for ("--fenster=1280x800"); invalid or absent gives none.
    static QSize shot_window_size();

signals:
    // The program is asked to end with this status (after a shot, or when 3D cannot run).
    void finished(int code);

protected:
    explicit WorldHost(QWidget* parent);

    bool gl_ready() const { return _gl; }
    bool done() const { return _done; }
    // Puts `world` under the viewport's root and starts drawing and stepping it; a valid
    // `window_size` sizes the lens now and the window once the event loop runs.
    void show_world(Node3D* world, QSize window_size);
    // Renders and saves the viewport's picture; a failed save prints the shell's failure line.
    bool save_shot(const QString& path);
    void finish(int code);
    // The viewport's new size in pixels; the colony's world follows it.
    virtual void set_viewport_pixels(QSize pixels);
    // Input for the world: touches, gestures and the wheel. `pixel_ratio` turns logical points
    // into viewport pixels.
    virtual void world_input(QEvent* event, double pixel_ratio) = 0;

    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<Viewport> _viewport;
    bool _gl = false;
    bool _done = false;
};
