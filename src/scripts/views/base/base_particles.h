#pragma once
// The buildings' particle emitters: the preset per building key and a small CPU emitter that
// draws plain square particles. Coordinates are the emitter's own (it is placed and scaled by
// the slot); y grows downwards. Main thread.
#include <QColor>
#include <QList>
#include <QPointF>
#include <QRandomGenerator>
#include <QRectF>
#include <QString>
#include <optional>

class QPainter;

struct ParticlePreset {
    int amount = 0;
    double lifetime = 1;
    double explosiveness = 0;
    bool up = true;    // direction (0, −1), else (0, 1)
    double spread = 0; // degrees to either side
    double speed_min = 0, speed_max = 0;
    QPointF gravity;
    double size_min = 1, size_max = 1;
    QColor colour; // opacity included
};

// The preset of a building, none for buildings without particles.
std::optional<ParticlePreset> slot_particles(const QString& key);

class ParticleEmitter {
public:
    explicit ParticleEmitter(const ParticlePreset& preset) : _preset(preset) {}

    void set_emitting(bool on) { _emitting = on; }
    bool emitting() const { return _emitting; }
    // Ages, moves and spawns particles; false when nothing is alive or due.
    bool advance(double delta, QRandomGenerator& rng);
    // Bounds of the live particles in the emitter's coordinates (empty when none).
    QRectF bounds() const;
    void paint(QPainter& p) const;
    int alive() const { return int(_particles.size()); }

private:
    struct Particle {
        QPointF position, velocity;
        double age = 0, size = 1;
    };
    ParticlePreset _preset;
    QList<Particle> _particles;
    bool _emitting = false;
    double _clock = 0; // seconds into the current emission cycle
    int _spawned = 0;  // particles spawned in this cycle
};
