#pragma once
// The frame that the reward and medal stages share: an off-screen viewport with a world of its
// own (transparent, 4x multisampling, drawing every frame until the pacer says otherwise), its
// picture stretched over the stage, the render-size rule (a pixel cap, never under 16 x 16, no
// resize while the stage is under 2 units either way) and the visibility rule (a hidden stage
// stops drawing, a shown one draws every frame again).
//
// The picture is a child control of the stage, made with the frame: controls the stage makes
// before the frame lie below the picture, later ones above it. Owned by its stage, which calls
// `resize`, `set_shown` and `draw` from its own events and frame. Main thread only.
#include "environment.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QVector3D>
#include <memory>
#include <optional>

class Node3D;
class QPainter;
class QWidget;
class Viewport;

class OffscreenFrame : public QObject {
    Q_OBJECT
public:
    // `paced`: handed to the frame pacer with the stage as its host.
    OffscreenFrame(QWidget* stage, double max_pixels, bool paced);
    ~OffscreenFrame() override;

    bool available() const;
    Viewport* viewport() const { return _viewport.get(); }
    Node3D* root() const;
    void set_environment(EnvironmentPtr environment);
    // The picture's tint (a dimmed look); none draws it as it is.
    void set_tint(std::optional<QVector3D> tint) { _tint = tint; }

    // The render-size rule for the stage's current size.
    void resize();
    void set_shown(bool shown);
    // Draws when due; the stage repaints when a new picture came.
    void draw();
    // Draws now and returns the picture (for snapshots).
    QImage draw_now();
    QWidget* picture() const { return _picture; }
    void paint(QPainter& painter) const;
    // Viewport pixels per stage unit (logical pixel).
    double scale() const { return _scale; }

private:
    QWidget* _stage;
    QWidget* _picture = nullptr;
    std::unique_ptr<Viewport> _viewport;
    double _max_pixels;
    double _scale = 1;
    bool _paced;
    std::optional<QVector3D> _tint;
};
