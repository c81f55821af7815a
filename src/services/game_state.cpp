#include "game_state.h"

#include "api.h"
#include "frame_loop.h"
#include "json_read.h"
#include "me_reply.h"
#include "overview.h"
#include "planet_record.h"
#include "ui_colors.h"

#include <QPointer>
#include <utility>

namespace {
GameState* g_state = nullptr;

// One stock over a frame: grows (or shrinks) with its hourly rate until the cap; a stock at or
// above the cap stays, and a resource without a cap does not tick.
double ticked(double stock, std::optional<double> cap, double rate, double delta) {
    if (!cap || stock >= *cap) return stock;
    return std::min(stock + rate * delta / 3600.0, *cap);
}
} // namespace

GameState& GameState::create() {
    Q_ASSERT(!g_state);
    g_state = new GameState();
    return *g_state;
}

GameState& GameState::instance() {
    Q_ASSERT(g_state);
    return *g_state;
}

bool GameState::exists() { return g_state != nullptr; }

GameState::~GameState() {
    if (g_state == this) g_state = nullptr;
}

GameState::GameState() {
    Api& api = Api::instance();
    connect(&api, &Api::event_received, this, &GameState::on_event);
    connect(&api, &Api::logged_out, this, &GameState::clear);
    api.current_planet_id = [this] { return planet_id(); };
    connect(&FrameLoop::instance(), &FrameLoop::frame, this, &GameState::on_frame);
}

int GameState::planet_id() const {
    return int(PlanetRecord::read(planet).id);
}

void GameState::on_frame(double delta) {
    // Without a planet nothing ticks and nothing is refreshed, unless the overview failed: then it
    // is asked for again on the same cycle until the state comes alive.
    if (planet.isEmpty() && !_retry_without_planet) return;
    // Only the caps and rates tick: the rest of the planet is not read every frame.
    const StorageCaps storage = StorageCaps::read(jobj(planet, "storage"));
    const PlanetProduction production = PlanetProduction::read(jobj(planet, "production"));
    live_metal = ticked(live_metal, storage.metal, production.metal_per_hour, delta);
    live_crystal = ticked(live_crystal, storage.crystal, production.crystal_per_hour, delta);
    live_deuterium = ticked(live_deuterium, storage.deuterium, production.deuterium_per_hour, delta);
    _refresh_countdown -= delta;
    if (_refresh_countdown <= 0) {
        _refresh_countdown = REFRESH_INTERVAL;
        refresh();
    }
}

QCoro::Task<> GameState::refresh() {
    QPointer<GameState> self(this);
    for (bool again = true; again;) {
        if (_overview_request) {
            _refresh_stale = true;
            co_return;
        }
        again = co_await refresh_once();
        if (!self) co_return;
    }
}

QCoro::Task<bool> GameState::refresh_once() {
    const quint64 request = ++_requests_made;
    const quint64 session = _session;
    const int asked_for = planet_id();
    _overview_request = request;
    _refresh_stale = false;
    QPointer<GameState> self(this);
    const RequestResult overview = co_await Api::instance().overview(asked_for);
    if (!self || _overview_request != request) co_return false; // freed or logged out meanwhile
    _overview_request = 0;
    // A reply for a planet that is no longer current is dropped; the refresh runs again for the
    // current one, as it does when another refresh was asked for meanwhile.
    const bool current = planet_id() == asked_for;
    const bool again = std::exchange(_refresh_stale, false) || !current;
    if (!current) co_return again;
    // A failure, or a success with nothing to take from it (no object), keeps the state; without a
    // planet the overview is asked for again on the 15 s cycle. Only a failure has a text to show.
    if (!overview.ok || !overview.data.isObject()) {
        if (planet.isEmpty() && !std::exchange(_retry_without_planet, true))
            _refresh_countdown = REFRESH_INTERVAL;
        if (!overview.ok) emit notice(overview.error, UiColors::DANGER);
        co_return again;
    }
    _retry_without_planet = false;
    apply_overview(overview.data.toObject());
    // Counted from here already, so a planet that has just appeared does not start a second
    // refresh while this one waits for the me reply.
    _refresh_countdown = REFRESH_INTERVAL;

    const quint64 me_request = ++_me_requests;
    const RequestResult me = co_await Api::instance().get_json("/api/me");
    if (!self || _session != session) co_return false;
    // A reply with nothing to take from it (no JSON object) keeps the me members, like a failure.
    if (me.ok && me.data.isObject() && me_request > _me_applied) {
        _me_applied = me_request;
        apply_me(me.data.toObject());
    }
    _refresh_countdown = REFRESH_INTERVAL;
    emit state_updated();
    co_return again;
}

void GameState::apply_overview(const QJsonObject& overview) {
    const Overview o = Overview::read(overview);
    planet = o.planet;
    planets = o.planets;
    queue = o.queue;
    account = o.account;
    fleets = o.fleets;
    incoming = o.incoming;
    research = o.research;
    unread = o.unread;
    inventory_count = o.inventory_count;
    set_live_stocks();
}

void GameState::set_live_stocks() {
    const ResourceTriple resources = PlanetRecord::read(planet).resources;
    live_metal = resources.metal;
    live_crystal = resources.crystal;
    live_deuterium = resources.deuterium;
}

void GameState::apply_me(const QJsonObject& reply) {
    const MeReply me = MeReply::read(reply);
    limits = me.limits;
    features = me.features;
    colonisation = me.colonisation;
    play_mode = me.mode;
    arrivals = me.arrivals;
    if (me.rank) rank = *me.rank;
}

void GameState::apply_planet(const QJsonObject& record) {
    if (!record.contains("id")) return;
    planet = record;
    set_live_stocks();
    emit state_updated();
}

QCoro::Task<> GameState::switch_planet(int planet_id) {
    planet = QJsonObject{{"id", planet_id}};
    co_await refresh();
}

void GameState::clear() {
    // Nothing of the previous player survives into the next sign-in, and replies still under way
    // for them are dropped.
    ++_session;
    _overview_request = 0;
    _refresh_stale = false;
    _retry_without_planet = false;
    _refresh_countdown = 0.0;
    _grant_window_end = 0.0;
    planet = {};
    planets = {};
    queue = {};
    account = {};
    fleets = {};
    incoming = {};
    research = {};
    unread = 0;
    inventory_count = 0;
    limits = {};
    features = {};
    colonisation = {};
    play_mode = {};
    rank = {};
    arrivals = {};
    live_metal = live_crystal = live_deuterium = 0.0;
}
