/*
 * Keeps a tree of nodes with local position, rotation and scale, and works out world matrices on
 * demand. Transform setters end in mark_dirty(), which flags the subtree; world_transform() then
 * rebuilds a flagged node from its parent and clears the flag. add_child() and remove_child() keep
 * the child list, the QObject parent and the viewport pointer in step, and a change of viewport
 * emits the tree signals.
 */
#include "node_3d.h"

#include <algorithm>
#include <cmath>

Node3D::Node3D(Node3D* parent) {
    // Under a parent already in a viewport, entered_tree fires here, before a derived
    // constructor's body has run.
    if (parent) parent->add_child(this);
}

Node3D::~Node3D() {
    // Children go first, while this is still a Node3D they can unlink from.
    while (!_children.empty())
        delete _children.back();
    // This also ends the parent's loop above: each deleted child takes itself out of _children.
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

void Node3D::add_child(Node3D* child) {
    if (!child || child == this || child->_parent == this) return;
    if (child->_parent) child->_parent->remove_child(child);
    child->_parent = this;
    child->setParent(this);
    _children.push_back(child);
    child->mark_dirty();
    // Comes last, so entered_tree handlers find the child fully linked.
    if (_viewport) child->set_viewport_recursive(_viewport);
}

void Node3D::remove_child(Node3D* child) {
    if (!child || child->_parent != this) return;
    // Done before unlinking, so exiting_tree handlers can still reach the parent.
    if (child->_viewport) child->set_viewport_recursive(nullptr);
    _children.erase(std::remove(_children.begin(), _children.end(), child), _children.end());
    child->_parent = nullptr;
    child->setParent(nullptr);
    child->mark_dirty();
}

Node3D* Node3D::find(const QString& name) const {
    for (Node3D* c : _children) {
        if (c->objectName() == name) return c;
        if (Node3D* found = c->find(name)) return found;
    }
    return nullptr;
}

void Node3D::visit(const std::function<void(Node3D*)>& fn, bool include_self) {
    if (include_self) fn(this);
    // Index loop: the callback may add children.
    for (size_t i = 0; i < _children.size(); ++i)
        _children[i]->visit(fn, true);
}

Node3D* Node3D::duplicate() const {
    Node3D* copy = make_copy();
    copy_to(copy);
    for (const Node3D* c : _children)
        copy->add_child(c->duplicate());
    return copy;
}

void Node3D::copy_to(Node3D* copy) const {
    copy->setObjectName(objectName());
    copy->_position = _position;
    copy->_rotation = _rotation;
    copy->_scale = _scale;
    copy->_visible = _visible;
    copy->mark_dirty();
}

// Leaving is announced from the top down, with the old viewport still set; entering from the
// bottom up, with the new one set. Handlers must not change the child list being walked here.
void Node3D::set_viewport_recursive(Viewport* viewport) {
    if (_viewport == viewport) return;
    if (_viewport) emit exiting_tree();
    _viewport = viewport;
    for (Node3D* c : _children)
        c->set_viewport_recursive(viewport);
    if (_viewport) emit entered_tree();
}

void Node3D::set_position(const QVector3D& p) {
    _position = p;
    mark_dirty();
}

void Node3D::set_rotation(const QQuaternion& q) {
    _rotation = q.normalized();
    mark_dirty();
}

void Node3D::set_rotation_degrees(const QVector3D& d) {
    // Read right to left: roll about z is applied first, then pitch about x, then yaw about y.
    set_rotation(QQuaternion::fromAxisAndAngle(0, 1, 0, d.y()) *
                 QQuaternion::fromAxisAndAngle(1, 0, 0, d.x()) *
                 QQuaternion::fromAxisAndAngle(0, 0, 1, d.z()));
}

QVector3D Node3D::rotation_degrees() const {
    // Inverse of the y-x-z order above.
    QMatrix3x3 m = _rotation.toRotationMatrix();
    // In this order m(1, 2) is -sin(x). The clamp keeps rounding just past 1 from making asin
    // return NaN.
    const float x = std::asin(std::clamp(-m(1, 2), -1.0f, 1.0f));
    float y, z;
    // Beyond about 89.2 degrees of pitch, y and z turn about nearly the same axis, so the whole
    // turn goes into y.
    if (std::fabs(m(1, 2)) < 0.9999f) {
        y = std::atan2(m(0, 2), m(2, 2));
        z = std::atan2(m(1, 0), m(1, 1));
    } else {
        y = std::atan2(-m(2, 0), m(0, 0));
        z = 0;
    }
    const float k = 180.0f / float(M_PI);
    return QVector3D(x * k, y * k, z * k);
}

void Node3D::set_scale(const QVector3D& s) {
    _scale = s;
    mark_dirty();
}

QMatrix4x4 Node3D::transform() const {
    QMatrix4x4 m;
    m.translate(_position);
    m.rotate(_rotation);
    m.scale(_scale);
    return m;
}

void Node3D::set_transform(const QMatrix4x4& m) {
    QVector3D x = m.column(0).toVector3D(), y = m.column(1).toVector3D(), z = m.column(2).toVector3D();
    // A scale of (-1, -1, -1) comes back as (-1, 1, 1) with a half turn about x: the same matrix
    // in other parts.
    QVector3D s(x.length(), y.length(), z.length());
    // A mirrored basis keeps its handedness in the x scale.
    if (QVector3D::dotProduct(QVector3D::crossProduct(x, y), z) < 0) s.setX(-s.x());
    QMatrix3x3 r;
    for (int row = 0; row < 3; ++row) {
        // An axis scaled to zero has no direction left, so it takes the identity's column instead
        // of dividing by zero.
        r(row, 0) = s.x() != 0 ? x[row] / s.x() : (row == 0);
        r(row, 1) = s.y() != 0 ? y[row] / s.y() : (row == 1);
        r(row, 2) = s.z() != 0 ? z[row] / s.z() : (row == 2);
    }
    _position = m.column(3).toVector3D();
    _rotation = QQuaternion::fromRotationMatrix(r).normalized();
    _scale = s;
    mark_dirty();
}

void Node3D::rotate(const QVector3D& axis, float radians) {
    // Multiplying on the left turns about the parent's axes; rotate_object_local multiplies on the
    // right for the node's own.
    set_rotation(QQuaternion::fromAxisAndAngle(axis.normalized(), radians * 180.0f / float(M_PI)) *
                 _rotation);
}

void Node3D::rotate_object_local(const QVector3D& axis, float radians) {
    set_rotation(_rotation *
                 QQuaternion::fromAxisAndAngle(axis.normalized(), radians * 180.0f / float(M_PI)));
}

void Node3D::look_at(const QVector3D& target, const QVector3D& up) {
    const QMatrix4x4 world = world_transform();
    const QVector3D eye = world.column(3).toVector3D();
    QVector3D forward = target - eye;
    if (forward.lengthSquared() < 1e-12f) return;
    forward.normalize();
    QVector3D u = up;
    // An up vector along the view direction fixes no roll, so z stands in.
    if (std::fabs(QVector3D::dotProduct(forward, u.normalized())) > 0.9999f) u = QVector3D(0, 0, 1);
    // fromDirection aims +z, hence the negated direction.
    const QQuaternion world_rotation = QQuaternion::fromDirection(-forward, u);
    QQuaternion parent_rotation;
    if (_parent) {
        QMatrix4x4 pw = _parent->world_transform();
        QMatrix3x3 r;
        for (int c = 0; c < 3; ++c) {
            // Normalised to take out the parent's scale, leaving its rotation.
            const QVector3D axis = pw.column(c).toVector3D().normalized();
            for (int row = 0; row < 3; ++row)
                r(row, c) = axis[row];
        }
        parent_rotation = QQuaternion::fromRotationMatrix(r);
    }
    set_rotation(parent_rotation.inverted() * world_rotation);
}

// Rebuilding a node also cleans its ancestors, so a clean node has no dirty one above it.
// mark_dirty() relies on this to stop early.
QMatrix4x4 Node3D::world_transform() const {
    if (_world_dirty) {
        _world = _parent ? _parent->world_transform() * transform() : transform();
        _world_dirty = false;
    }
    return _world;
}

void Node3D::set_world_transform(const QMatrix4x4& m) {
    set_transform(_parent ? _parent->world_transform().inverted() * m : m);
}

void Node3D::set_visible(bool on) {
    if (_visible == on) return;
    _visible = on;
    // Emitted for this node only; descendants get no signal although is_visible_in_tree() may
    // change for them.
    emit visibility_changed();
}

bool Node3D::is_visible_in_tree() const {
    for (const Node3D* n = this; n; n = n->_parent)
        if (!n->_visible) return false;
    return true;
}

void Node3D::mark_dirty() {
    // A dirty node's subtree is dirty already.
    if (_world_dirty) return;
    _world_dirty = true;
    for (Node3D* c : _children)
        c->mark_dirty();
}
