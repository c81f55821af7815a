#pragma once
// A node of a 3D scene: a name, a transform relative to its parent (position, rotation, scale),
// visibility, and child nodes in order. A node shows in a viewport while it is in the tree under
// that viewport's root and visible together with all its ancestors.
//
// Ownership: a parent owns its children (QObject parent) and frees them with itself; a node
// without a parent belongs to whoever made it. `remove_child` hands the child back to the caller.
// A node is in a viewport's tree from `add_child` under a node that is; `entered_tree` and
// `exiting_tree` mark it. Main thread only.
#include "aabb.h"

#include <QMatrix4x4>
#include <QObject>
#include <QQuaternion>
#include <QVector3D>
#include <functional>
#include <vector>

class Viewport;

class Node3D : public QObject {
    Q_OBJECT
public:
    explicit Node3D(Node3D* parent = nullptr);
    ~Node3D() override;

    QString name() const { return objectName(); }
    void set_name(const QString& name) { setObjectName(name); }

    // Tree.
    Node3D* parent_node() const { return _parent; }
    const std::vector<Node3D*>& child_nodes() const { return _children; }
    // Takes ownership; a child of another node moves here (keeping its local transform).
    void add_child(Node3D* child);
    // Gives ownership back to the caller; the child leaves the tree.
    void remove_child(Node3D* child);
    // The first node named `name` below this one, in tree order (depth first); null when none.
    Node3D* find(const QString& name) const;
    // Every node below this one (this one first when `include_self`), in tree order.
    void visit(const std::function<void(Node3D*)>& fn, bool include_self = true);
    // A copy of this subtree (transforms, names, visibility and each kind's settings); shared
    // resources (meshes, materials) are shared, not copied. The copy has no parent.
    Node3D* duplicate() const;

    // The viewport whose tree holds this node, or null.
    Viewport* viewport() const { return _viewport; }
    bool is_inside_tree() const { return _viewport != nullptr; }

    // Transform relative to the parent.
    QVector3D position() const { return _position; }
    void set_position(const QVector3D& p);
    QQuaternion rotation() const { return _rotation; }
    void set_rotation(const QQuaternion& q);
    // Euler angles in degrees, applied as y, then x, then z (yaw, pitch, roll).
    void set_rotation_degrees(const QVector3D& degrees);
    QVector3D rotation_degrees() const;
    QVector3D scale() const { return _scale; }
    void set_scale(const QVector3D& s);
    void set_scale(float s) { set_scale(QVector3D(s, s, s)); }
    QMatrix4x4 transform() const;
    // Taken apart into position, rotation and axis scales (shear is lost).
    void set_transform(const QMatrix4x4& m);
    // Turns about an axis of the parent's frame / of the node's own frame.
    void rotate(const QVector3D& axis, float radians);
    void rotate_object_local(const QVector3D& axis, float radians);
    // Turns the node so that its -z axis points at `target` (world space), keeping its scale.
    void look_at(const QVector3D& target, const QVector3D& up = QVector3D(0, 1, 0));

    QMatrix4x4 world_transform() const;
    void set_world_transform(const QMatrix4x4& m);
    QVector3D world_position() const { return world_transform().column(3).toVector3D(); }

    bool visible() const { return _visible; }
    void set_visible(bool on);
    bool is_visible_in_tree() const;

    // The box of this node's own geometry in its local frame; zero size for plain nodes.
    virtual Aabb local_bounds() const { return {}; }

    // Nodes that move on their own (particles, animation players) advance when their viewport
    // draws, by the frame-clock time since its previous draw.
    bool wants_process() const { return _wants_process; }
    virtual void process(double delta) { Q_UNUSED(delta); }

signals:
    void entered_tree();
    void exiting_tree();
    void visibility_changed();

protected:
    // Copies the kind's settings onto a fresh node of the same kind made by `make_copy`.
    virtual Node3D* make_copy() const { return new Node3D(); }
    virtual void copy_to(Node3D* copy) const;
    // For the viewport: the root of its tree.
    friend class Viewport;
    void set_viewport_recursive(Viewport* viewport);
    void set_wants_process(bool on) { _wants_process = on; }

private:
    void mark_dirty();

    Node3D* _parent = nullptr;
    std::vector<Node3D*> _children;
    Viewport* _viewport = nullptr;
    QVector3D _position;
    QQuaternion _rotation;
    QVector3D _scale{1, 1, 1};
    bool _visible = true;
    bool _wants_process = false;
    mutable QMatrix4x4 _world;
    mutable bool _world_dirty = true;
};
