#include "colony_layout.h"
#include "colony_sites.h"
#include "test_support.h"

#include <cmath>
#include <numbers>

using colony_hull::MeshSample;

namespace {

// A ring of vertices: `around` points at radius r on each of `levels` heights up to `top`.
std::vector<QVector3D> tower(double r, double top, int around = 56, int levels = 8) {
    std::vector<QVector3D> v;
    for (int l = 0; l < levels; ++l)
        for (int i = 0; i < around; ++i) {
            const double a = 2 * std::numbers::pi * (i + 0.25) / around;
            v.emplace_back(float(r * std::cos(a)), float(top * l / (levels - 1)), float(r * std::sin(a)));
        }
    return v;
}

ColonySlotFacts facts(int index, double x, const QString& state = "pad") {
    return {index, QVector3D(float(x), 1.0f, 0.0f), 10.0, 4.0, state};
}

// Sites on the colony's own slots, with crane and drone models, no building models and a hook
// hanging 6 above the slot centre.
std::unique_ptr<ColonySites> crewed_sites() {
    ColonySites::Crews crews;
    crews.cranes = crews.drones = true;
    crews.hook_at = [](const ColonySites::Site& s) { return s.centre + QVector3D(-3, 6, 0); };
    const auto slot_facts = [](const QString& key) {
        for (int i = 0; i < Colony::SLOT_COUNT; ++i)
            if (key == Colony::SLOTS[size_t(i)].key) {
                const QVector2D p = Colony::SLOTS[size_t(i)].pos;
                return ColonySlotFacts{i, QVector3D(p.x(), 0.0f, p.y()), Colony::SLOTS[size_t(i)].size, 4.0, "sprite_a"};
            }
        return ColonySlotFacts{};
    };
    return std::make_unique<ColonySites>(slot_facts, [](const QString&, bool) { return std::nullopt; }, crews);
}

int drones_in(const ColonySites::Site& s, ColonyDrones::State state) {
    return int(std::count_if(s.crew.drones.begin(), s.crew.drones.end(), [state](const auto& d) { return d.state == state; }));
}

int staying(const ColonySites::Site& s) {
    return int(std::count_if(s.crew.drones.begin(), s.crew.drones.end(), [](const auto& d) { return !ColonyDrones::leaving(d); }));
}

QString key_of(int slot) {
    return QString::fromLatin1(Colony::SLOTS[size_t(slot)].key);
}

} // namespace

class TestColonySites : public QObject {
    Q_OBJECT
private slots:
    void hull_sampling() {
        const QVector3D centre(100, 2, -50);
        QMatrix4x4 place;
        place.translate(centre);
        // A tower of radius 3 and 8 high; a wider shadow proxy that must not count.
        std::vector<MeshSample> model = {
            {"schattenwurf", place, {tower(9.0, 8.0)}},
            {"rumpf", place, {tower(3.0, 8.0), tower(1.0, 8.0)}},
        };
        const colony_hull::Hull h = colony_hull::hull_for(&model, centre, 12.0);
        QCOMPARE(h.height, 8.0);
        QCOMPARE(int(h.points.size()), 56); // every cell filled once
        for (const auto& p : h.points) {
            QVERIFY(std::abs(p.r - 3.0) < 1e-4); // the outermost sample of its cell
            QVERIFY(p.pos.y() - centre.y() >= 0.16 * 8.0 - 1e-4);
            QVERIFY(std::abs(p.out.length() - 1.0f) < 1e-5f && p.out.y() == 0.0f);
            QVERIFY(std::abs((p.pos - centre - p.out * float(p.r)).toVector2D().x()) < 1e-3f);
        }
        QVERIFY(std::abs(h.orbit - (3.0 + 1.9)) < 1e-4);
        QVERIFY(std::abs(colony_hull::reach_at(h.points, 0.3, 12.0) - 3.0) < 1e-4);

        // Large surfaces are strided to at most 2500 samples and still fill every cell.
        std::vector<MeshSample> dense = {{"rumpf", place, {tower(3.0, 8.0, 700, 20)}}};
        QCOMPARE(int(colony_hull::sample(dense, centre).points.size()), 56);

        // Lower than 1.0, or only the shadow proxy: the virtual hull of 42 points.
        for (const auto& flat : {std::vector<MeshSample>{{"rumpf", place, {tower(3.0, 0.9)}}},
                                 std::vector<MeshSample>{{"schattenwurf", place, {tower(3.0, 8.0)}}}}) {
            const colony_hull::Hull v = colony_hull::hull_for(&flat, centre, 12.0);
            QCOMPARE(int(v.points.size()), 42);
            QCOMPARE(v.height, 0.55 * 12.0);
            QVERIFY(std::abs(v.orbit - std::max(12.0 * 0.36 + 1.9, 0.36 * 12.0)) < 1e-6);
        }
        const colony_hull::Hull none = colony_hull::hull_for(nullptr, centre, 12.0);
        QCOMPARE(none.points.front().pos, centre + none.points.front().out * float(12.0 * 0.36) + QVector3D(0, float(6.6 * 0.25), 0));
        QCOMPARE(colony_hull::reach_at({}, 1.0, 12.0), 6.0);
    }

    void intake_crews_two_and_pulses_on_rises() {
        QHash<QString, ColonySlotFacts> table = {
            {"a", facts(0, 0)}, {"b", facts(1, 20)}, {"c", facts(2, 40)}, {"senate", facts(3, 60)},
            {"robotics_factory", facts(4, 80)},
        };
        ColonySites sites([&](const QString& k) { return table.value(k); }, [](const QString&, bool) { return std::nullopt; });
        QHash<QString, int> levels = {{"a", 1}, {"b", 2}, {"c", 0}};
        ColonyJobs jobs = {{"a", {"1", 50, 100}}, {"b", {"2", 20, 100}}, {"c", {"3", 5, 100}}, {"nope", {"9", 99, 1}}};
        sites.set_jobs(jobs, levels);
        QCOMPARE(int(sites.sites().size()), 2);
        QCOMPARE(sites.sites()[0].key, QString("a"));
        QCOMPARE(sites.sites()[1].key, QString("b"));
        QVERIFY(sites.sites()[0].instant && sites.sites()[1].instant);
        QVERIFY(sites.waiting().contains("c"));
        QCOMPARE(sites.sites()[0].home_index, 3); // no home building built: the senate
        QCOMPARE(sites.sites()[0].home, QVector3D(60, 1 + 3.0f, 0));
        QCOMPARE(int(sites.sites()[0].hull.points.size()), 42);
        QVERIFY(!sites.sites()[0].ghost); // no model: no hologram
        QCOMPARE(sites.debug_text(), QString("uhr=0.0 | a kran=keiner drohnen=[] punkte=42 teile=0 vmax=0.0 | b kran=keiner "
                                             "drohnen=[] punkte=42 teile=0 vmax=0.0 | ohne Mannschaft: c"));

        // Later on a finishes with its level risen: one pulse, c takes the free crew and drives out.
        sites.advance(5.0);
        QVERIFY(std::abs(sites.clock() - 5.0) < 1e-9);
        jobs.remove("a");
        levels["a"] = 2;
        levels["robotics_factory"] = 1;
        jobs["b"].alter = jobs["c"].alter = 25;
        sites.set_jobs(jobs, levels);
        QCOMPARE(int(sites.pulses().size()), 1);
        QCOMPARE(sites.pulses()[0].centre, table["a"].centre);
        QCOMPARE(int(sites.leaving().size()), 1);
        QVERIFY(sites.leaving()[0].ending);
        QCOMPARE(int(sites.sites().size()), 2);
        QCOMPARE(sites.sites()[1].key, QString("c"));
        QVERIFY(!sites.sites()[1].instant);
        QCOMPARE(sites.sites()[1].home_index, 4); // the robotics factory now stands
        QVERIFY(sites.waiting().isEmpty());
        QVERIFY(sites.debug_text().contains(" | a (rueckt ab) kran=keiner drohnen=[]"));
        sites.advance(0.5);
        QVERIFY(sites.leaving().empty()); // nothing to pack up without crane and drones

        // Cancelled (level unchanged): no pulse. The pulse ends after 1.1 s.
        jobs.remove("b");
        sites.set_jobs(jobs, levels);
        QCOMPARE(int(sites.pulses().size()), 1);
        sites.advance(0.7);
        QVERIFY(sites.pulses().empty());

        // A new id on a crewed key with a risen level: one pulse, the site stays and takes it.
        jobs["c"] = {"4", 26, 100};
        levels["c"] = 1;
        sites.set_jobs(jobs, levels);
        QCOMPARE(int(sites.pulses().size()), 1);
        QCOMPARE(sites.sites()[0].job_id, QString("4"));
        QCOMPARE(sites.sites()[0].level, 1);

        // An uncrewed job that ends with its level risen pulses too; one that stayed does not.
        jobs = {{"c", {"4", 30, 100}}, {"a", {"5", 20, 100}}, {"b", {"6", 10, 100}}};
        sites.set_jobs(jobs, levels);
        QVERIFY(sites.waiting().contains("b"));
        const int before = int(sites.pulses().size());
        levels["b"] = 3;
        jobs.remove("b");
        sites.set_jobs(jobs, levels);
        QCOMPARE(int(sites.pulses().size()), before + 1);
        QVERIFY(sites.waiting().isEmpty());
    }

    void crews_cranes_drones_and_quality() {
        auto sites = crewed_sites();
        const QString a = key_of(1), b = key_of(2), c = key_of(3);
        ColonyJobs jobs = {{a, {"1", 50, 100}}, {b, {"2", 20, 10}}, {c, {"3", 5, 10}}};
        sites->set_jobs(jobs, {});
        // Starting at work: cranes working (the instant start overrides the short rest), drones welding.
        const auto& first = sites->sites()[0];
        const auto& second = sites->sites()[1];
        QVERIFY(first.crane && second.crane);
        QCOMPARE(first.crane->state, ColonyCrane::K_WORK);
        QCOMPARE(drones_in(first, ColonyDrones::D_WELD), 5);
        QCOMPARE(drones_in(second, ColonyDrones::D_WELD), 4);
        QVERIFY(sites->debug_text().startsWith("uhr=0.0 | " + a + " kran=arbeit t="));
        QVERIFY(sites->debug_text().contains(" drohnen=[schweisst,schweisst,schweisst,schweisst,schweisst] punkte=42 teile=0"));

        // Working on: the crane hangs parts and drones carry them onto the hull.
        int most_parts = 0;
        for (int i = 0; i < 40 * 30; ++i) {
            sites->frame(1.0 / 30);
            most_parts = std::max(most_parts, int(sites->sites()[0].crew.parts.size()));
        }
        QVERIFY(most_parts > 0);
        QVERIFY(sites->debug_text().contains(" teile="));

        // a ends; c takes its crew as site number 1 at quality 3 with 10 s left: 4 drones, no crane.
        jobs.remove(a);
        jobs[b].alter = jobs[c].alter = 60;
        sites->set_jobs(jobs, {});
        QCOMPARE(sites->sites()[1].key, c);
        QVERIFY(!sites->sites()[1].crane);
        QCOMPARE(drones_in(sites->sites()[1], ColonyDrones::D_WAIT), 4);
        QVERIFY(sites->debug_text().contains(" | " + c + " kran=keiner drohnen=[wartet,wartet,wartet,wartet]"));
        const auto& gone = sites->leaving()[0];
        QCOMPARE(staying(gone), 0); // every drone of the ended job heads home
        QVERIFY(gone.crane->finishing || gone.crane->state >= ColonyCrane::K_TEARDOWN);

        // Quality 0 keeps 2 drones a site; the kept ones keep the spark count they were made with.
        sites->set_quality(0);
        for (const auto& s : sites->sites()) QCOMPARE(staying(s), 2);
        QCOMPARE(sites->sites()[0].crew.drones[0].sparks_amount, 12);

        // The ended site packs up, drives home and is dropped.
        sites->advance(90.0);
        QVERIFY(sites->leaving().empty());
        QVERIFY(sites->sites()[0].crane->state == ColonyCrane::K_WORK);
    }

    void crews_repeat_from_run_to_run() {
        QStringList lines;
        for (int run = 0; run < 2; ++run) {
            auto sites = crewed_sites();
            sites->set_jobs({{key_of(4), {"1", 2, 100}}, {key_of(5), {"2", 30, 100}}}, {});
            sites->advance(12.0);
            for (int i = 0; i < 300; ++i) sites->frame(1.0 / 60);
            lines << sites->debug_text();
        }
        QCOMPARE(lines[0], lines[1]);
        QVERIFY(lines[0].contains("kran=") && !lines[0].contains("kran=keiner"));
    }

    void pulse_rises_and_fades() {
        ColonySites::Pulse p{1, QVector3D(0, 2, 0), 10.0, 1.0, 0.0};
        ColonySites::PulseLook look = ColonySites::pulse_look(p);
        QCOMPARE(look.ring_at, QVector3D(0, 2 + 0.3f - 1.3f, 0));
        QCOMPARE(look.fade, 0.0);
        p.t = 0.5;
        look = ColonySites::pulse_look(p);
        QVERIFY(std::abs(look.fade - 1.0) < 1e-9); // full at 1/1.1 of the way
        p.t = 1.1;
        look = ColonySites::pulse_look(p);
        QCOMPARE(look.ring_at, QVector3D(0, 2 + 0.3f + 4.0f - 1.3f, 0)); // a top under 3 counts as 3
        QCOMPARE(look.ring_scale, QVector3D(1.1f, 2.6f, 1.1f));
        QVERIFY(std::abs(look.fade) < 1e-9);
    }

    void first_list_instant_rule_and_catch_up() {
        QHash<QString, ColonySlotFacts> table = {{"a", facts(0, 0)}, {"b", facts(1, 20)}, {"senate", facts(2, 40)}};
        ColonySites sites([&](const QString& k) { return table.value(k); }, [](const QString&, bool) { return std::nullopt; });
        sites.advance(10.0);
        sites.set_jobs({{"a", {"1", 8.0, 100}}}, {}); // the very first list counts whatever the clock
        QVERIFY(sites.sites()[0].instant);
        sites.set_jobs({{"a", {"1", 8.0, 100}}, {"b", {"2", 300.0, 100}}}, {});
        QVERIFY(!sites.sites()[1].instant); // after 3 s a new job drives out however old
        ColonySites young([&](const QString& k) { return table.value(k); }, [](const QString&, bool) { return std::nullopt; });
        young.set_jobs({{"a", {"1", 7.9, 100}}}, {});
        QVERIFY(!young.sites()[0].instant);

        // Catch-up: the job went on 6 s or more beyond the clock.
        sites.advance(2.0);
        sites.set_jobs({{"a", {"1", 8.0 + 2.0 + 5.9, 100}}, {"b", {"2", 300.0, 100}}}, {});
        QCOMPARE(sites.sites()[0].age0, 8.0);
        sites.set_jobs({{"a", {"1", 8.0 + 2.0 + 6.5, 100}}, {"b", {"2", 300.0, 100}}}, {});
        QVERIFY(std::abs(sites.sites()[0].age0 - 14.5) < 1e-9);
    }

    void ghost_and_hold() {
        struct Case { ColonyJob job; double strength; };
        const Case cases[] = {
            {{"", 30, 90}, 0.3 + 0.32 * 0.25}, {{"", 0, 0}, 0.3}, {{"", 50, -5}, 0.62}, {{"", -4, 10}, 0.3},
            {{"", 0.5, 0}, 0.3 + 0.32 * 0.5},
        };
        for (const Case& c : cases) QVERIFY(std::abs(ColonySites::ghost_strength(c.job) - c.strength) < 1e-9);

        // On a pad with a model the ghost stands and follows the job; a standing model is the hull.
        QHash<QString, ColonySlotFacts> table = {{"a", facts(0, 0)}, {"b", facts(1, 20, "model_t2")}, {"senate", facts(2, 40)}};
        QMatrix4x4 at_b;
        at_b.translate(table["b"].centre);
        QStringList asked;
        ColonySites sites([&](const QString& k) { return table.value(k); },
                          [&](const QString& k, bool ghost) -> std::optional<std::vector<MeshSample>> {
                              asked << k + (ghost ? ":ghost" : ":model");
                              if (k == "b") return std::vector<MeshSample>{{"rumpf", at_b, {tower(2.0, 5.0)}}};
                              return std::vector<MeshSample>{{"rumpf", QMatrix4x4(), {tower(2.0, 0.5)}}};
                          });
        sites.set_jobs({{"a", {"1", 30, 90}}, {"b", {"2", 10, 90}}}, {});
        QCOMPARE(asked, (QStringList{"a:ghost", "b:model"}));
        QVERIFY(sites.sites()[0].ghost);
        QVERIFY(!sites.sites()[1].ghost);
        QCOMPARE(sites.sites()[1].hull.height, 5.0);
        QCOMPARE(int(sites.sites()[1].hull.points.size()), 56);
        sites.set_jobs({{"a", {"1", 60, 60}}, {"b", {"2", 10, 90}}}, {});
        QVERIFY(std::abs(sites.sites()[0].ghost_strength - 0.46) < 1e-9);

        sites.hold_at = 12.0;
        for (int i = 0; i < 1000; ++i) sites.frame(0.05);
        QVERIFY(sites.clock() >= 12.0 && sites.clock() <= 12.0001 + 1e-9);
        sites.advance(1.0); // the probe's fast-forward ignores the hold
        QVERIFY(sites.clock() > 13.0);
    }
};

ORBANEL_TEST_MAIN(TestColonySites)
#include "test_colony_sites.moc"
