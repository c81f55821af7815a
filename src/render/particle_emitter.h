#pragma once
// CPU particles drawn as instanced copies of a quad (give them a camera-facing material in
// particle mode, e.g. StandardMaterial with Billboard::Particles and vertex colour as albedo).
// `amount` particles live `lifetime` seconds each and are born evenly over a lifetime, in the
// emission shape around the node, moving along `direction` within `spread` degrees at a speed
// between the two velocities, pulled by `gravity`; each has a random scale between the two
// scales times the scale curve over its life, and the colour times the colour ramp over its life
// (values above 1 glow). By default particles live in world space and stay behind when the
// emitter moves; with `local_coords` they move with it. `preprocess` seconds are simulated at
// the first step and after `restart`. `explosiveness` (0 to 1) squeezes the births of a lifetime
// towards its start (1: all at once); `flatness` (0 to 1) squeezes the spread cone towards the
// plane of its axis and the horizontal side axis; `damping` slows each particle by a random
// amount between its two values in units per second each second, never below standing still.
//
// The emitter advances when its viewport draws (see Node3D::process), and not while hidden. See
// Node3D for ownership and threads.
#include "geometry_node.h"
#include "instance_buffer.h"

#include <QVector2D>
#include <QVector4D>
#include <algorithm>
#include <random>

class ParticleEmitter : public GeometryNode {
    Q_OBJECT
public:
    enum class Shape { Point, Box, Sphere, Ring };

    explicit ParticleEmitter(Node3D* parent = nullptr);

    int amount() const { return _amount; }
    void set_amount(int amount);
    float lifetime() const { return _lifetime; }
    void set_lifetime(float seconds) { _lifetime = std::max(seconds, 0.001f); }
    float preprocess() const { return _preprocess; }
    void set_preprocess(float seconds) { _preprocess = seconds; }
    bool one_shot() const { return _one_shot; }
    void set_one_shot(bool on) { _one_shot = on; }
    bool emitting() const { return _emitting; }
    void set_emitting(bool on);
    bool local_coords() const { return _local; }
    void set_local_coords(bool on) { _local = on; }

    void set_emission_point() { _shape = Shape::Point; }
    void set_emission_box(const QVector3D& half_extents) { _shape = Shape::Box, _box = half_extents; }
    void set_emission_sphere(float radius) { _shape = Shape::Sphere, _radius = radius; }
    // A ring about `axis` through the node: radii between `inner` and `outer`, `height` thick
    // along the axis.
    void set_emission_ring(const QVector3D& axis, float inner, float outer, float height) {
        _shape = Shape::Ring, _ring_axis = axis.normalized(), _ring_inner = inner, _radius = outer,
        _ring_height = height;
    }
    Shape emission_shape() const { return _shape; }
    float explosiveness() const { return _explosiveness; }
    void set_explosiveness(float share) { _explosiveness = std::clamp(share, 0.0f, 1.0f); }
    float flatness() const { return _flatness; }
    void set_flatness(float share) { _flatness = std::clamp(share, 0.0f, 1.0f); }
    void set_damping(float min, float max) { _damping_min = min, _damping_max = max; }
    void set_direction(const QVector3D& direction) { _direction = direction.normalized(); }
    void set_spread(float degrees) { _spread = degrees; }
    void set_gravity(const QVector3D& gravity) { _gravity = gravity; }
    void set_velocity(float min, float max) { _velocity_min = min, _velocity_max = max; }
    void set_scale_range(float min, float max) { _scale_min = min, _scale_max = max; }
    // Size over life: a straight line from `birth` to `death`.
    void set_scale_curve(float birth, float death) { _curve_birth = birth, _curve_death = death; }
    void set_color(const QVector4D& rgba) { _color = rgba; }
    void set_color_ramp(const QVector4D& birth, const QVector4D& death) {
        _ramp_birth = birth, _ramp_death = death;
    }
    // Alpha over life, multiplying the ramp: 0 at birth, 1 at `peak` (a share of the life), 0 at
    // death, linear in between; a peak outside (0, 1) turns the curve off.
    void set_alpha_peak(float peak) { _alpha_peak = peak; }
    float alpha_peak() const { return _alpha_peak; }
    // The alpha curve's factor at a share k of the life (1 while the curve is off).
    float alpha_at(float k) const;
    void set_seed(quint32 seed) { _random.seed(seed); }

    // The quad each particle draws (a new quad mesh of this size) or any mesh.
    void set_quad_size(const QVector2D& size);
    void set_mesh(MeshPtr mesh) { _mesh = std::move(mesh); }
    MeshPtr mesh() const { return _mesh; }

    // Kills every particle and starts over (with the pre-run).
    void restart();
    int live_count() const { return _live; }
    // Positions of the living particles (world or local space as drawn).
    std::vector<QVector3D> particle_positions() const;

    void process(double delta) override;
    Aabb local_bounds() const override { return _bounds; }
    DrawSource draw_source() override;

protected:
    Node3D* make_copy() const override { return new ParticleEmitter(); }
    void copy_to(Node3D* copy) const override;

private:
    struct Particle {
        QVector3D position, velocity;
        float age = 0, scale = 1, damping = 0;
        bool alive = false;
    };
    void step(float delta);
    void move(Particle& p, float delta) const;
    void spawn(Particle& p, float age);
    void write_instances();
    float random(float lo, float hi);

    int _amount = 8;
    float _lifetime = 1, _preprocess = 0;
    bool _one_shot = false, _emitting = true, _local = false;
    Shape _shape = Shape::Point;
    QVector3D _box{1, 1, 1};
    float _radius = 1;
    QVector3D _ring_axis{0, 0, 1};
    float _ring_inner = 0, _ring_height = 0;
    float _explosiveness = 0, _flatness = 0, _damping_min = 0, _damping_max = 0;
    QVector3D _direction{0, 1, 0};
    float _spread = 45;
    QVector3D _gravity{0, -9.8f, 0};
    float _velocity_min = 1, _velocity_max = 1;
    float _scale_min = 1, _scale_max = 1, _curve_birth = 1, _curve_death = 1;
    float _alpha_peak = -1;
    QVector4D _color{1, 1, 1, 1}, _ramp_birth{1, 1, 1, 1}, _ramp_death{1, 1, 1, 1};
    MeshPtr _mesh;
    std::vector<Particle> _particles;
    double _time = 0;
    double _one_shot_end = -1;
    bool _started = false;
    int _live = 0;
    InstanceBuffer _instances;
    Aabb _bounds;
    std::mt19937 _random{1};
};
