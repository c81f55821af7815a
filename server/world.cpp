// The world's frame: time, the store, and the clock step that finishes jobs and flights.
#include "world.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

// The lower bound on the scale keeps real_ms from dividing by zero.
World::World(double time_scale, std::function<qint64()> clock, const QString& database_file)
    : _time_scale(std::max(time_scale, 0.001)), _clock(std::move(clock)), _store(database_file) {
    _store.load(_state);
}

// After a failed save the state is replaced, so references into it from before the call must not
// be used again.
bool World::commit() {
    if (_store.save(_state)) return true;
    // What could not be kept did not happen.
    _state = {};
    _store.load(_state);
    return false;
}

qint64 World::real_ms(double game_seconds) const {
    return std::llround(game_seconds * 1000.0 / _time_scale);
}

QString World::iso(qint64 ms) const {
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODate);
}

void World::advance() {
    const qint64 t = now();
    bool changed = false;
    // Jobs, earliest first.
    std::stable_sort(_state.jobs.begin(), _state.jobs.end(),
                     [](const Job& a, const Job& b) { return a.finish_ms < b.finish_ms; });
    for (qsizetype i = 0; i < _state.jobs.size();) {
        Job& j = _state.jobs[i];
        if (j.kind == "ship" || j.kind == "defense") {
            // Units fall due one by one: with 10 ordered, 2000 ms each and 5000 ms elapsed, 2 are
            // due. A batch that has not started yet has none.
            const int due =
                j.start_ms > t
                    ? 0
                    : std::min<qint64>(j.amount, (t - j.start_ms) / std::max<qint64>(1, qint64(j.unit_ms)));
            if (due > j.done) {
                // This loop never writes done itself, so finish_job has to raise it, or the same
                // units would be delivered again next step.
                finish_job(j, due - j.done);
                changed = true;
            }
            if (j.done >= j.amount) {
                _state.jobs.removeAt(i);
                continue;
            }
        } else if (j.finish_ms <= t) {
            finish_job(j, 0);
            _state.jobs.removeAt(i);
            changed = true;
            continue;
        }
        ++i;
    }
    // Fleets.
    for (qsizetype i = 0; i < _state.fleets.size();) {
        Fleet& f = _state.fleets[i];
        if (!f.arrived && f.arrive_ms <= t) {
            arrive(f);
            changed = true;
        }
        // Runs after arrive, so a fleet whose hold is already over turns back in the same step.
        if (f.state == "outbound" && f.arrived && f.hold_until_ms <= t && f.mission != "deploy") {
            f.state = "returning";
            changed = true;
        }
        // A deployed fleet is removed once it has arrived, without come_home, unless it is
        // returning.
        const bool ends = f.mission == "deploy" && f.arrived && f.state != "returning";
        if (f.state == "returning" && f.return_ms <= t) come_home(f);
        if (ends || (f.state == "returning" && f.return_ms <= t)) {
            _state.fleets.removeAt(i);
            changed = true;
            continue;
        }
        ++i;
    }
    // The call stands left of the || so that it runs even when changed is already true.
    changed = advance_arrivals() || changed;
    changed = advance_trade() || changed;
    // One transaction for the whole step.
    if (changed) commit();
}
