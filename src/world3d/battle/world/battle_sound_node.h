#pragma once
// The battle world's sound node ("Ton"): the battle mix on the game's mixer. At its first
// start-up in a program run it adds the bus "Battle" (into the sound-effects bus, a hard limiter
// first) and "BattleL" / "BattleR" (panners into "Battle"); it makes eleven voice players, a
// loop player and a sting player on "Battle" and loads every battle sound once. The ducking hold
// goes through UI; the player's name comes from Api.
//
// A QObject child of the battle world, which calls it every frame; it owns its players. Main
// thread only.
#include "battle_audio.h"

#include <QHash>
#include <QObject>
#include <array>

class AudioPlayer;

namespace Battle {

class BattleSoundNode : public QObject, public BattleMixOut {
    Q_OBJECT
public:
    static inline const QString FOLDER = "assets/game/sfx/";
    static constexpr double LIMIT_CEILING_DB = -1.5;
    static constexpr double LIMIT_RELEASE_MS = 150;

    explicit BattleSoundNode(QObject* parent);
    ~BattleSoundNode() override;

    BattleAudio& audio() { return _audio; }
    Q_INVOKABLE QVariantMap state() const { return _audio.state(); }
    const std::array<AudioPlayer*, STING + 1>& players() const { return _players; }

    // Adds the battle's buses where they are missing.
    static void ensure_buses();

    // BattleMixOut.
    bool has(const QString& name) const override;
    void play(int player, const QString& name, const QString& bus, double db, double pitch) override;
    void stop(int player) override;
    bool playing(int player) const override;
    void set_paused(int player, bool on) override;
    bool paused(int player) const override;
    void set_db(int player, double db) override;
    void duck(bool on) override;
    double now_ms() const override;
    double gain() const override;
    bool sound_on() const override;
    QString username() const override;

private:
    BattleAudio _audio{*this};
    std::array<AudioPlayer*, STING + 1> _players{};
    QHash<QString, bool> _cache; // name → file exists
};

} // namespace Battle
