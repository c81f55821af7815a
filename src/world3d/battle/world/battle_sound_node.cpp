/*
 * Carries the battle mix's orders to real players on the game's mixer. The constructor makes the
 * buses, then the players, then records which sound files exist; BattleAudio decides what to play
 * and calls back through the overrides here. Without UI no players are made, and the player calls
 * do nothing.
 */
#include "battle_sound_node.h"

#include "api.h"
#include "audio/audio_mixer.h"
#include "audio/audio_player.h"
#include "resources.h"
#include "ui.h"
#include "wall_clock.h"

namespace Battle {

namespace {
QString path_of(const QString& name) {
    return BattleSoundNode::FOLDER + name + ".mp3";
}
} // namespace

// The main battle bus alone decides whether anything is added, so the three buses must be created
// together. They are not removed with the node, and a later battle finds them in place. Without an
// effects bus the battle sends to the master.
void BattleSoundNode::ensure_buses() {
    AudioMixer& mixer = UI::instance().mixer();
    if (mixer.bus(BattleAudio::BUS)) return;
    const QString send = mixer.bus(UI::BUS_SFX) ? UI::BUS_SFX : AudioMixer::MASTER;
    AudioBus* bus = mixer.add_bus(BattleAudio::BUS, send);
    auto* limiter = bus->insert_effect_front(std::make_unique<AudioLimiter>());
    limiter->ceiling_db = LIMIT_CEILING_DB;
    limiter->release_ms = LIMIT_RELEASE_MS;
    const QString sides[2] = {BattleAudio::BUS_LEFT, BattleAudio::BUS_RIGHT};
    for (int i = 0; i < 2; ++i) {
        // Index 0 is the left bus and gets the negative pan, index 1 the right bus and the
        // positive one.
        auto* panner = mixer.add_bus(sides[i], BattleAudio::BUS)->insert_effect_front(std::make_unique<AudioPanner>());
        panner->pan = i == 0 ? -BattleAudio::PAN : BattleAudio::PAN;
    }
}

BattleSoundNode::BattleSoundNode(QObject* parent) : QObject(parent) {
    setObjectName("Ton");
    if (!UI::exists()) return;
    ensure_buses();
    AudioMixer& mixer = UI::instance().mixer();
    for (auto& p : _players)
        p = new AudioPlayer(mixer, BattleAudio::BUS, this);
    for (const QString& name : BattleAudio::files()) {
        const bool exists = Resources::exists(path_of(name));
        _cache.insert(name, exists);
        // The rumble is left out of the early request because play streams it.
        if (exists && name != u"battle_rumble") mixer.clips().request(Resources::normalize(path_of(name)));
    }
    _players[LOOP]->set_loop(true);
}

BattleSoundNode::~BattleSoundNode() {
    // Must happen in this body: the mix calls back into this object, and the players, as its
    // children, are deleted only later by QObject's destructor.
    _audio.stop_all();
}

// True needs both the file and the players; checking the first player is enough, since they are
// made together.
bool BattleSoundNode::has(const QString& name) const {
    return _cache.value(name, false) && _players[0];
}

// Bus, volume and pitch are set before the start, so a reused player does not begin with the
// values of its previous sound.
void BattleSoundNode::play(int player, const QString& name, const QString& bus, double db, double pitch) {
    AudioPlayer* p = _players[std::size_t(player)];
    if (!p) return;
    p->set_bus(bus);
    p->set_volume_db(db);
    p->set_pitch_scale(pitch);
    // The rumble streams; the short sounds stay decoded.
    p->play_file(path_of(name), player != LOOP);
}

void BattleSoundNode::stop(int player) {
    if (AudioPlayer* p = _players[std::size_t(player)]) p->stop();
}

bool BattleSoundNode::playing(int player) const {
    const AudioPlayer* p = _players[std::size_t(player)];
    return p && p->playing();
}

void BattleSoundNode::set_paused(int player, bool on) {
    if (AudioPlayer* p = _players[std::size_t(player)]) p->set_paused(on);
}

bool BattleSoundNode::paused(int player) const {
    const AudioPlayer* p = _players[std::size_t(player)];
    return p && p->paused();
}

void BattleSoundNode::set_db(int player, double db) {
    if (AudioPlayer* p = _players[std::size_t(player)]) p->set_volume_db(db);
}

void BattleSoundNode::duck(bool on) {
    if (UI::exists()) UI::instance().duck_background(on);
}

double BattleSoundNode::now_ms() const {
    // The clock counts in seconds: 1.5 becomes 1500.
    return WallClock::now() * 1000.0;
}

double BattleSoundNode::gain() const {
    return UI::exists() ? UI::instance().gain_for(BattleAudio::GAIN_KEY) : 0.0;
}

// Volumes up to 0.001 count as off.
bool BattleSoundNode::sound_on() const {
    return UI::exists() && UI::instance().sound_enabled && UI::instance().sound_volume > 0.001;
}

QString BattleSoundNode::username() const {
    return Api::exists() ? Api::instance().username : QString();
}

} // namespace Battle
