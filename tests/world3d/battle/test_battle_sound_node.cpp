// The battle's sound on the game's mixer: its buses, the start of a playthrough on real players
// and the ducking hold given back.
#include "battle_sound_node.h"

#include "audio/audio_mixer.h"
#include "audio/audio_player.h"
#include "settings_file.h"
#include "test_support.h"
#include "ui.h"

#include <QtTest>

using namespace Battle;

// Checks the battle's sound node against the real mixer of the shared UI. The tests need
// UI::create() to have run, and they read the buses, effects and duck holders from that one
// instance, so whatever a node leaves there stays visible.
class TestBattleSoundNode : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Loading must fail here, so the UI is created without stored settings.
        QVERIFY(!SettingsFile("settings.cfg").load());
        UI::create();
    }

    void buses_once_and_a_held_duck_given_back() {
        AudioMixer& mixer = UI::instance().mixer();
        // Held by pointer so the node can be destroyed in the middle of the test while the second
        // one lives on.
        auto node = std::make_unique<BattleSoundNode>(nullptr);
        BattleSoundNode second(nullptr); // a second node keeps the buses as they are
        QCOMPARE(mixer.bus_names().count(BattleAudio::BUS), 1);
        AudioBus* battle = mixer.bus(BattleAudio::BUS);
        QCOMPARE(battle->send(), UI::BUS_SFX);
        QCOMPARE(battle->effect_count(), 1);
        QCOMPARE(battle->effect(0)->type(), AudioEffect::Type::Limiter);
        QVERIFY(battle->effect(0)->enabled);
        // The limiter has to keep at least 1 dB of headroom below full scale.
        QVERIFY(static_cast<AudioLimiter*>(battle->effect(0))->ceiling_db <= -1.0);
        // Both side buses feed the battle bus and differ only in their pan, mirrored around the
        // centre.
        const struct {
            QString bus;
            double pan;
        } sides[] = {{BattleAudio::BUS_LEFT, -0.55}, {BattleAudio::BUS_RIGHT, 0.55}};
        for (const auto& s : sides) {
            AudioBus* bus = mixer.bus(s.bus);
            QCOMPARE(bus->send(), BattleAudio::BUS);
            QCOMPARE(bus->effect(0)->type(), AudioEffect::Type::Panner);
            QCOMPARE(static_cast<AudioPanner*>(bus->effect(0))->pan, s.pan);
        }

        node->audio().start();
        QCOMPARE(UI::instance().duck_holder_count(), 1);
        QVERIFY(node->players()[BattleMixOut::LOOP]->playing());
        QCOMPARE(node->players()[BattleMixOut::STING]->path(), QString("assets/game/sfx/battle_start.mp3"));
        QCOMPARE(node->state()["sting_name"].toString(), QString("battle_start"));
        // Destroying the node must release the hold taken by start(). The second node is still
        // alive, so a count of 0 also shows that it never took one.
        node.reset();
        QCOMPARE(UI::instance().duck_holder_count(), 0);
    }
};

ORBANEL_TEST_MAIN(TestBattleSoundNode)
#include "test_battle_sound_node.moc"
