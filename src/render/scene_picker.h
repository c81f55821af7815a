#pragma once
// Ray picking over a 3D tree: every visible geometry node on the asked layers is tested by its
// box, then (unless only boxes are asked for) by the triangles of its mesh in the mesh's own
// frame, copy by copy for instanced meshes. Camera-facing surfaces are picked by their box.
// Plain functions; main thread.
#include "ray.h"

#include <optional>

class Node3D;

struct PickHit {
    Node3D* node = nullptr;
    int instance = -1; // copy of an instanced mesh, else -1
    int surface = -1;  // -1 for a box hit
    QVector3D position;
    QVector3D normal;
    float distance = 0;
};

class ScenePicker {
public:
    static std::optional<PickHit> intersect(Node3D* root, const Ray& ray, quint32 layer_mask, bool triangles);
};
