/*
 * Moves a position through the current animation and poses nodes of the parent's tree from it.
 * play, stop, seek and process update the state first and then call apply, which finds the node of
 * each track, samples the track and sets one property. Animations are looked up by name, so the
 * first of two with the same name is used.
 */
#include "animation_player.h"

#include <cmath>

AnimationPlayer::AnimationPlayer(Node3D* parent) : Node3D(parent) {
    set_name("AnimationPlayer");
    set_wants_process(true);
}

void AnimationPlayer::add_animation(AnimationPtr animation) {
    if (animation) _animations.push_back(std::move(animation));
}

QStringList AnimationPlayer::animation_names() const {
    QStringList names;
    for (const AnimationPtr& a : _animations)
        names << a->name();
    return names;
}

AnimationPtr AnimationPlayer::animation(const QString& name) const {
    for (const AnimationPtr& a : _animations)
        if (a->name() == name) return a;
    return nullptr;
}

void AnimationPlayer::play(const QString& name) {
    QString wanted = name.isEmpty() ? _current : name;
    if (wanted.isEmpty() && !_animations.empty()) wanted = _animations.front()->name();
    // An unknown name changes nothing, and a running animation goes on.
    if (!animation(wanted)) return;
    // Playing the current animation again keeps its position. After a finished run that is the
    // end, so call stop or seek(0) first to replay it.
    if (wanted != _current) _position = 0;
    _current = wanted;
    _playing = true;
    apply();
}

void AnimationPlayer::stop() {
    _playing = false;
    _position = 0;
    apply();
}

void AnimationPlayer::seek(float seconds, bool update) {
    if (_current.isEmpty() && !_animations.empty()) _current = _animations.front()->name();
    // With no animation the length is 0, and so is the position.
    _position = std::clamp(seconds, 0.0f, current_length());
    if (update) apply();
}

float AnimationPlayer::current_length() const {
    const AnimationPtr a = animation(_current);
    return a ? a->length() : 0.0f;
}

void AnimationPlayer::process(double delta) {
    if (!_playing) return;
    const float length = current_length();
    _position += float(delta) * _speed;
    // Wraps in both directions: with length 2, 2.25 becomes 0.25 and, at negative speed, -0.25
    // becomes 1.75. The length test keeps fmod from dividing by zero.
    if (looping(_current) && length > 0) {
        _position = std::fmod(_position, length);
        if (_position < 0) _position += length;
    } else if (_position >= length || _position < 0) {
        // Running backwards past 0 ends the animation as well, resting on the first pose.
        _position = std::clamp(_position, 0.0f, length);
        _playing = false;
        apply();
        // Emitted last, when pose and state are final, so a connected slot may call play or seek
        // without being overwritten here.
        emit animation_finished(_current);
        return;
    }
    apply();
}

Node3D* AnimationPlayer::resolve(const QString& path) {
    auto it = _targets.find(path);
    // The QPointer turns null when its node is deleted, which leads to a new search. A failed
    // search is stored as null and so is repeated next time, which finds nodes added later. A node
    // renamed after it was found stays in use.
    if (it != _targets.end() && *it) return *it;
    Node3D* node = parent_node();
    // An empty path skips the loop and means the parent itself; among children of the same name
    // the first one counts.
    for (const QString& part : path.split('/', Qt::SkipEmptyParts)) {
        if (!node) break;
        Node3D* next = nullptr;
        for (Node3D* child : node->child_nodes())
            if (child->name() == part) {
                next = child;
                break;
            }
        node = next;
    }
    _targets.insert(path, node);
    return node;
}

void AnimationPlayer::apply() {
    const AnimationPtr a = animation(_current);
    if (!a) return;
    for (const Animation::Track& track : a->tracks()) {
        Node3D* node = resolve(track.target);
        if (!node) continue;
        const QVector4D v = Animation::sample(track, _position);
        switch (track.path) {
        case Animation::Path::Translation:
            node->set_position(v.toVector3D());
            break;
        case Animation::Path::Rotation:
            node->set_rotation(QQuaternion(v.w(), v.x(), v.y(), v.z()));
            break;
        case Animation::Path::Scale:
            node->set_scale(v.toVector3D());
            break;
        }
    }
}

void AnimationPlayer::copy_to(Node3D* copy) const {
    Node3D::copy_to(copy);
    // The cast relies on make_copy having created an AnimationPlayer. _targets is left out because
    // it points into the original's tree; the copy finds its own nodes.
    auto* p = static_cast<AnimationPlayer*>(copy);
    p->_animations = _animations;
    p->_looping = _looping;
    p->_current = _current;
    p->_position = _position;
    p->_speed = _speed;
    p->_playing = _playing;
}
