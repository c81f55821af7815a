/*
 * Holds the table of particle presets by building key and runs the emitter that plays one. The
 * caller calls advance with the elapsed seconds and then uses bounds and paint, which only read
 * the particles advance left behind. Particles start at the emitter's origin and live for exactly
 * the preset's lifetime, which is also the length of an emission cycle.
 */
#include "base_particles.h"

#include "ui.h"

#include <QHash>
#include <QPainter>
#include <cmath>

namespace {
QColor tone(const QColor& c, double opacity) {
    QColor out = c;
    out.setAlphaF(float(opacity));
    return out;
}

// Arguments are positional: amount, lifetime, explosiveness, direction, spread, speed range,
// gravity, size range, colour and opacity. The opacity ends up in the colour's alpha, which paint
// then fades.
ParticlePreset preset(int amount, double life, double burst, bool up, double spread, double v0, double v1,
                      QPointF gravity, double s0, double s1, const QColor& colour, double opacity) {
    return {amount, life, burst, up, spread, v0, v1, gravity, s0, s1, tone(colour, opacity)};
}

const QColor GREY = QColor::fromRgbF(0.72f, 0.75f, 0.82f);
const QColor GREEN = QColor::fromRgbF(0.5f, 0.91f, 0.63f);
const QColor SOIL = QColor::fromRgbF(0.62f, 0.5f, 0.4f);
} // namespace

std::optional<ParticlePreset> slot_particles(const QString& key) {
    static const QHash<QString, ParticlePreset> presets{
        {"metal_mine", preset(8, 2.6, 0, true, 12, 6, 12, {2, -10}, 2.0, 4.5, GREY, 0.3)},
        {"deuterium_synth", preset(7, 2.4, 0, true, 14, 7, 13, {-2, -9}, 1.8, 4.0, GREEN, 0.3)},
        {"crystal_mine", preset(7, 0.9, 0, true, 160, 4, 10, {0, 0}, 0.6, 1.3, UI::CRYSTAL, 0.8)},
        {"solar_plant", preset(9, 1.9, 0, true, 40, 4, 9, {0, -4}, 0.8, 1.6, UI::ENERGY, 0.4)},
        {"shipyard", preset(10, 0.55, 0.65, true, 70, 22, 46, {0, 70}, 0.7, 1.4, UI::ENERGY, 0.9)},
        {"robotics_factory",
         preset(6, 0.35, 0.85, true, 55, 28, 52, {0, 90}, 0.6, 1.2, UI::ACCENT_WARM, 0.9)},
        {"nanite_factory", preset(11, 1.5, 0, true, 180, 9, 17, {0, 0}, 0.5, 0.9, UI::OK, 0.65)},
        {"research_lab", preset(7, 2.1, 0, true, 26, 9, 15, {0, -3}, 0.7, 1.2, UI::ACCENT, 0.6)},
        {"university", preset(5, 2.8, 0, true, 30, 6, 10, {0, -2}, 0.7, 1.2, UI::ACCENT, 0.5)},
        {"metal_storage", preset(4, 2.6, 0, false, 30, 3, 6, {0, 7}, 1.2, 2.4, GREY, 0.2)},
        {"crystal_storage", preset(5, 1.0, 0, true, 150, 3, 8, {0, 0}, 0.5, 1.1, UI::CRYSTAL, 0.7)},
        {"deuterium_tank", preset(4, 2.0, 0, true, 16, 5, 9, {1, -6}, 1.4, 2.8, GREEN, 0.24)},
        {"terraformer", preset(9, 2.0, 0, true, 75, 8, 15, {3, -2}, 1.6, 3.4, SOIL, 0.3)},
        {"senate", preset(5, 2.4, 0, true, 45, 4, 8, {0, -3}, 0.6, 1.2, UI::ENERGY, 0.5)},
        {"trade_office", preset(6, 1.8, 0, true, 60, 6, 12, {0, -3}, 0.6, 1.3, UI::ACCENT_WARM, 0.5)},
    };
    if (auto it = presets.constFind(key); it != presets.constEnd()) return *it;
    return std::nullopt;
}

// Existing particles age, move and expire before new ones spawn, so a new particle stays at the
// origin with age 0 until the next call. Switching emission off only stops spawning; live
// particles play out.
bool ParticleEmitter::advance(double delta, QRandomGenerator& rng) {
    for (Particle& q : _particles) {
        q.age += delta;
        q.velocity += _preset.gravity * delta;
        q.position += q.velocity * delta;
    }
    _particles.removeIf([this](const Particle& q) { return q.age >= _preset.lifetime; });
    if (_emitting && _preset.amount > 0) {
        // One cycle per lifetime; the explosive share of it leaves at the cycle's start.
        _clock += delta;
        if (_clock >= _preset.lifetime) {
            // Subtracting the lifetime rather than resetting to zero carries the overshoot into
            // the next cycle and keeps the rhythm even.
            _clock -= _preset.lifetime;
            _spawned = 0;
        }
        // The metal mine's 8 particles over 2.6 seconds leave 0.325 seconds apart. The shipyard's
        // explosiveness of 0.65 shrinks its gap from 0.055 to about 0.019 seconds, so its 10
        // particles leave within about 0.17 seconds and then pause.
        const double spacing = _preset.lifetime / _preset.amount * (1.0 - _preset.explosiveness);
        while (_spawned < _preset.amount && _spawned * spacing <= _clock) {
            // Each particle draws angle, speed and size in this order; changing it alters the
            // picture a seeded generator produces.
            const double a = (rng.generateDouble() * 2 - 1) * _preset.spread * M_PI / 180.0;
            const double v =
                _preset.speed_min + rng.generateDouble() * (_preset.speed_max - _preset.speed_min);
            // Angle 0 points straight up or down, and up is negative because y grows downwards. A
            // spread of 180 covers the full circle.
            const QPointF dir(std::sin(a), _preset.up ? -std::cos(a) : std::cos(a));
            Particle q;
            q.velocity = dir * v;
            q.size = _preset.size_min + rng.generateDouble() * (_preset.size_max - _preset.size_min);
            _particles.append(q);
            ++_spawned;
        }
    }
    return !_particles.isEmpty();
}

QRectF ParticleEmitter::bounds() const {
    QRectF box;
    for (const Particle& q : _particles) {
        // The square is centred on the position exactly as in paint, so the box covers what gets
        // drawn.
        const QRectF r(q.position - QPointF(q.size, q.size) / 2, QSizeF(q.size, q.size));
        box = box.isNull() ? r : box.united(r);
    }
    return box;
}

void ParticleEmitter::paint(QPainter& p) const {
    for (const Particle& q : _particles) {
        QColor c = _preset.colour;
        // Fades linearly with age: an opacity of 0.3 is 0.15 at half the lifetime. advance has
        // removed particles that reached the lifetime, so the factor stays above zero.
        c.setAlphaF(c.alphaF() * float(1.0 - q.age / _preset.lifetime));
        p.fillRect(QRectF(q.position - QPointF(q.size, q.size) / 2, QSizeF(q.size, q.size)), c);
    }
}
