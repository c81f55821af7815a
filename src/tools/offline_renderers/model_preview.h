#pragma once
// The model preview (the root of the scene file world3d/model_view): one model (--model=,
// default crystal_mine; --variant=lod takes its far model) on a dark ground in a fixed studio
// light, seen from five views and, when it is animated, in four poses of its animation. With
// --out= every view is saved as <prefix>_<view>.png, 24 frames apart, and the program ends;
// without it the first view stays. Ships are seen from the other side (by the asset
// inventory); the model has its idle life. Prints "MODEL ..." with the model's box, warns of materials the library does not
// know, and ends with status 1 on a missing model ("Modell fehlt: ...") or a failed save.
//
// A full-window control owning one viewport and the scene in it. Main thread.
#include "offline_rules.h"

#include <QWidget>
#include <memory>

class AnimationPlayer;
class Camera3D;
class Node3D;
class Viewport;

class ModelPreview : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* CLASS_NAME = "ModelPreview";
    static constexpr int FRAMES_PER_VIEW = 24;
    // A shipyard bay cycles this many times as fast as in the game.
    static constexpr double BAY_SPEED = 7.0;

    explicit ModelPreview(QWidget* parent = nullptr);
    ~ModelPreview() override;

    Viewport* viewport() const { return _viewport.get(); }
    const QList<offline_rules::PreviewView>& views() const { return _views; }
    int saved() const { return _saved; }

signals:
    void finished(int code);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool _build();
    void _studio();
    void _show_view(int index);
    void _frame();
    void _finish(int code);

    std::unique_ptr<Viewport> _viewport;
    QString _key;
    QString _out;
    QList<offline_rules::PreviewView> _views;
    double _yaw_offset = 0;
    QVector3D _centre;
    double _radius = 1;
    Camera3D* _camera = nullptr;
    AnimationPlayer* _player = nullptr;
    int _view = 0;
    int _frames = 0;
    int _saved = 0;
    bool _started = false, _done = false;
};
