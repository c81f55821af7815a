#pragma once
// Plays node animations on the tree of its parent (tracks name nodes by their path of names from
// there). One animation plays at a time, from its position at `speed_scale`; a looping one wraps
// at its end, another stops there and emits `animation_finished`. `seek` with `update` poses the
// nodes at once. The player advances when its viewport draws (see Node3D::process); outside a
// viewport only `seek` moves it. See Node3D for ownership and threads.
#include "animation.h"
#include "node_3d.h"

#include <QHash>
#include <QPointer>
#include <QStringList>

class AnimationPlayer : public Node3D {
    Q_OBJECT
public:
    explicit AnimationPlayer(Node3D* parent = nullptr);

    void add_animation(AnimationPtr animation);
    QStringList animation_names() const;
    AnimationPtr animation(const QString& name) const;
    bool looping(const QString& name) const { return _looping.value(name, false); }
    void set_looping(const QString& name, bool on) { _looping.insert(name, on); }

    // Plays `name` (empty: the current animation, else the first) from where it stands; a
    // different animation starts at 0.
    void play(const QString& name = {});
    void pause() { _playing = false; }
    // Stops and goes back to the start, posing the nodes there.
    void stop();
    void seek(float seconds, bool update = true);
    bool is_playing() const { return _playing; }
    QString current_animation() const { return _current; }
    float position() const { return _position; }
    float current_length() const;
    float speed_scale() const { return _speed; }
    void set_speed_scale(float speed) { _speed = speed; }

    void process(double delta) override;

signals:
    void animation_finished(const QString& name);

protected:
    Node3D* make_copy() const override { return new AnimationPlayer(); }
    void copy_to(Node3D* copy) const override;

private:
    void apply();
    Node3D* resolve(const QString& path);

    std::vector<AnimationPtr> _animations;
    QHash<QString, bool> _looping;
    QHash<QString, QPointer<Node3D>> _targets;
    QString _current;
    float _position = 0, _speed = 1;
    bool _playing = false;
};
