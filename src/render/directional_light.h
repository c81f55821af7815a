#pragma once
// A light from far away along the node's -z axis. With shadows on it casts cascaded shadow maps:
// 1 (one orthogonal map), 2 or 4 splits up to `shadow_max_distance` from the camera, softened by
// `shadow_blur`. Only the first shadowed directional light of a viewport casts its shadow.
// See Node3D for ownership and threads.
#include "light_3d.h"

class DirectionalLight : public Light3D {
    Q_OBJECT
public:
    explicit DirectionalLight(Node3D* parent = nullptr) : Light3D(parent) {}

    int shadow_splits() const { return _splits; }
    // 1, 2 or 4 (other values count as 4).
    void set_shadow_splits(int splits) { _splits = splits == 1 || splits == 2 ? splits : 4; }
    float shadow_max_distance() const { return _max_distance; }
    void set_shadow_max_distance(float distance) { _max_distance = distance; }
    float shadow_blur() const { return _blur; }
    void set_shadow_blur(float blur) { _blur = blur; }
    float shadow_normal_bias() const { return _normal_bias; }
    void set_shadow_normal_bias(float bias) { _normal_bias = bias; }
    // The direction the light travels, in world space.
    QVector3D direction() const { return -world_transform().column(2).toVector3D().normalized(); }

protected:
    Node3D* make_copy() const override { return new DirectionalLight(); }
    void copy_to(Node3D* copy) const override;

private:
    int _splits = 4;
    float _max_distance = 100, _blur = 1, _normal_bias = 1;
};
