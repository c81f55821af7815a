#include "colony_sites.h"

#include <algorithm>
#include <cmath>
#include <numbers>

ColonySites::ColonySites(Slots slot_facts, Model model_meshes) : _slots(std::move(slot_facts)), _model(std::move(model_meshes)) {}

double ColonySites::progress(const ColonyJob& job) {
    const double alter = std::max(job.alter, 0.0);
    return alter / std::max(alter + std::max(job.rest, 0.0), 1.0);
}

double ColonySites::ghost_strength(const ColonyJob& job) {
    return 0.3 + (0.62 - 0.3) * progress(job);
}

void ColonySites::_pulse_if_rose(const QString& key, int level, const ColonySlotFacts& facts) {
    if (_levels.value(key, 0) <= level || facts.index < 0) return;
    _pulses.push_back({_next_pulse++, facts.centre, facts.size, facts.top > 0.0 ? facts.top : 6.0, 0.0});
}

ColonySites::PulseLook ColonySites::pulse_look(const Pulse& p) {
    const double u = std::clamp(p.t / PULSE_SECONDS, 0.0, 1.0);
    const double rise = 1.0 - (1.0 - u) * (1.0 - u);
    PulseLook look;
    look.ring_at = p.centre + QVector3D(0, float(0.3 + (std::max(p.top, 3.0) + 1.0) * rise - 1.3), 0);
    look.ring_scale = QVector3D(float(1 + 0.1 * u), 2.6f, float(1 + 0.1 * u));
    look.fade = std::sin(std::numbers::pi * std::min(1.1 * u, 1.0));
    return look;
}

void ColonySites::set_jobs(const ColonyJobs& jobs, const QHash<QString, int>& levels) {
    _levels = levels;
    const bool first = !_seen || _clock < FIRST_WINDOW;
    _seen = true;

    for (auto it = _sites.begin(); it != _sites.end();) {
        const auto job = jobs.constFind(it->key);
        if (job == jobs.cend()) {
            _pulse_if_rose(it->key, it->level, _slots(it->key));
            it->ending = true;
            it->ghost = false;
            _leaving.push_back(*it);
            it = _sites.erase(it);
            continue;
        }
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
        if (job == jobs.cend() || job->id != it->id) {
            _pulse_if_rose(it.key(), it->level, _slots(it.key()));
            it = _plain.erase(it);
        } else {
            ++it;
        }
    }

    QStringList keys = jobs.keys();
    std::sort(keys.begin(), keys.end(), [&](const QString& a, const QString& b) {
        const double x = jobs[a].alter, y = jobs[b].alter;
        return x != y ? x > y : a < b;
    });
    for (const QString& key : keys) {
        const ColonyJob& job = jobs[key];
        const auto site = std::find_if(_sites.begin(), _sites.end(), [&](const Site& s) { return s.key == key; });
        if (site != _sites.end()) {
            site->ghost_strength = ghost_strength(job);
            const double lag = (job.alter - site->age0) - (_clock - site->born);
            if (lag >= CATCH_UP_LAG) site->age0 += lag;
            continue;
        }
        if (_slots(key).index < 0) continue;
        if (int(_sites.size()) >= MAX_SITES) {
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
    s.home = home.centre + QVector3D(0, float(std::max(0.75 * home.top, 2.5)), 0);
    _retarget(s);
    s.ghost_strength = ghost_strength(job);
    _sites.push_back(s);
}

void ColonySites::_retarget(Site& site) {
    const ColonySlotFacts facts = _slots(site.key);
    const bool stands = facts.state.startsWith("model");
    site.ghost = facts.state.isEmpty() || facts.state == "pad";
    std::optional<std::vector<colony_hull::MeshSample>> model;
    if (stands || site.ghost) model = _model(site.key, site.ghost);
    if (site.ghost && !model) site.ghost = false; // no model to show as a hologram
    site.hull = colony_hull::hull_for(model ? &*model : nullptr, site.centre, site.size);
}

void ColonySites::advance(double seconds) {
    while (seconds > 1e-9) {
        const double dt = std::min(STEP, seconds);
        _step(dt);
        seconds -= dt;
    }
}

void ColonySites::frame(double dt) {
    if (hold_at && *hold_at >= 0.0) {
        if (_clock >= *hold_at) return;
        dt = std::min(dt, *hold_at - _clock + 0.0001);
    }
    _step(dt);
}

void ColonySites::_step(double dt) {
    _clock += dt;
    // Without cranes, drones and parts a leaving site has nothing left to pack up.
    _leaving.clear();
    for (Pulse& p : _pulses) p.t += dt;
    std::erase_if(_pulses, [](const Pulse& p) { return p.t >= PULSE_SECONDS; });
}

QString ColonySites::debug_text() const {
    QString line = QString("uhr=%1").arg(_clock, 0, 'f', 1);
    const auto add = [&](const Site& s) {
        line += " | " + s.key + (s.ending ? " (rueckt ab)" : "") + " kran=keiner drohnen=[]" +
                QString(" punkte=%1 teile=0 vmax=0.0").arg(s.hull.points.size());
    };
    for (const Site& s : _sites) add(s);
    for (const Site& s : _leaving) add(s);
    if (!_plain.isEmpty()) {
        QStringList keys = _plain.keys();
        keys.sort();
        line += " | ohne Mannschaft: " + keys.join(",");
    }
    return line;
}
