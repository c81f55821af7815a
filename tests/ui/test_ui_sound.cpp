// Interface sound on a live UI with the resource tree's sound files: defaults, the effect voices,
// the sound switch, gains, ducking on the frame clock, volumes, tracks and their fade-in.
#include "audio/audio_mixer.h"
#include "audio/audio_player.h"
#include "frame_loop.h"
#include "settings_file.h"
#include "test_support.h"
#include "ui.h"

using namespace sound_rules;

namespace {

// Reads the level from the live mixer instead of from UI's own fields, so a case sees what was
// really set on the bus. The pointer is used unchecked: the name must be one of the mixer's buses.
double bus_db(const QString& name) {
    return UI::instance().mixer().bus(name)->volume_db;
}

// Waits on the real event loop for up to ten seconds, since a track can be playing() before it is
// sounding(). Stepping the frame clock is no substitute for this wait.
bool wait_sounding(AudioPlayer* p) {
    return QTest::qWaitFor([p] { return p->sounding(); }, 10000);
}

} // namespace

// The cases share one UI and run in the order they are declared, each going on from the state the
// last one left. The effect voices show it: 0 and 1 are used up by the seventh effect and
// "reward", 2 and 3 by the gains, so the sound switch looks at voice 4. The tracks which that case
// starts are the ones the fade and the restart listen to. Moving or adding a case, or playing one
// more effect, shifts these numbers.
class TestUiSound : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Checked before the UI exists, because values saved by an earlier run would otherwise be
        // taken for defaults.
        QVERIFY(!SettingsFile("settings.cfg").load()); // a fresh data folder
        UI::create();
    }

    void defaults_without_a_settings_file() {
        UI& ui = UI::instance();
        QCOMPARE(ui.sound_volume, 0.7);
        QCOMPARE(ui.ambient_volume, 0.35);
        QCOMPARE(ui.music_volume, 0.25);
        QCOMPARE(ui.ambient_choice, 1);
        QCOMPARE(ui.music_choice, 1);
        QVERIFY(!ui.keep_sheet("building") && !ui.keep_sheet("research") && ui.keep_sheet("shipyard"));
        QCOMPARE(ui.mixer().bus_names(), (QStringList{"Master", "SFX", "Ambient", "Music"}));
        QCOMPARE(bus_db(UI::BUS_SFX), linear_to_db(0.7));
        QCOMPARE(bus_db(UI::BUS_AMBIENT), linear_to_db(0.35));
        QCOMPARE(ui.sfx_voices().size(), UI::SFX_VOICES);
        QVERIFY(!ui.ambient_player()->playing() &&
                !ui.music_player()->playing()); // nothing before start_ambient
    }

    void seventh_effect_takes_the_first_voice() {
        UI& ui = UI::instance();
        // One key more than there are voices: the first six fill 0 to 5, and "message" comes round
        // to voice 0 and replaces "ui_click".
        const QStringList keys{"ui_click",     "ui_confirm",   "ui_error", "build_done",
                               "combat_alert", "fleet_launch", "message"};
        for (const QString& key : keys)
            ui.play_sfx(key);
        QCOMPARE(ui.sfx_voices().at(0)->path(), QString("assets/game/sfx/message.mp3"));
        QCOMPARE(ui.sfx_voices().at(1)->path(), QString("assets/game/sfx/ui_confirm.mp3"));
        QCOMPARE(ui.sfx_voices().at(5)->path(), QString("assets/game/sfx/fleet_launch.mp3"));
        QVERIFY(wait_sounding(ui.sfx_voices().at(0)));

        // Neither refused key may use up a turn. If one did, "reward" below would land on voice 2
        // or later instead of voice 1.
        ui.play_sfx("harbor_traffic"); // a gain without a file of its own: nothing plays
        ui.play_sfx("../fonts/x");     // not a sound key
        QCOMPARE(ui.sfx_voices().at(1)->path(), QString("assets/game/sfx/ui_confirm.mp3"));
        // A gain passed in replaces the stored one and is not multiplied with it: the voice gets
        // 0.5, not 0.5 × 0.7 = 0.35.
        ui.play_sfx("reward", 0.5);
        QCOMPARE(ui.sfx_voices().at(1)->path(), QString("assets/game/sfx/reward.mp3"));
        QCOMPARE(ui.sfx_voices().at(1)->volume_db(), linear_to_db(0.5));
    }

    void gains_are_clamped_saved_and_reset() {
        UI& ui = UI::instance();
        // Above the upper limit of 1.5. The limited value is also the one written to the file, so
        // a restart cannot bring 2.0 back.
        ui.set_gain("reward", 2.0);
        QCOMPARE(ui.gain_for("reward"), 1.5);
        SettingsFile file("settings.cfg");
        QVERIFY(file.load());
        QCOMPARE(file.value("sfx", "reward").toDouble(), 1.5);
        ui.play_sfx("reward");
        AudioPlayer* voice = ui.sfx_voices().at(2);
        QCOMPARE(voice->volume_db(), linear_to_db(1.5));
        ui.reset_gains();
        QCOMPARE(ui.gain_for("reward"), 0.7);
        // The reset reaches the next voice that starts, so the level is read from voice 3 and not
        // from voice 2, which started with 1.5.
        ui.play_sfx("reward");
        QCOMPARE(ui.sfx_voices().at(3)->volume_db(), linear_to_db(0.7));
    }

    void sound_switch_silences_effects_and_tracks() {
        UI& ui = UI::instance();
        ui.set_sound_enabled(false);
        QVERIFY(ui.mixer().bus(UI::BUS_SFX)->mute);
        // Voice 4 is next in turn and still holds "combat_alert" from the seventh-effect case; a
        // changed path would mean that the muted effect had been started after all.
        const QString before = ui.sfx_voices().at(4)->path();
        ui.play_sfx("ui_error");
        QCOMPARE(ui.sfx_voices().at(4)->path(), before);
        ui.start_ambient();
        QVERIFY(!ui.ambient_player()->playing() && !ui.music_player()->playing());
        SettingsFile file("settings.cfg");
        QVERIFY(file.load());
        QCOMPARE(file.value("audio", "enabled").toBool(), false);

        // Switching on starts both tracks by itself; start_ambient() is not called again.
        ui.set_sound_enabled(true);
        QVERIFY(!ui.mixer().bus(UI::BUS_SFX)->mute);
        QVERIFY(ui.ambient_player()->playing() && ui.music_player()->playing());
        QCOMPARE(ui.ambient_track(), 1);
        QCOMPARE(ui.music_track(), 1);
        QVERIFY(ui.music_player()->loop()); // a chosen piece loops
        // The ambient player does not loop even for a chosen track. UI starts it again at its end,
        // which a later case checks.
        QVERIFY(!ui.ambient_player()->loop());
    }

    void music_fades_in_over_two_seconds() {
        UI& ui = UI::instance();
        AudioPlayer* music = ui.music_player();
        QVERIFY(wait_sounding(music));
        const double level = linear_to_db(ui.music_volume);
        QVERIFY(music->volume_db() < level - 20);
        // 60 frames are one second, half of the fade. The 61 below make 121, one frame past the
        // full 120, so the level must then be reached exactly.
        FrameLoop::instance().step(60);
        QVERIFY(music->volume_db() > level - 12 && music->volume_db() < level);
        FrameLoop::instance().step(61);
        QCOMPARE(music->volume_db(), level);
    }

    void chosen_ambient_track_starts_again_when_it_ends() {
        UI& ui = UI::instance();
        AudioPlayer* ambient = ui.ambient_player();
        QVERIFY(wait_sounding(ambient));
        // Frames left until the end, rounded up, with two to spare: 1.51 s left give 91 + 2 = 93.
        // The small surplus keeps the new position under 0.1 s.
        const int frames = int(std::ceil((ambient->length() - ambient->position()) * 60)) + 2;
        FrameLoop::instance().step(frames);
        QVERIFY(ambient->playing());
        QVERIFY(ambient->position() < 0.1);
        QCOMPARE(ui.ambient_track(), 1);
    }

    void ducking_holds_and_releases_on_the_frame_clock() {
        UI& ui = UI::instance();
        const double ambient = linear_to_db(ui.ambient_volume), music = linear_to_db(ui.music_volume);
        ui.duck_background(true);
        // Holds are counted, so two of them need two releases.
        ui.duck_background(true);
        QCOMPARE(ui.property("_duck_holders").toInt(), 2);
        // 18 frames bring the depth to about half, and 38 in all must bring it to 1.
        FrameLoop::instance().step(18);
        QVERIFY(ui.duck_depth() > 0.3 && ui.duck_depth() < 0.7);
        FrameLoop::instance().step(20);
        QCOMPARE(ui.property("_duck").toDouble(), 1.0);
        // At full depth the ambient bus is lowered by 16 dB and the music by 8 dB; the effects
        // keep their level.
        QCOMPARE(bus_db(UI::BUS_AMBIENT), ambient - 16.0);
        QCOMPARE(bus_db(UI::BUS_MUSIC), music - 8.0);
        QCOMPARE(bus_db(UI::BUS_SFX), linear_to_db(ui.sound_volume));

        ui.duck_background(false);
        // Longer than the 92 frames a whole release is given below, so a release that came too
        // early would show as depth 0.
        FrameLoop::instance().step(100);
        QCOMPARE(ui.duck_depth(), 1.0); // one holder is left
        ui.duck_background(false);
        FrameLoop::instance().step(45);
        QVERIFY(ui.duck_depth() > 0.4 && ui.duck_depth() < 0.6);
        FrameLoop::instance().step(47);
        QCOMPARE(ui.duck_depth(), 0.0);
        QCOMPARE(bus_db(UI::BUS_AMBIENT), ambient);
        // The count stops at 0. At -1 the next hold would only bring it back to 0 and nothing
        // would be ducked.
        ui.duck_background(false); // a release without a hold
        QCOMPARE(ui.duck_holder_count(), 0);
    }

    void zero_volume_mutes_and_raising_it_starts_a_track() {
        UI& ui = UI::instance();
        // Stopped first, so that playing() further down proves a new start and not a track that
        // was still running.
        ui.stop_ambient();
        ui.set_ambient_volume(0);
        QVERIFY(ui.mixer().bus(UI::BUS_AMBIENT)->mute);
        QVERIFY(!ui.ambient_player()->playing());
        ui.set_ambient_volume(1.4);
        QCOMPARE(ui.ambient_volume, 1.0);
        QVERIFY(!ui.mixer().bus(UI::BUS_AMBIENT)->mute);
        QVERIFY(ui.ambient_player()->playing());
        QVERIFY(ui.music_player()->playing()); // start_ambient starts whichever is silent
        SettingsFile file("settings.cfg");
        QVERIFY(file.load());
        QCOMPARE(file.value("audio", "ambient").toDouble(), 1.0);
    }

    void missing_chosen_track_falls_back_to_the_rotation() {
        UI& ui = UI::instance();
        QCOMPARE(ui.ambient_count(), 1);
        QCOMPARE(ui.music_count(), 1);
        // With one music file, choice 4 cannot be met. Track 1 plays as part of the rotation and
        // so does not loop, while the file keeps the 4 that was chosen.
        ui.set_music_choice(4); // no such file
        QCOMPARE(ui.music_track(), 1);
        QVERIFY(ui.music_player()->playing());
        QVERIFY(!ui.music_player()->loop());
        SettingsFile file("settings.cfg");
        QVERIFY(file.load());
        QCOMPARE(file.value("audio", "music_choice").toInt(), 4);
    }
};

ORBANEL_TEST_MAIN(TestUiSound)
#include "test_ui_sound.moc"
