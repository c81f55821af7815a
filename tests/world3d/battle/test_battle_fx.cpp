// The effects layer: recipe counts of explosions, the particle and sprite pools' limits, the
// shard ring, the shield slots' take-over and release, and skipped zero-length beams.
#include "battle_fx.h"

#include "test_support.h"

#include <QtTest>

using namespace Battle;

namespace {
// Shape -1 is a valid argument too: the recipe test below counts the sparks with it, since they
// carry no SHAPE_ constant.
int count_shape(const BattleFx& fx, int shape) {
    int n = 0;
    for (const BattleFx::Particle& p : fx.particles())
        n += p.shape == shape ? 1 : 0;
    return n;
}

Xform placed(const QVector3D& at) {
    return {Basis{}, at};
}
} // namespace

class TestBattleFx : public QObject {
    Q_OBJECT
private slots:
    void explosion_recipes_data() {
        QTest::addColumn<double>("size");
        QTest::addColumn<bool>("shards");
        QTest::addColumn<int>("fireballs");
        QTest::addColumn<int>("rings");
        QTest::addColumn<int>("sparks");
        QTest::addColumn<int>("shard_count");
        QTest::newRow("largest kill") << 16.0 << true << 15 << 1 << 26 << 12;
        QTest::newRow("smallest kill") << 1.4 << true << 5 << 0 << 8 << 2;
        QTest::newRow("ghost blast") << 16.0 << false << 15 << 1 << 26 << 0;
    }
    // One flare and one glow are expected whatever the size, so they are fixed here, while the
    // other counts come from the row. The first and last rows differ only in the shards flag:
    // switching it off must take the 12 shards away and leave the 15 fireballs, the ring and the
    // 26 sparks as they were.
    void explosion_recipes() {
        QFETCH(double, size);
        QFETCH(bool, shards);
        BattleFx fx;
        fx.explode({1, 2, 3}, size, {0, 0, 4}, shards);
        QCOMPARE(count_shape(fx, SHAPE_FLARE), 1);
        QCOMPARE(count_shape(fx, SHAPE_GLOW), 1);
        QTEST(count_shape(fx, SHAPE_FIRE), "fireballs");
        QTEST(count_shape(fx, SHAPE_RING), "rings");
        QTEST(count_shape(fx, -1), "sparks");
        QTEST(fx.live_shards(), "shard_count");
        // Reading front() relies on explode() adding the flare before any other particle. The
        // flare drifts with the velocity passed in, unscaled, and ends at 7 × size, so 112 for the
        // largest kill.
        const auto& flare = fx.particles().front();
        QCOMPARE(flare.shape, int(SHAPE_FLARE));
        QCOMPARE(flare.vel, QVector3D(0, 0, 4));
        QCOMPARE(flare.size1, 7.0 * size);
    }

    void particles_leave_room_for_the_steps_glows() {
        BattleFx fx;
        // A life of 5 s outlasts the 0.01 s frame below, so no particle expires and frees a place
        // while the limits are counted.
        for (int i = 0; i < BattleFx::MAX_PARTICLES; ++i)
            fx.flash({0, 0, 0}, 1, {1, 1, 1}, 5.0);
        QCOMPARE(int(fx.particles().size()), 400);
        fx.flash({0, 0, 0}, 1, {1, 1, 1}, 5.0);
        QCOMPARE(int(fx.particles().size()), 400);
        fx.begin_frame(0.01, {0, 0, 50});
        QCOMPARE(fx.sprite_count(), 400);
        // Particles enter the sprite buffer in begin_frame, ahead of the glows. With 400 places
        // taken, glows 0 to 59 fill it up to 460 and the other 40 are dropped. Each glow's x is
        // its own number, which shows that the earliest ones are kept.
        for (int i = 0; i < 100; ++i)
            fx.glow({float(i), 0, 0}, 1, {1, 0.5f, 0.2f});
        fx.end_frame();
        QCOMPARE(fx.live_sprites(), 460);
        // The 460th sprite is the 60th glow; the rest were dropped.
        const float* last = &fx.sprite_buffer()[std::size_t(459) * BattleFx::STRIDE];
        QCOMPARE(last[3], 59.0f);
    }

    void particles_age_out_and_fade() {
        BattleFx fx;
        // The life is 0.12 s, so the 0.06 s frame lands at half of it. The 0.07 s frame then
        // brings the age to 0.13 s, past the end, and the particle must leave both the sprite
        // buffer and the list.
        fx.flash({0, 0, 0}, 2, {1, 0.5f, 0.25f}, 0.12, 2.0);
        fx.begin_frame(0.06, {0, 0, 50});
        fx.end_frame();
        QCOMPARE(fx.live_sprites(), 1);
        const float* s = fx.sprite_buffer().data();
        QVERIFY(s[0] > 2.0f && s[0] < 3.2f);   // growing toward 1.6 × size
        QVERIFY(s[15] > 0.0f && s[15] < 1.0f); // fading
        QCOMPARE(s[17], 0.5f);                 // life fraction
        fx.begin_frame(0.07, {0, 0, 50});
        fx.end_frame();
        QCOMPARE(fx.live_sprites(), 0);
        QVERIFY(fx.particles().empty());
    }

    void shards_replace_the_oldest_once_full() {
        BattleFx fx;
        fx.scatter_debris({0, 0, 0}, {1, 1, 1}, 190);
        // Copies, not references, because the next scatter overwrites slot 0 in place.
        const QVector3D first = fx.shards()[0].pos, second = fx.shards()[1].pos;
        // The 191st shard wraps round to slot 0. It is scattered about x = 100, far from the first
        // batch at the origin, so x > 90 proves that the slot holds the new shard, and slot 1 must
        // be untouched.
        fx.scatter_debris({100, 0, 0}, {1, 1, 1}, 1);
        QCOMPARE(fx.live_shards(), 190);
        QVERIFY(fx.shards()[0].pos.x() > 90);
        QCOMPARE(fx.shards()[1].pos, second);
        QVERIFY(first != fx.shards()[0].pos);
        fx.clear();
        QCOMPARE(fx.live_shards(), 0);
    }

    void a_zero_length_beam_is_skipped() {
        BattleFx fx;
        fx.begin_frame(0, {0, 0, 10});
        fx.beam({1, 1, 1}, {1, 1, 1}, 0.3, {1, 0, 0}, BEAM_LASER, 1);
        // Only 0.005 long: a beam this short counts as zero-length as well, not just one whose
        // ends are equal.
        fx.beam({1, 1, 1}, {1.005f, 1, 1}, 0.3, {1, 0, 0}, BEAM_LASER, 1);
        fx.beam({0, 0, 0}, {0, 4, 0}, 0.5, {1, 0, 0}, BEAM_LASER, 1);
        fx.end_frame();
        QCOMPARE(fx.live_beams(), 1);
        // Across the line of sight, as wide as asked; along the beam at full length.
        const float* b = fx.beam_buffer().data();
        // The transform is stored row by row, so a column is read at every fourth float: the first
        // is the width vector, the second the beam's own direction and length.
        const QVector3D side(b[0], b[4], b[8]), along(b[1], b[5], b[9]);
        QCOMPARE(along, QVector3D(0, 4, 0));
        QVERIFY(qFuzzyCompare(side.length(), 0.5f));
        QVERIFY(std::abs(side.z()) < 1e-5f);
    }

    void an_eleventh_shield_takes_the_longest_idle_bubble() {
        BattleFx fx;
        // Ten units take all the slots, hit 0.1 s apart. Unit 3 is struck twice so that one bubble
        // holds two hits, which must survive the take-over of another slot.
        for (int u = 0; u < 10; ++u) {
            fx.shield_hit(u, {2, 2, 2}, {0, 1, 0}, {0, 0, 1});
            if (u == 3) fx.shield_hit(u, {2, 2, 2}, {1, 0, 0}, {0, 0, 1});
            fx.begin_frame(0.1, {});
            fx.end_frame();
        }
        // Unit 0 was hit first: its slot has gone longest without a hit.
        fx.shield_hit(42, {3, 3, 3}, {0, 0, 5}, {1, 0, 0});
        QCOMPARE(fx.shields()[0].unit, 42);
        // One hit, not two: the slot drops unit 0's hit when unit 42 takes it. The direction (0,
        // 0, 5) is stored at unit length.
        QCOMPARE(int(fx.shields()[0].hits.size()), 1);
        QCOMPARE(fx.shields()[0].hits[0].dir, QVector3D(0, 0, 1));
        QCOMPARE(int(fx.shields()[3].hits.size()), 2);
        // Asking for a hit the bubble doesn't have gives this fixed filler instead of reading past
        // the end of the list.
        QCOMPARE(BattleFx::hit_value(fx.shields()[0], 1), QVector4D(0, 1, 0, 9));
    }

    void a_bubble_is_freed_after_its_hold_or_when_its_unit_dies() {
        BattleFx fx;
        fx.shield_hit(1, {1, 1, 1}, {0, 1, 0}, {0, 0, 1});
        fx.shield_hit(2, {1, 1, 1}, {0, 1, 0}, {0, 0, 1});
        bool two_dead = false;
        const auto center = [&](int u) {
            // A basis of zeros is how the callback reports a dead unit; its origin plays no part
            // in freeing the bubble.
            if (u == 2 && two_dead) return Xform{Basis{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {5, 0, 0}};
            return placed({float(u), 0, 0});
        };
        // The steps add up to 1.3, 1.35 and 1.4 s without a new hit. Unit 2 loses its bubble at
        // 1.35 s because it has died, while unit 1 still holds its own then and loses it only at
        // 1.4 s.
        fx.update_shields(1.3, center);
        QCOMPARE(fx.shields()[0].unit, 1);
        QCOMPARE(fx.shields()[0].xf.origin, QVector3D(1, 0, 0));
        two_dead = true;
        fx.update_shields(0.05, center);
        QCOMPARE(fx.shields()[1].unit, int(BattleFx::FREE));
        QCOMPARE(fx.shields()[0].unit, 1);
        fx.update_shields(0.05, center);
        QCOMPARE(fx.shields()[0].unit, int(BattleFx::FREE));
    }

    void fire_colours_run_from_white_hot_to_smoke() {
        QCOMPARE(BattleFx::fire_color(0), QVector4D(1.0f, 0.92f, 0.66f, 1));
        QCOMPARE(BattleFx::fire_color(0.18), QVector4D(1.0f, 0.62f, 0.18f, 1));
        // Only the alpha has to reach zero at the end of life. The test is against zero itself
        // because a relative comparison with 0 is useless.
        QVERIFY(qFuzzyIsNull(BattleFx::fire_color(1.0).w()));
    }
};

ORBANEL_TEST_MAIN(TestBattleFx)
#include "test_battle_fx.moc"
