#pragma once
// The effects node seen as the playback's effects: every call goes to the node, so its frame
// end hands the buffers to the pools and its shield update places the bubble nodes.
// Owned by the battle world next to the node it wraps; main thread only.
#include "battle_fx_node.h"
#include "battle_playback.h"

namespace Battle {

class BattleFxPlayback : public PlaybackEffects {
public:
    explicit BattleFxPlayback(BattleFxNode*& node) : _node(node) {}

    void glow(const QVector3D& pos, double size, const QVector3D& color, double bright, Shape shape,
              double seed) override {
        _node->fx().glow(pos, size, color, bright, shape, seed);
    }
    void beam(const QVector3D& a, const QVector3D& b, double width, const QVector3D& color, BeamKind kind,
              double bright, double seed, double time) override {
        _node->fx().beam(a, b, width, color, kind, bright, seed, time);
    }
    void flash(const QVector3D& pos, double size, const QVector3D& color, double life, double bright) override {
        _node->fx().flash(pos, size, color, life, bright);
    }
    void sparks(const QVector3D& pos, const QVector3D& normal, const QVector3D& color, int count,
                double speed) override {
        _node->fx().sparks(pos, normal, color, count, speed);
    }
    void burst(const QVector3D& pos, double size) override { _node->fx().burst(pos, size); }
    void shield_hit(int unit, const QVector3D& radii, const QVector3D& dir_local, const QVector3D& color) override {
        _node->fx().shield_hit(unit, radii, dir_local, color);
    }
    void begin_frame(double dt, const QVector3D& cam_pos) override { _node->begin_frame(dt, cam_pos); }
    void end_frame() override { _node->end_frame(); }
    void clear() override { _node->clear(); }
    void explode(const QVector3D& pos, double size, const QVector3D& vel, bool shards) override {
        _node->fx().explode(pos, size, vel, shards);
    }
    void ring(const QVector3D& pos, double size0, double size1, const QVector3D& color, double life) override {
        _node->fx().ring(pos, size0, size1, color, life);
    }
    void scatter_debris(const QVector3D& center, const QVector3D& extent, int count) override {
        _node->fx().scatter_debris(center, extent, count);
    }
    void update_shields(double dt, const std::function<Xform(int)>& center) override {
        _node->update_shields(dt, center);
    }

private:
    BattleFxNode*& _node;
};

} // namespace Battle
