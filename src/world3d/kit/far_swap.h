#pragma once
// Stands in for one catalogue model and shows its light far model or its full model, chosen by
// how large it is on screen: the full model above FULL_ABOVE_PX, the far one again below
// FAR_BELOW_PX (in between, what is shown stays). The full model is made on first need and kept;
// a hidden model stays in memory and its idle life pauses. Without a separate far model (none in
// lod/, or far models switched off) the swap shows the full model and never checks.
//
// The caller adds the swap to its scene and places it; the swap owns the models below it and
// starts on its first per-frame step in a tree (`process`, called by the viewport; tests call it
// by hand). Checks run every CHECK_SECONDS, staggered by a first wait drawn from kit_random().
// Main thread only.
#include "model_scene.h"
#include "node_3d.h"

#include <QPointer>
#include <functional>

class FarSwap : public Node3D {
    Q_OBJECT
public:
    static constexpr double FULL_ABOVE_PX = 290.0;
    static constexpr double FAR_BELOW_PX = 230.0;
    static constexpr double CHECK_SECONDS = 0.3;

    using ModelSetup = std::function<void(Node3D* model)>;

    // A swap for `model_key` named after it; `setup` runs once for every model node it makes.
    static FarSwap* create(const QString& model_key, ModelSetup setup = {});

    QString key;
    ModelSetup on_model;

    // The model shown now: the full one when it exists and is visible, else the far one; null
    // when the key has no model.
    Node3D* current() const;

    void process(double delta) override;

    // The state, for tests and the colony's summary.
    Node3D* _far() const { return _far_node; }
    Node3D* _full() const { return _full_node; }
    double _model_size() const { return _size; }
    // The on-screen size in pixels by the viewport's camera; none without camera.
    std::optional<double> _screen_size() const;

private:
    FarSwap() = default;
    void _start();
    void _check();
    Node3D* _make(const ModelScenePtr& scene);

    QPointer<Node3D> _far_node, _full_node;
    double _size = 1.0;
    double _wait = 0;
    bool _started = false, _fixed = false;
};
