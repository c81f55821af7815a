// The sound mixer on made-up clips: bus levels, mute and sends, buses made at run time, effects,
// player level, pitch, pause, loop and end, the silent clock, and decoding an MP3 file.
#include "audio/audio_mixer.h"
#include "audio/audio_player.h"
#include "frame_loop.h"
#include "test_support.h"

#include <QSignalSpy>
#include <QtEndian>
#include <cmath>

namespace {

// A clip of `frames` frames holding `left` / `right` (as fractions of full scale) throughout.
ClipPtr constant_clip(int frames, double left, double right, int rate = 48000) {
    auto clip = std::make_shared<AudioClip>();
    clip->sample_rate = rate;
    clip->samples.resize(frames * 2);
    for (int i = 0; i < frames; ++i) {
        clip->samples[2 * i] = qint16(std::lround(left * 32767));
        clip->samples[2 * i + 1] = qint16(std::lround(right * 32767));
    }
    return clip;
}

QVector<float> render(AudioMixer& mixer, int frames) {
    QVector<float> out(frames * 2);
    mixer.render(frames, out.data());
    return out;
}

bool near(double a, double b, double tolerance = 2e-3) {
    return std::fabs(a - b) <= tolerance;
}

} // namespace

class TestAudioMixer : public QObject {
    Q_OBJECT
private slots:
    void bus_levels_mute_and_sends() {
        AudioMixer mixer;
        AudioBus* sfx = mixer.add_bus("SFX");
        AudioBus* battle = mixer.add_bus("Battle", "SFX"); // made at run time, into SFX
        QCOMPARE(mixer.add_bus("SFX"), sfx);
        QCOMPARE(mixer.bus_names(), (QStringList{"Master", "SFX", "Battle"}));
        AudioPlayer p(mixer, "Battle");
        p.set_clip(constant_clip(4800, 0.5, 0.5));
        p.play();
        QVERIFY(near(render(mixer, 64)[0], 0.5));
        battle->volume_db = -6.0206; // half
        sfx->volume_db = -6.0206;    // half again on the way through SFX
        QVERIFY(near(render(mixer, 64)[10], 0.125));
        sfx->mute = true;
        QCOMPARE(render(mixer, 64)[10], 0.0f);
        sfx->mute = false;
        mixer.remove_bus("SFX"); // Battle now goes straight to Master
        QVERIFY(near(render(mixer, 64)[10], 0.25));
        p.set_bus("Nowhere"); // a player on a missing bus plays on Master
        QVERIFY(near(render(mixer, 64)[10], 0.5));
    }

    void send_loops_fall_back_to_master() {
        AudioMixer mixer;
        mixer.add_bus("A", "B");
        mixer.add_bus("B", "A");
        AudioPlayer p(mixer, "A");
        p.set_clip(constant_clip(480, 0.3, 0.3));
        p.play();
        QVERIFY(near(render(mixer, 32)[0], 0.3));
    }

    void player_level_pitch_pause_loop_and_end() {
        AudioMixer mixer;
        AudioPlayer p(mixer, AudioMixer::MASTER);
        QSignalSpy finished(&p, &AudioPlayer::finished);
        p.set_clip(constant_clip(1000, 0.8, -0.4));
        p.set_volume_db(-6.0206);
        p.play();
        QVector<float> out = render(mixer, 100);
        QVERIFY(near(out[0], 0.4) && near(out[1], -0.2));
        QVERIFY(near(p.position(), 100.0 / 48000, 1e-9));

        p.set_paused(true);
        QCOMPARE(render(mixer, 100)[0], 0.0f);
        QVERIFY(near(p.position(), 100.0 / 48000, 1e-9));
        QVERIFY(p.playing());
        p.set_paused(false);

        p.set_pitch_scale(2.0); // 900 frames left at two per output frame
        render(mixer, 449);
        QVERIFY(p.playing());
        QCOMPARE(finished.count(), 0);
        render(mixer, 2);
        QVERIFY(!p.playing());
        QCOMPARE(finished.count(), 1);

        p.set_pitch_scale(1.0);
        p.set_loop(true);
        p.play(0);
        render(mixer, 2500);
        QVERIFY(p.playing());
        QCOMPARE(finished.count(), 1);
        QVERIFY(near(p.position(), 500.0 / 48000, 1e-9));
    }

    void effects_in_order_on_a_bus() {
        AudioMixer mixer;
        AudioBus* bus = mixer.add_bus("Battle");
        auto* panner = bus->add_effect(std::make_unique<AudioPanner>());
        auto* limiter = bus->add_effect(std::make_unique<AudioLimiter>());
        auto* recorder = bus->add_effect(std::make_unique<AudioRecorder>());
        AudioPlayer loud(mixer, "Battle"), quiet(mixer, "Battle");
        loud.set_clip(constant_clip(48000, 0.9, 0.9));
        quiet.set_clip(constant_clip(48000, 0.6, 0.0));
        loud.play();
        quiet.play();

        limiter->ceiling_db = -6.0206;
        QVector<float> out = render(mixer, 256);
        for (float v : out)
            QVERIFY(std::fabs(v) <= 0.5 + 1e-4); // 1.5 and 0.9 pulled under the ceiling

        bus->remove_effect(limiter);
        loud.stop();
        panner->pan = 1.0; // all to the right: nothing is lost
        out = render(mixer, 16);
        QVERIFY(near(out[0], 0.0) && near(out[1], 0.6));
        panner->pan = -0.5;
        out = render(mixer, 16);
        QVERIFY(near(out[0], 0.6) && near(out[1], 0.0));

        recorder->start();
        render(mixer, 480);
        quiet.stop();
        mixer.render(480); // a recorder keeps the timeline through silence
        recorder->stop();
        render(mixer, 480);
        QCOMPARE(recorder->seconds(), 960.0 / 48000);
        const QByteArray wav = recorder->wav_data();
        QCOMPARE(wav.size(), 44 + 960 * 4);
        QCOMPARE(wav.left(4), QByteArray("RIFF"));
        QCOMPARE(wav.mid(8, 8), QByteArray("WAVEfmt "));
        QCOMPARE(qFromLittleEndian<quint32>(wav.constData() + 24), 48000u);
        QCOMPARE(qFromLittleEndian<quint16>(wav.constData() + 34), quint16(16));
        QCOMPARE(qFromLittleEndian<quint32>(wav.constData() + 40), quint32(960 * 4));
        QVERIFY(std::abs(qFromLittleEndian<qint16>(wav.constData() + 44) - 19660) <= 1);
        QCOMPARE(qFromLittleEndian<qint16>(wav.constData() + 44 + 480 * 4), qint16(0));
    }

    void silent_output_follows_the_frame_clock() {
        AudioMixer mixer;
        AudioPlayer p(mixer, AudioMixer::MASTER);
        QSignalSpy finished(&p, &AudioPlayer::finished);
        p.set_clip(constant_clip(48000 / 2, 0.1, 0.1)); // half a second
        p.play();
        QVERIFY(!mixer.has_output());
        FrameLoop::instance().step(29);
        QVERIFY(p.playing());
        FrameLoop::instance().step(1);
        QVERIFY(!p.playing());
        QCOMPARE(finished.count(), 1);
    }

    void decodes_an_mp3_file() {
        AudioMixer mixer;
        AudioPlayer p(mixer, AudioMixer::MASTER);
        QSignalSpy started(&p, &AudioPlayer::started);
        p.play_file("assets/game/sfx/ui_click.mp3");
        QVERIFY(p.playing()); // while it decodes
        QVERIFY(QTest::qWaitFor([&] { return started.count() == 1; }, 10000));
        QVERIFY(p.clip());
        QVERIFY(p.clip()->frames() > 1000);
        QCOMPARE(p.clip()->sample_rate, 48000);
        QCOMPARE(mixer.clips().state("assets/game/sfx/ui_click.mp3"), AudioClips::State::Ready);
        const auto level = render(mixer, int(p.clip()->frames()));
        QVERIFY(std::any_of(level.begin(), level.end(), [](float v) { return std::fabs(v) > 0.01; }));

        AudioPlayer missing(mixer, AudioMixer::MASTER);
        missing.play_file("assets/game/sfx/no_such_sound.mp3");
        QVERIFY(!missing.playing());
        QCOMPARE(mixer.clips().state("assets/game/sfx/no_such_sound.mp3"), AudioClips::State::Failed);
    }
};

ORBANEL_TEST_MAIN(TestAudioMixer)
#include "test_audio_mixer.moc"
