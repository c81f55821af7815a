/*
 * Simulates a fixed pool of particles on the CPU and packs the living ones into an instance
 * buffer. Each process call on a visible emitter advances the clock through step, which moves old
 * particles and then spawns those whose birth falls inside the step; write_instances then rebuilds
 * the buffer, live count and bounds. draw_source hands out the state of the last such call. A
 * slot's index fixes its birth time within the lifetime, so births need no queue.
 */
#include "particle_emitter.h"

#include "primitives.h"

#include <cmath>

ParticleEmitter::ParticleEmitter(Node3D* parent) : GeometryNode(parent) {
    set_wants_process(true);
    set_cast_shadow(ShadowCasting::Off);
    _mesh = Primitives::quad(QVector2D(1, 1));
    _particles.resize(size_t(_amount));
}

void ParticleEmitter::set_amount(int amount) {
    _amount = std::max(amount, 1);
    _particles.assign(size_t(_amount), Particle());
    _live = 0;
}

void ParticleEmitter::set_emitting(bool on) {
    // Turning a stopped one-shot emitter back on clears its end time, so the next step opens a new
    // window of one lifetime.
    if (on && !_emitting && _one_shot) _one_shot_end = -1;
    _emitting = on;
}

void ParticleEmitter::set_quad_size(const QVector2D& size) {
    _mesh = Primitives::quad(size);
}

void ParticleEmitter::restart() {
    for (Particle& p : _particles)
        p.alive = false;
    _time = 0;
    _one_shot_end = -1;
    _started = false;
    _emitting = true;
    _live = 0;
}

float ParticleEmitter::random(float lo, float hi) {
    return lo + (hi - lo) * std::uniform_real_distribution<float>(0.0f, 1.0f)(_random);
}

void ParticleEmitter::spawn(Particle& p, float age) {
    QVector3D local;
    if (_shape == Shape::Box)
        local = QVector3D(random(-1, 1) * _box.x(), random(-1, 1) * _box.y(), random(-1, 1) * _box.z());
    if (_shape == Shape::Sphere) {
        QVector3D d;
        // Points of the cube outside the unit ball are drawn again, which keeps the density even
        // through the sphere.
        do
            d = QVector3D(random(-1, 1), random(-1, 1), random(-1, 1));
        while (d.lengthSquared() > 1.0f);
        local = d * _radius;
    }
    if (_shape == Shape::Ring) {
        // The helper must not be parallel to the ring axis, or the cross product would vanish;
        // near-vertical axes take x instead of y.
        const QVector3D helper = std::fabs(_ring_axis.y()) < 0.99f ? QVector3D(0, 1, 0) : QVector3D(1, 0, 0);
        const QVector3D a = QVector3D::crossProduct(_ring_axis, helper).normalized(),
                        b = QVector3D::crossProduct(_ring_axis, a);
        // Even over the ring's area.
        const float r = std::sqrt(random(_ring_inner * _ring_inner, _radius * _radius));
        const float angle = random(0, 2.0f * float(M_PI));
        local = (a * std::cos(angle) + b * std::sin(angle)) * r + _ring_axis * (random(-0.5f, 0.5f) * _ring_height);
    }
    // A direction in the cone of `spread` degrees around the axis, spread evenly over the cap.
    const float cos_max = std::cos(std::min(_spread, 180.0f) * float(M_PI) / 180.0f);
    // cos_t is uniform between cos_max and 1: a spread of 90 degrees and a draw of 0.5 give 0.5,
    // which is 60 degrees off the axis.
    const float cos_t = 1.0f - random(0, 1) * (1.0f - cos_max),
                sin_t = std::sqrt(std::max(0.0f, 1.0f - cos_t * cos_t));
    const float phi = random(0, 2.0f * float(M_PI));
    const QVector3D axis = _direction.lengthSquared() > 0 ? _direction : QVector3D(0, 1, 0);
    const QVector3D helper = std::fabs(axis.y()) < 0.99f ? QVector3D(0, 1, 0) : QVector3D(1, 0, 0);
    const QVector3D u = QVector3D::crossProduct(axis, helper).normalized(),
                    v = QVector3D::crossProduct(axis, u);
    QVector3D dir = axis * cos_t + (u * std::cos(phi) + v * std::sin(phi) * (1.0f - _flatness)) * sin_t;
    // Flattening shortens the sideways part, so the direction is brought back to unit length to
    // keep the speed within its range.
    if (_flatness > 0) dir = dir.lengthSquared() > 1e-8f ? dir.normalized() : axis;
    QVector3D velocity = dir * random(_velocity_min, _velocity_max);
    if (!_local) {
        const QMatrix4x4 world = world_transform();
        local = world.map(local);
        // mapVector also applies the node's scale, so the drawn speed is restored: the transform
        // turns the velocity without making it faster or slower.
        velocity = world.mapVector(velocity).normalized() * velocity.length();
    }
    p.position = local;
    p.velocity = velocity;
    p.age = 0;
    p.scale = random(_scale_min, _scale_max);
    p.damping = random(_damping_min, _damping_max);
    p.alive = true;
    // Catch up with the part of the step since its birth.
    if (age > 0) {
        move(p, age);
        p.age = age;
    }
}

void ParticleEmitter::move(Particle& p, float dt) const {
    p.velocity += _gravity * dt;
    // Damping takes damping * dt off the speed: 2 over 0.1 s turns 1.0 into 0.8. A particle slower
    // than that loss stops instead of reversing.
    if (p.damping > 0) {
        const float speed = p.velocity.length();
        p.velocity = speed > p.damping * dt ? p.velocity * ((speed - p.damping * dt) / speed) : QVector3D();
    }
    p.position += p.velocity * dt;
}

void ParticleEmitter::step(float dt) {
    const double t0 = _time, t1 = _time + dt;
    // Old particles advance before the births, because spawn already carries a newborn up to t1;
    // the other order would move it twice.
    for (Particle& p : _particles) {
        if (!p.alive) continue;
        p.age += dt;
        if (p.age >= _lifetime) {
            p.alive = false;
            continue;
        }
        move(p, dt);
    }
    const bool may_emit = _emitting && (_one_shot_end < 0 || t1 <= _one_shot_end);
    if (may_emit) {
        if (_one_shot && _one_shot_end < 0) _one_shot_end = t0 + _lifetime;
        for (int i = 0; i < _amount; ++i) {
            // Particle i is born at i / amount of every lifetime (squeezed by the explosiveness);
            // the last birth before t1 counts.
            const double offset = double(i) / double(_amount) * _lifetime * (1.0 - _explosiveness);
            // The ceil minus 1 picks the last birth strictly before t1, so one exactly at t1 waits
            // for the next step and none counts twice. With 8 particles and a lifetime of 1,
            // particle 2 has offset 0.25; a step from 1.2 to 1.3 gives k = 1, born = 1.25 and an
            // age of 0.05.
            const double k = std::ceil((t1 - offset) / _lifetime) - 1;
            const double born = offset + k * _lifetime;
            if (k < 0 || born < t0 || (_one_shot && born >= _one_shot_end)) continue;
            spawn(_particles[size_t(i)], float(t1 - born));
        }
    }
    if (_one_shot && _one_shot_end >= 0 && t1 >= _one_shot_end) _emitting = false;
    _time = t1;
}

void ParticleEmitter::process(double delta) {
    // Hidden emitters stand still.
    if (!is_visible_in_tree()) return;
    if (!_started) {
        _started = true;
        // The pre-run goes in steps of at most 1/30 s, the last one shorter: 0.05 s runs as 0.033
        // and then 0.017.
        for (float left = _preprocess; left > 0; left -= 1.0f / 30.0f)
            step(std::min(left, 1.0f / 30.0f));
    }
    if (delta > 0) step(float(delta));
    write_instances();
}

void ParticleEmitter::write_instances() {
    _live = 0;
    for (const Particle& p : _particles)
        _live += p.alive ? 1 : 0;
    if (_instances.count() != _amount) _instances.reset(_amount, true, false);
    std::vector<float>& data = _instances.data();
    const int stride = _instances.stride();
    // n packs the living particles at the front without gaps, so draw_source can draw just the
    // first _live instances.
    int n = 0;
    QVector3D lo, hi;
    const float reach = _mesh ? _mesh->bounds().size().length() * 0.5f : 0.5f;
    for (const Particle& p : _particles) {
        if (!p.alive) continue;
        const float k = p.age / _lifetime;
        const float s = p.scale * (_curve_birth + (_curve_death - _curve_birth) * k);
        QVector4D c = (_ramp_birth + (_ramp_death - _ramp_birth) * k) * _color;
        c.setW(c.w() * alpha_at(k));
        float* d = &data[size_t(n) * size_t(stride)];
        // Three rows of a 3x4 matrix, with uniform scale on the diagonal and the position in the
        // last column; the colour follows in floats 12 to 15.
        const float row[12] = {s, 0, 0, p.position.x(), 0, s, 0, p.position.y(), 0, 0, s, p.position.z()};
        std::copy(row, row + 12, d);
        d[12] = c.x(), d[13] = c.y(), d[14] = c.z(), d[15] = c.w();
        const QVector3D r(reach * s, reach * s, reach * s);
        if (n == 0) lo = p.position - r, hi = p.position + r;
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], p.position[a] - r[a]);
            hi[a] = std::max(hi[a], p.position[a] + r[a]);
        }
        ++n;
    }
    _instances.touch();
    _bounds = n ? Aabb(lo, hi - lo) : Aabb();
}

std::vector<QVector3D> ParticleEmitter::particle_positions() const {
    std::vector<QVector3D> out;
    for (const Particle& p : _particles)
        if (p.alive) out.push_back(p.position);
    return out;
}

GeometryNode::DrawSource ParticleEmitter::draw_source() {
    DrawSource s;
    s.mesh = _mesh.get();
    s.instances = &_instances;
    s.instance_count = _live;
    // World-space particles got the node's transform in spawn, so setting it here as well would
    // apply it twice.
    if (_local) s.transform = world_transform();
    return s;
}

void ParticleEmitter::copy_to(Node3D* copy) const {
    GeometryNode::copy_to(copy);
    auto* e = static_cast<ParticleEmitter*>(copy);
    e->set_amount(_amount);
    e->_lifetime = _lifetime, e->_preprocess = _preprocess;
    e->_one_shot = _one_shot, e->_emitting = _emitting, e->_local = _local;
    e->_shape = _shape, e->_box = _box, e->_radius = _radius;
    e->_ring_axis = _ring_axis, e->_ring_inner = _ring_inner, e->_ring_height = _ring_height;
    e->_explosiveness = _explosiveness, e->_flatness = _flatness;
    e->_damping_min = _damping_min, e->_damping_max = _damping_max;
    e->_direction = _direction, e->_spread = _spread, e->_gravity = _gravity;
    e->_velocity_min = _velocity_min, e->_velocity_max = _velocity_max;
    e->_scale_min = _scale_min, e->_scale_max = _scale_max, e->_curve_birth = _curve_birth,
    e->_curve_death = _curve_death;
    e->_alpha_peak = _alpha_peak;
    e->_color = _color, e->_ramp_birth = _ramp_birth, e->_ramp_death = _ramp_death;
    e->_mesh = _mesh;
}

float ParticleEmitter::alpha_at(float k) const {
    // This test also keeps both divisors below above zero. A peak of 0.25 gives 0.5 at k = 0.125
    // and again at k = 0.625.
    if (!(_alpha_peak > 0.0f && _alpha_peak < 1.0f)) return 1.0f;
    k = std::clamp(k, 0.0f, 1.0f);
    return k < _alpha_peak ? k / _alpha_peak : (1.0f - k) / (1.0f - _alpha_peak);
}
