#pragma once
// The construction sites of the colony's running building jobs, as plain records: the intake of
// the job list with at most two crewed sites (later jobs wait uncrewed), a site's hull and home,
// the ghost's progress, catch-up after the clock stood still, completion pulses when a level
// rose, the simulation clock with its hold, and each site's crew: a crane and drones on one
// seeded generator, thinned by the render quality. What a slot holds comes from `Slots`; the
// scene nodes are its owner's. Plain values; main thread.
#include "colony_construction_part.h"
#include "colony_drones.h"
#include "colony_hull.h"

#include "seeded_random.h"

#include <QHash>
#include <QVector3D>
#include <functional>
#include <optional>
#include <vector>

struct ColonySlotFacts {
    int index = -1; // -1: not a slot
    QVector3D centre;
    double size = 12.0;
    double top = 0.0;
    QString state; // "", "pad", "model..." or "sprite..."
};

class ColonySites : public ColonyConstructionPart {
public:
    static constexpr int MAX_SITES = 2;
    static constexpr double INSTANT_AGE = 8.0;
    static constexpr double FIRST_WINDOW = 3.0;
    static constexpr double CATCH_UP_LAG = 6.0;
    static constexpr double PULSE_SECONDS = 1.1;
    static constexpr double STEP = 1.0 / 30.0;
    // A job with less time left gets no crane, unless it starts at work.
    static constexpr double CRANE_MIN_REST = 25.0;
    static constexpr std::uint64_t SEED = 20261119;
    static inline const QStringList HOME_KEYS = {"robotics_factory", "senate"};

    struct Site {
        int id = 0; // unique for the sites' life
        QString key;
        int index = -1;
        QString job_id;
        int level = 0;
        QVector3D centre;
        double size = 12.0;
        colony_hull::Hull hull;
        bool ghost = false; // the slot shows no building yet: a hologram stands in for it
        double ghost_strength = 0.35;
        QVector3D home;
        int home_index = -1;
        bool instant = false;
        bool ending = false;
        double age0 = 0.0;
        double born = 0.0;
        ColonyDrones::Crew crew;
        std::optional<ColonyCrane::Crane> crane;
    };
    struct Pulse {
        int id = 0;
        QVector3D centre;
        double size = 12.0;
        double top = 6.0;
        double t = 0.0;
    };
    // Where a pulse's ring stands at its age, how it is stretched, and its fade 0..1.
    struct PulseLook {
        QVector3D ring_at;
        QVector3D ring_scale;
        double fade = 0.0;
    };
    static PulseLook pulse_look(const Pulse& p);
    struct Waiting {
        QString id;
        int level = 0;
    };

    // `slot_facts` answers for a key; `model_meshes` gives the meshes of the building standing on a slot
    // whose state begins with "model", or of its ghost.
    using Slots = std::function<ColonySlotFacts(const QString& key)>;
    using Model = std::function<std::optional<std::vector<colony_hull::MeshSample>>(const QString& key, bool ghost)>;
    // What the crews are made of and what they read of the scene.
    struct Crews {
        bool cranes = false; // a crane model is there
        bool drones = false; // a drone model is there
        // The world position of a site's crane hook as the crane stands now; needed with cranes.
        std::function<QVector3D(const Site&)> hook_at;
        // A site's new crane, before it is first placed: its owner gives it a node and wheels.
        std::function<void(Site&)> crane_made;
        ColonyCrane::HeightAt height_at;
        QVector3D tool_offset = ColonyDrones::TOOL_OFFSET;
        QVector3D load_offset;
        // Receives the drones' "SPRUNG" lines; none unless tracing was asked for.
        std::function<void(const QString&)> trace;
    };
    ColonySites(Slots slot_facts, Model model_meshes);
    ColonySites(Slots slot_facts, Model model_meshes, Crews crews);

    // Render quality 0..3: the drone count of new sites; sites beyond it send drones home.
    void set_quality(int level) override;
    int quality() const { return _quality; }

    void set_jobs(const ColonyJobs& jobs, const QHash<QString, int>& levels) override;
    void advance(double seconds) override;
    double clock() const override { return _clock; }
    // One frame: a simulation step of `dt`, cut at `hold_at`.
    void frame(double dt) override;
    QString debug_text() const override;
    // The first site's crane while it is not gone, else that site's centre.
    QVector3D debug_focus() const override;

    const std::vector<Site>& sites() const { return _sites; }
    const std::vector<Site>& leaving() const { return _leaving; }
    const QHash<QString, Waiting>& waiting() const { return _plain; }
    const std::vector<Pulse>& pulses() const { return _pulses; }
    // Pulses started since the sites were made, the faded ones too.
    int pulses_started() const { return _next_pulse - 1; }

    // A job's share done, from its age and time left.
    static double progress(const ColonyJob& job);
    static double ghost_strength(const ColonyJob& job);

private:
    void _begin(const QString& key, const ColonyJob& job, bool instant);
    void _retarget(Site& site);
    void _pulse_if_rose(const QString& key, int level, const ColonySlotFacts& facts);
    void _step(double dt);
    void _tick(Site& site, double dt);
    void _catch_up(Site& site);

    Slots _slots;
    Model _model;
    double _clock = 0.0;
    bool _seen = false;
    std::vector<Site> _sites;
    std::vector<Site> _leaving;
    QHash<QString, Waiting> _plain;
    QHash<QString, int> _levels;
    std::vector<Pulse> _pulses;
    int _next_pulse = 1;
    int _next_site = 1;
    Crews _crews;
    ColonyRoutes::Graph _graph;
    SeededRandom _rng{SEED};
    int _quality = 3;
};
