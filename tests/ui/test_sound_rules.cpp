// Rules of the interface sound: bus levels with ducking, holders, track choice, keep-sheet
// switches and the settings file.
#include "settings_file.h"
#include "sound_rules.h"
#include "sound_settings.h"
#include "test_support.h"

#include <QFile>

using namespace sound_rules;

class TestSoundRules : public QObject {
    Q_OBJECT
private slots:
    void bus_levels_with_ducking() {
        // QCOMPARE's tolerance for doubles is relative and shrinks to nothing at 0, so full level
        // must give exactly 0 dB. Silence has no finite level and stops at -80.
        QCOMPARE(linear_to_db(1.0), 0.0);
        QCOMPARE(linear_to_db(0.0), -80.0);
        // 20 * log10(0.5) is -6.02059..., and the expected value is rounded, hence the wider
        // tolerance.
        QVERIFY(qAbs(linear_to_db(0.5) - (-6.0206)) < 1e-3);
        // The base levels come from linear_to_db() itself, so the next lines check just the
        // ducking: the amount times the bus's decibels, such as 0.5 * -8 = -4 for music.
        const double ambient = linear_to_db(0.35), music = linear_to_db(0.25);
        QCOMPARE(bus_level(true, 0.35, DUCK_AMBIENT_DB, 1.0).db, ambient - 16.0);
        QCOMPARE(bus_level(true, 0.25, DUCK_MUSIC_DB, 1.0).db, music - 8.0);
        QCOMPARE(bus_level(true, 0.25, DUCK_MUSIC_DB, 0.5).db, music - 4.0);
        QCOMPARE(bus_level(true, 0.35, DUCK_AMBIENT_DB, 0.0).db, ambient);
        QVERIFY(!bus_level(true, 0.35, 0, 0).mute);
        QVERIFY(bus_level(false, 0.35, 0, 0).mute);
        // The limit itself counts as silent: 0.001 mutes, 0.0011 does not.
        QVERIFY(bus_level(true, 0.001, 0, 0).mute);
        QVERIFY(!bus_level(true, 0.0011, 0, 0).mute);
        QCOMPARE(bus_level(true, 3.0, 0, 0).db, 0.0); // volumes are capped at full level
    }

    void holders_never_go_negative() {
        int holders = 0;
        // A release without a hold stays at 0. At -1 the next hold would merely bring the count
        // back to 0, and nothing would be ducked.
        holders = duck_holders(holders, false);
        QCOMPARE(holders, 0);
        holders = duck_holders(duck_holders(holders, true), true);
        QCOMPARE(holders, 2);
        // One of two holders lets go: the count is 1, and the ducking stays until the second
        // release.
        holders = duck_holders(holders, false);
        QCOMPARE(duck_target(holders), 1.0);
        holders = duck_holders(holders, false);
        QCOMPARE(duck_target(holders), 0.0);
        // The time depends on the target: ducking takes 0.6 s, coming back 1.5 s.
        QCOMPARE(duck_seconds(1.0), 0.6);
        QCOMPARE(duck_seconds(0.0), 1.5);
    }

    void track_choice() {
        int calls = 0;
        // Replaces the random draw: it answers index 0 each time and counts how often it is asked.
        const auto fixed = [&calls](int) {
            ++calls;
            return 0;
        };
        QCOMPARE(pick_track({}, 0, fixed), 0);
        // A single track is taken even when it is the loaded one. The count below shows that
        // neither this nor the empty list asks for a draw.
        QCOMPARE(pick_track({4}, 4, fixed), 4);
        QCOMPARE(calls, 0);
        QCOMPARE(pick_track({1, 3}, 0, fixed), 1);
        calls = 0;
        QCOMPARE(pick_track({1, 3}, 1, fixed), 1); // every draw hits the loaded one: the last stands
        QCOMPARE(calls, 8);
        // Indexes 0, 0 and 1 draw the loaded track 1 twice and then 3. The list running empty
        // proves that three draws were made, the last one being the first to differ.
        QList<int> draws{0, 0, 1};
        QCOMPARE(pick_track({1, 3}, 1,
                            [&draws](int n) {
                                Q_ASSERT(n == 2);
                                return draws.takeFirst();
                            }),
                 3);
        QVERIFY(draws.isEmpty());
    }

    void keep_sheet_and_gains() {
        SoundSettings s;
        QVERIFY(!s.keep_sheet("building"));
        // The second argument keeps the sheet for a kind whose switch is off; "fleet", which has
        // no switch, is refused even so.
        QVERIFY(s.keep_sheet("building", true));
        QVERIFY(!s.keep_sheet("research"));
        QVERIFY(s.keep_sheet("shipyard"));
        QVERIFY(!s.keep_sheet("fleet", true));
        QVERIFY(s.set_keep_sheet_switch("research", true));
        QVERIFY(s.keep_sheet("research"));
        QVERIFY(!s.set_keep_sheet_switch("fleet", true));
        QCOMPARE(s.gain_for("reward"), 0.7);
        QCOMPARE(s.gain_for("harbor_traffic"), 0.4);
        QCOMPARE(s.gain_for("battle_start"), 1.0);
        QCOMPARE(s.gain_for("no_such_key"), 1.0);
        // An entry in sfx_gain replaces the built-in 0.7. It is not multiplied with it, which
        // would give 0.84.
        s.sfx_gain["reward"] = 1.2;
        QCOMPARE(s.gain_for("reward"), 1.2);
    }

    void settings_read_defaults_and_merge() {
        const QString path = SettingsFile("settings.cfg").path();
        // A file left by an earlier run would make the load below succeed.
        QFile::remove(path);
        SoundSettings read;
        // A value unlike the default shows that read_from() puts the default in when the key is
        // absent, instead of leaving the field alone.
        read.sound_volume = 0.1;
        SettingsFile missing("settings.cfg");
        QVERIFY(!missing.load());
        read.read_from(missing);
        const SoundSettings d;
        QCOMPARE(read.sound_volume, 0.7);
        QCOMPARE(read.ambient_volume, 0.35);
        QCOMPARE(read.music_volume, 0.25);
        QCOMPARE(read.ambient_choice, 1);
        QCOMPARE(read.music_choice, 1);
        QVERIFY(read.sound_enabled && !read.keep_sheet_building && !read.keep_sheet_research &&
                read.keep_sheet_shipyard);
        QVERIFY(read.sfx_gain.isEmpty());

        // A file with keys of other writers, a value out of range and a key outside the catalogue.
        SettingsFile seed("settings.cfg");
        seed.set_value("audio", "volume", 1.7);
        seed.set_value("audio", "music_choice", 0);
        seed.set_value("sfx", "reward", 1.25);
        seed.set_value("sfx", "ui_error", 0.5);
        seed.set_value("sfx", "unknown", 0.3);
        seed.set_value("ui", "theme_hint", "x");
        seed.set_value("other", "kept", 5);
        QVERIFY(seed.save_whole());

        SettingsFile in("settings.cfg");
        QVERIFY(in.load());
        SoundSettings s;
        s.read_from(in);
        QCOMPARE(s.sound_volume, 1.7); // taken as stored
        QCOMPARE(s.music_choice, 0);
        // The outer parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(s.sfx_gain, (QMap<QString, double>{{"reward", 1.25}, {"ui_error", 0.5}}));

        s.sfx_gain.remove("ui_error");
        s.keep_sheet_research = true;
        SettingsFile out("settings.cfg");
        // Loading, write_to() and save_merged() together must carry the keys of other writers
        // through; `back` reads the result from disk again.
        out.load();
        s.write_to(out);
        QVERIFY(out.save_merged());

        SettingsFile back("settings.cfg");
        QVERIFY(back.load());
        QCOMPARE(back.value("other", "kept").toInt(), 5);
        QCOMPARE(back.value("ui", "theme_hint").toString(), QString("x"));
        QCOMPARE(back.value("ui", "keep_sheet_research").toBool(), true);
        QCOMPARE(back.value("audio", "ambient").toDouble(), d.ambient_volume);
        QCOMPARE(back.value("sfx", "reward").toDouble(), 1.25);
        QCOMPARE(back.value("sfx", "ui_error").toDouble(), 0.5); // no override now: left as it was
        // Two of the six were seeded, volume and music_choice. The other four come from
        // write_to(), such as ambient at its default.
        QCOMPARE(back.keys("audio").size(), 6);
    }
};

ORBANEL_TEST_MAIN(TestSoundRules)
#include "test_sound_rules.moc"
