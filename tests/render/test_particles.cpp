#include "node_3d.h"
#include "particle_emitter.h"
#include "test_support.h"

#include <cmath>

// The emitter's simulation needs no GL: it is stepped by hand through `process`.
namespace {
ParticleEmitter* still_emitter(Node3D* root, int amount) {
    auto* e = new ParticleEmitter(root);
    e->set_amount(amount);
    e->set_lifetime(2.0f);
    e->set_gravity(QVector3D());
    e->set_seed(7);
    return e;
}
} // namespace

class TestParticles : public QObject {
    Q_OBJECT
private slots:
    void explosiveness_squeezes_births_to_the_start() {
        // amount 10, life 2 s: births every 0.2 s without explosiveness, all at once with 1,
        // within the first fifth of the life at 0.8.
        const struct {
            float explosiveness;
            int live_after_step; // after one step of 0.1 s
            int live_after_half; // after 0.5 s
        } cases[] = {{0.0f, 1, 3}, {0.8f, 3, 10}, {1.0f, 10, 10}};
        for (const auto& c : cases) {
            Node3D root;
            ParticleEmitter* e = still_emitter(&root, 10);
            e->set_one_shot(true);
            e->set_explosiveness(c.explosiveness);
            e->process(0.1);
            QCOMPARE(e->live_count(), c.live_after_step);
            for (int i = 0; i < 4; ++i)
                e->process(0.1);
            QCOMPARE(e->live_count(), c.live_after_half);
        }
    }

    void ring_births_lie_on_the_ring() {
        Node3D root;
        ParticleEmitter* e = still_emitter(&root, 200);
        e->set_explosiveness(1);
        e->set_velocity(0, 0);
        e->set_emission_ring(QVector3D(0, 0, 1), 1.5f, 1.9f, 0.1f);
        QCOMPARE(e->emission_shape(), ParticleEmitter::Shape::Ring);
        e->process(0.01);
        const auto points = e->particle_positions();
        QCOMPARE(int(points.size()), 200);
        float lo = 10, hi = 0, depth = 0, xs = 0;
        for (const QVector3D& p : points) {
            const float r = std::hypot(p.x(), p.y());
            lo = std::min(lo, r), hi = std::max(hi, r);
            depth = std::max(depth, std::fabs(p.z()));
            xs += p.x();
        }
        QVERIFY2(lo >= 1.5f - 1e-4f && hi <= 1.9f + 1e-4f, qPrintable(QString("%1 %2").arg(lo).arg(hi)));
        QVERIFY(hi - lo > 0.3f); // the whole band, not one circle
        QVERIFY(depth <= 0.05f + 1e-4f && depth > 0.01f);
        QVERIFY(std::fabs(xs / 200) < 0.3f); // all the way round
    }

    void flatness_keeps_directions_in_the_axis_plane() {
        // Direction +z, half-sphere spread: the side axis is horizontal, so full flatness keeps
        // every particle at the emitter's height; none keeps them spread up and down.
        for (const float flatness : {0.0f, 1.0f}) {
            Node3D root;
            ParticleEmitter* e = still_emitter(&root, 60);
            e->set_explosiveness(1);
            e->set_direction(QVector3D(0, 0, 1));
            e->set_spread(180);
            e->set_flatness(flatness);
            e->set_velocity(2, 2);
            e->process(0.5);
            float highest = 0;
            for (const QVector3D& p : e->particle_positions())
                highest = std::max(highest, std::fabs(p.y()));
            if (flatness == 1.0f)
                QVERIFY2(highest < 1e-4f, qPrintable(QString::number(highest)));
            else
                QVERIFY(highest > 0.5f);
        }
    }

    void damping_slows_to_a_stop() {
        // 5 units/s damped by 5 units/s each second stops after 1 s, 2.5 units out.
        Node3D root;
        ParticleEmitter* e = still_emitter(&root, 1);
        e->set_lifetime(3.0f);
        e->set_spread(0);
        e->set_velocity(5, 5);
        e->set_damping(5, 5);
        for (int i = 0; i < 120; ++i)
            e->process(1.0 / 60.0);
        const auto points = e->particle_positions();
        QCOMPARE(int(points.size()), 1);
        QVERIFY2(std::fabs(points[0].y() - 2.5f) < 0.05f, qPrintable(QString::number(points[0].y())));
    }

    void copies_keep_the_new_settings() {
        Node3D root;
        ParticleEmitter* e = still_emitter(&root, 4);
        e->set_explosiveness(0.9f);
        e->set_flatness(0.85f);
        e->set_emission_ring(QVector3D(0, 0, 1), 1, 2, 0.1f);
        std::unique_ptr<Node3D> copy(e->duplicate());
        auto* c = qobject_cast<ParticleEmitter*>(copy.get());
        QVERIFY(c);
        QCOMPARE(c->explosiveness(), 0.9f);
        QCOMPARE(c->flatness(), 0.85f);
        QCOMPARE(c->emission_shape(), ParticleEmitter::Shape::Ring);
    }
};

ORBANEL_TEST_MAIN(TestParticles)
#include "test_particles.moc"
