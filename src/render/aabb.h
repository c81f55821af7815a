#pragma once
// An axis-aligned box given by its lowest corner and its size. A box of zero size is "empty" for
// merging (it never grows another box). Plain value; any thread.
#include <QMatrix4x4>
#include <QVector3D>

class Aabb {
public:
    Aabb() = default;
    Aabb(const QVector3D& position, const QVector3D& size) : _position(position), _size(size) {}
    static Aabb from_points(const QVector3D* points, int count);

    QVector3D position() const { return _position; }
    QVector3D size() const { return _size; }
    QVector3D end() const { return _position + _size; }
    QVector3D center() const { return _position + _size * 0.5f; }
    float longest_side() const;
    // True when any side is above zero.
    bool has_volume() const;
    bool has_size() const { return _size.x() > 0 || _size.y() > 0 || _size.z() > 0; }

    Aabb merged(const Aabb& other) const;
    Aabb grown(float margin) const;
    bool contains(const QVector3D& point) const;
    bool intersects(const Aabb& other) const;
    // The box around the eight corners carried by `transform`.
    Aabb transformed(const QMatrix4x4& transform) const;
    QVector3D corner(int index) const;

private:
    QVector3D _position;
    QVector3D _size;
};
