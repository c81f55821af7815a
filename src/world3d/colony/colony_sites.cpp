/*
 * Keeps construction sites in step with the job list and animates their crews. `set_jobs` sorts
 * jobs into crewed sites and waiting entries, and moves a site whose job vanished to `_leaving`,
 * where it keeps ticking until its crew has cleared away. Both `advance` and `frame` go through
 * `_step`, which moves the clock, the crews and the pulses. All crews draw from the one `_rng`, so
 * the order in which sites are handled affects what each of them does.
 */
#include "colony_sites.h"

#include <algorithm>
#include <cmath>
#include <numbers>

ColonySites::ColonySites(Slots slot_facts, Model model_meshes)
    : ColonySites(std::move(slot_facts), std::move(model_meshes), Crews{}) {}

ColonySites::ColonySites(Slots slot_facts, Model model_meshes, Crews crews)
    : _slots(std::move(slot_facts)), _model(std::move(model_meshes)), _crews(std::move(crews)),
      _graph(ColonyRoutes::road_graph(ColonyCrane::Ground::colony().layout)) {
    // Calling an empty `std::function` throws, so flat ground stands in and later code can use
    // `height_at` unchecked.
    if (!_crews.height_at) _crews.height_at = [](QVector2D) { return 0.0; };
}

void ColonySites::set_quality(int level) {
    _quality = std::clamp(level, 0, 3);
    // The drone allowance depends on a site's position in `_sites`, the same number `_begin` uses
    // when it makes the crew.
    for (size_t i = 0; i < _sites.size(); ++i)
        ColonyDrones::thin_out(_sites[i].crew, ColonyDrones::drone_count(int(i), _quality), _rng);
}

double ColonySites::progress(const ColonyJob& job) {
    const double alter = std::max(job.alter, 0.0);
    // The divisor is at least 1, so a job with neither age nor rest gives 0 instead of dividing by
    // zero. Age 30 with 90 left gives 0.25.
    return alter / std::max(alter + std::max(job.rest, 0.0), 1.0);
}

double ColonySites::ghost_strength(const ColonyJob& job) {
    return 0.3 + (0.62 - 0.3) * progress(job);
}

void ColonySites::_pulse_if_rose(const QString& key, int level, const ColonySlotFacts& facts) {
    // Compares the new levels with the one stored when the job was taken up, so a job that ends
    // without raising the level gives no pulse.
    if (_levels.value(key, 0) <= level || facts.index < 0) return;
    _pulses.push_back({_next_pulse++, facts.centre, facts.size, facts.top > 0.0 ? facts.top : 6.0, 0.0});
}

ColonySites::PulseLook ColonySites::pulse_look(const Pulse& p) {
    const double u = std::clamp(p.t / PULSE_SECONDS, 0.0, 1.0);
    // The ring rises fast and then slows: at half time it has covered three quarters of the way.
    // With `top` 6 it climbs from 1 below the centre to 6 above it.
    const double rise = 1.0 - (1.0 - u) * (1.0 - u);
    PulseLook look;
    look.ring_at = p.centre + QVector3D(0, float(0.3 + (std::max(p.top, 3.0) + 1.0) * rise - 1.3), 0);
    look.ring_scale = QVector3D(float(1 + 0.1 * u), 2.6f, float(1 + 0.1 * u));
    // The fade is back at zero after about 91 % of the pulse, so the ring is already invisible
    // when `_step` removes it.
    look.fade = std::sin(std::numbers::pi * std::min(1.1 * u, 1.0));
    return look;
}

void ColonySites::set_jobs(const ColonyJobs& jobs, const QHash<QString, int>& levels) {
    // Must come before the passes below, since `_pulse_if_rose` and `_begin` read the new levels
    // from here.
    _levels = levels;
    // Jobs in the first call, or within the first seconds of the clock, may have been running long
    // before; those old enough start with their crew at work.
    const bool first = !_seen || _clock < FIRST_WINDOW;
    _seen = true;

    for (auto it = _sites.begin(); it != _sites.end();) {
        const auto job = jobs.constFind(it->key);
        if (job == jobs.cend()) {
            _pulse_if_rose(it->key, it->level, _slots(it->key));
            it->ending = true;
            it->ghost = false;
            ColonyDrones::end_job(it->crew, it->crane ? &*it->crane : nullptr, _rng);
            _leaving.push_back(std::move(*it));
            it = _sites.erase(it);
            continue;
        }
        // A new job on the same slot keeps the site and its crew; only the level and the hull are
        // taken afresh.
        if (job->id != it->job_id) {
            _pulse_if_rose(it->key, it->level, _slots(it->key));
            it->job_id = job->id;
            it->level = _levels.value(it->key, 0);
            _retarget(*it);
        }
        ++it;
    }
    for (auto it = _plain.begin(); it != _plain.end();) {
        const auto job = jobs.constFind(it.key());
        // A changed id drops the entry as well; the loop over `keys` then enters the new job with
        // its current level or gives it a site.
        if (job == jobs.cend() || job->id != it->id) {
            _pulse_if_rose(it.key(), it->level, _slots(it.key()));
            it = _plain.erase(it);
        } else {
            ++it;
        }
    }

    QStringList keys = jobs.keys();
    // Hash order is arbitrary, so the oldest job comes first and equal ages go by key. With both
    // places free, ages 40, 25 and 10 crew the first two. Sites already running are not displaced.
    std::sort(keys.begin(), keys.end(), [&](const QString& a, const QString& b) {
        const double x = jobs[a].alter, y = jobs[b].alter;
        return x != y ? x > y : a < b;
    });
    for (const QString& key : keys) {
        const ColonyJob& job = jobs[key];
        const auto site = std::find_if(_sites.begin(), _sites.end(), [&](const Site& s) { return s.key == key; });
        if (site != _sites.end()) {
            site->ghost_strength = ghost_strength(job);
            // Compares how far the job aged with how far the clock ran. If the job went from 10 to
            // 50 while the clock moved 20, the lag is 20 and the crew catches up.
            const double lag = (job.alter - site->age0) - (_clock - site->born);
            if (lag >= CATCH_UP_LAG) {
                // Taking the lag into `age0` brings the difference back to zero, so the same gap
                // is not caught up twice.
                site->age0 += lag;
                _catch_up(*site);
            }
            continue;
        }
        if (_slots(key).index < 0) continue;
        if (int(_sites.size()) >= MAX_SITES) {
            // An existing entry stays untouched, because its level is the base for the later pulse
            // check.
            if (!_plain.contains(key)) _plain.insert(key, {job.id, _levels.value(key, 0)});
            continue;
        }
        _plain.remove(key);
        _begin(key, job, first && job.alter >= INSTANT_AGE);
    }
}

void ColonySites::_begin(const QString& key, const ColonyJob& job, bool instant) {
    const ColonySlotFacts facts = _slots(key);
    Site s;
    s.id = _next_site++;
    s.key = key;
    s.index = facts.index;
    s.job_id = job.id;
    s.level = _levels.value(key, 0);
    s.centre = facts.centre;
    s.size = facts.size;
    s.age0 = job.alter;
    s.born = _clock;
    s.instant = instant;
    QString home_key = "senate";
    for (const QString& k : HOME_KEYS)
        if (_levels.value(k, 0) > 0) {
            home_key = k;
            break;
        }
    const ColonySlotFacts home = _slots(home_key);
    s.home_index = home.index;
    // The home point lies at three quarters of the building's height, but at least 2.5 up: a `top`
    // of 10 gives 7.5.
    s.home = home.centre + QVector3D(0, float(std::max(0.75 * home.top, 2.5)), 0);
    s.crew.key = key;
    s.crew.centre = s.centre;
    s.crew.home = s.home;
    s.crew.tool_offset = _crews.tool_offset;
    s.crew.load_offset = _crews.load_offset;
    s.crew.trace = _crews.trace;
    // Fills the hull and the crew's points, so it must run before the crane asks for its reach and
    // before the drones are made.
    _retarget(s);
    s.ghost_strength = ghost_strength(job);
    const ColonyCrane::Ground& ground = ColonyCrane::Ground::colony();
    // Both indices must lie within the ground's sizes, as the crane is made from the two slots.
    const bool on_ground = s.index >= 0 && s.home_index >= 0 && size_t(std::max(s.index, s.home_index)) < ground.sizes.size();
    if (_crews.cranes && _crews.hook_at && on_ground && (instant || job.rest >= CRANE_MIN_REST)) {
        const std::vector<colony_hull::Point>& points = s.hull.points;
        const double size = s.size;
        s.crane = ColonyCrane::make(ground, _graph, s.home_index, s.index,
                                    [&points, size](double ang) { return colony_hull::reach_at(points, ang, size); });
        // The site is still a local here and is moved into `_sites` below, so the callback can
        // keep its `id` but not its address.
        if (_crews.crane_made) _crews.crane_made(s);
        if (instant) ColonyCrane::put_to_work(*s.crane, _rng, _crews.height_at);
    }
    if (_crews.drones) {
        const int n = ColonyDrones::drone_count(int(_sites.size()), _quality);
        for (int nr = 0; nr < n; ++nr)
            ColonyDrones::make_drone(s.crew, nr, n, instant, _quality, _rng);
    }
    _sites.push_back(std::move(s));
}

void ColonySites::_catch_up(Site& site) {
    ColonyCrane::Crane* crane = site.crane ? &*site.crane : nullptr;
    // Only a crane still driving or setting up is moved ahead; one at work or finishing keeps its
    // state.
    if (crane && !crane->finishing && (crane->state == ColonyCrane::K_DRIVE || crane->state == ColonyCrane::K_SETUP))
        ColonyCrane::put_to_work(*crane, _rng, _crews.height_at);
    for (size_t d = 0; d < site.crew.drones.size(); ++d) {
        const ColonyDrones::State state = site.crew.drones[d].state;
        if (state == ColonyDrones::D_WAIT || state == ColonyDrones::D_ARRIVE) ColonyDrones::put_to_work(site.crew, int(d), _rng);
    }
}

void ColonySites::_retarget(Site& site) {
    const ColonySlotFacts facts = _slots(site.key);
    const bool stands = facts.state.startsWith("model");
    site.ghost = facts.state.isEmpty() || facts.state == "pad";
    std::optional<std::vector<colony_hull::MeshSample>> model;
    if (stands || site.ghost) model = _model(site.key, site.ghost);
    if (site.ghost && !model) site.ghost = false; // no model to show as a hologram
    site.hull = colony_hull::hull_for(model ? &*model : nullptr, site.centre, site.size);
    ColonyDrones::Crew& crew = site.crew;
    // Drones hold indices into `crew.points`, which is rebuilt here, so their old choices are
    // cleared first.
    for (ColonyDrones::Drone& d : crew.drones) d.point = -1;
    crew.points.clear();
    for (const colony_hull::Point& p : site.hull.points) crew.points.push_back({p.pos, p.out, p.ang, p.r, -1});
    crew.height = site.hull.height;
    crew.orbit = site.hull.orbit;
}

void ColonySites::advance(double seconds) {
    // Cuts long spans into steps of at most `STEP`: 0.1 seconds become three. The tiny bound stops
    // rounding remainders from causing another step. `hold_at` plays no part here.
    while (seconds > 1e-9) {
        const double dt = std::min(STEP, seconds);
        _step(dt);
        seconds -= dt;
    }
}

void ColonySites::frame(double dt) {
    if (hold_at && *hold_at >= 0.0) {
        if (_clock >= *hold_at) return;
        // The step ends slightly past the hold time, so rounding cannot leave the clock just short
        // of it and the next frame returns at once.
        dt = std::min(dt, *hold_at - _clock + 0.0001);
    }
    _step(dt);
}

void ColonySites::_step(double dt) {
    _clock += dt;
    for (Site& s : _sites) _tick(s, dt);
    for (auto it = _leaving.rbegin(); it != _leaving.rend(); ++it) _tick(*it, dt);
    // A leaving site goes only when its crane and drones are gone and no part is left lying or
    // hanging; a site without a crane or drones counts as done on that score.
    std::erase_if(_leaving, [](const Site& s) {
        const bool crane_done = !s.crane || s.crane->state == ColonyCrane::K_GONE;
        const bool drones_done = std::all_of(s.crew.drones.begin(), s.crew.drones.end(),
                                             [](const ColonyDrones::Drone& d) { return d.state == ColonyDrones::D_GONE; });
        return crane_done && drones_done && s.crew.parts.empty() && !s.crew.hook_part;
    });
    for (Pulse& p : _pulses) p.t += dt;
    std::erase_if(_pulses, [](const Pulse& p) { return p.t >= PULSE_SECONDS; });
}

void ColonySites::_tick(Site& s, double dt) {
    ColonyDrones::Crew& crew = s.crew;
    crew.clock = _clock;
    if (s.crane) {
        ColonyCrane::Crane& k = *s.crane;
        bool hang = false;
        if (k.state != ColonyCrane::K_GONE)
            hang = ColonyCrane::tick(k, ColonyCrane::Ground::colony(), _graph, dt, !crew.hook_part, _crews.height_at).hang_part;
        // Taken after the crane's tick and before `hang_part` and the drones, so they work with
        // this step's crane state and hook position.
        crew.crane = ColonyDrones::CraneView{k.state, k.anim_t, k.finishing, _crews.hook_at(s)};
        if (hang) ColonyDrones::hang_part(crew, _rng);
    }
    for (size_t d = 0; d < crew.drones.size(); ++d)
        if (crew.drones[d].state != ColonyDrones::D_GONE) ColonyDrones::tick(crew, int(d), dt, _rng);
    ColonyDrones::parts_tick(crew, dt);
}

QString ColonySites::debug_text() const {
    std::vector<ColonyDrones::SiteStatus> status;
    // The status records point into both lists and are used only within this call.
    for (const auto* list : {&_sites, &_leaving})
        for (const Site& s : *list) status.push_back({s.key, s.ending, s.crane ? &*s.crane : nullptr, &s.crew});
    QStringList keys = _plain.keys();
    keys.sort();
    return ColonyDrones::debug_text(_clock, status, keys);
}

QVector3D ColonySites::debug_focus() const {
    const Site* first = !_sites.empty() ? &_sites.front() : !_leaving.empty() ? &_leaving.front() : nullptr;
    if (!first) return ColonyConstructionPart::debug_focus();
    if (!first->crane || first->crane->state == ColonyCrane::K_GONE) return first->centre;
    const QVector2D p = first->crane->route.point_at(first->crane->vehicle.s);
    return {p.x(), float(_crews.height_at(p)), p.y()};
}
