// The sound mixer on made-up clips: bus levels, mute and sends, buses made at run time, effects,
// player level, pitch, pause, loop and end, the silent clock, decoding an MP3 file, MP3 lengths
// from the header, silent stand-ins when nothing is decoded, and long tracks that stream.
#include "audio/audio_length.h"
#include "audio/audio_mixer.h"
#include "audio/audio_player.h"
#include "audio/audio_stream.h"
#include "frame_loop.h"
#include "resources.h"
#include "test_support.h"

#include <QSignalSpy>
#include <QtEndian>
#include <cmath>

namespace {

// A clip of `frames` frames holding `left` / `right` (as fractions of full scale) throughout.
ClipPtr constant_clip(int frames, double left, double right, int rate = 48000) {
    // The sample buffer is interleaved, left before right, two 16-bit values per frame. Rounding
    // puts 0.6 at 19660 and 0.5 at 16384, so a level read back from a render differs from the
    // fraction by far less than the tolerance of `near`.
    auto clip = std::make_shared<AudioClip>();
    clip->sample_rate = rate;
    clip->samples.resize(frames * 2);
    for (int i = 0; i < frames; ++i) {
        clip->samples[2 * i] = qint16(std::lround(left * 32767));
        clip->samples[2 * i + 1] = qint16(std::lround(right * 32767));
    }
    return clip;
}

// Returns interleaved floats, so index 2 * i is the left side of frame i and 2 * i + 1 the right.
// Index 10 in the tests is therefore frame 5, left. Every call also moves the players on the mixer
// forward by `frames`.
QVector<float> render(AudioMixer& mixer, int frames) {
    QVector<float> out(frames * 2);
    mixer.render(frames, out.data());
    return out;
}

// An MPEG audio frame header (and room for a side-information block and a Xing header).
QByteArray mp3_head(quint32 header, const QByteArray& after = {}) {
    QByteArray b(4, '\0');
    // MPEG headers are stored with the high byte first, so 0xFFFB6064 has to become the bytes FF
    // FB 60 64 whatever the machine's own byte order.
    qToBigEndian(header, b.data());
    return b + after;
}

// The tolerance is absolute, not relative. The default of 0.002 covers 16-bit rounding and the
// rounded decibel values; position checks pass a much smaller one.
bool near(double a, double b, double tolerance = 2e-3) {
    return std::fabs(a - b) <= tolerance;
}

// What `play_streamed` saw: the steps without sound and the largest number of bytes the player
// held after any step. A silent_steps of -1 means the stream did not deliver in time, which also
// fails a comparison with 0.
struct Streamed {
    int silent_steps = 0;
    qint64 most_held = 0;
};

// Renders `seconds` of a streaming player in steps of 50 ms, each once the stream holds it (as a
// device would take it), and counts the steps without sound.
Streamed play_streamed(AudioMixer& mixer, AudioPlayer& p, double seconds) {
    Streamed result;
    // 20 steps a second at 2400 frames each: 20 seconds make 400 steps and 960000 frames, exactly
    // 20 s at 48 kHz.
    for (int step = 0; step < int(std::lround(seconds * 20)); ++step) {
        // Waiting here keeps the render from overtaking the decoder, which would give silence
        // caused by the test's own speed. qWaitFor also runs the event loop meanwhile. Each step
        // has its own limit of 5 seconds.
        if (!QTest::qWaitFor([&] { return p.ahead_seconds() >= 0.05; }, 5000)) return {-1, 0};
        const QVector<float> out = render(mixer, 2400);
        // A step counts as silent only if all of its 4800 values stay within 0.01 of zero.
        if (std::none_of(out.begin(), out.end(), [](float v) { return std::fabs(v) > 0.01; }))
            ++result.silent_steps;
        result.most_held = std::max(result.most_held, p.held_bytes());
    }
    return result;
}

} // namespace

// Each test builds its own mixer, so buses, clips and players do not carry over. Sound moves on
// only when a test calls render or steps the frame loop, which makes positions and end times exact
// to the frame.
class TestAudioMixer : public QObject {
    Q_OBJECT
private slots:
    void bus_levels_mute_and_sends() {
        AudioMixer mixer;
        AudioBus* sfx = mixer.add_bus("SFX");
        AudioBus* battle = mixer.add_bus("Battle", "SFX"); // made at run time, into SFX
        // Adding a name that exists hands back the same bus, and the list below shows no second
        // entry for it.
        QCOMPARE(mixer.add_bus("SFX"), sfx);
        QCOMPARE(mixer.bus_names(), (QStringList{"Master", "SFX", "Battle"}));
        AudioPlayer p(mixer, "Battle");
        p.set_clip(constant_clip(4800, 0.5, 0.5));
        p.play();
        QVERIFY(near(render(mixer, 64)[0], 0.5));
        // The factor is 10^(dB / 20), so -6.0206 dB gives 0.5.
        battle->volume_db = -6.0206; // half
        sfx->volume_db = -6.0206;    // half again on the way through SFX
        // 0.5 from the clip, times 0.5 on Battle, times 0.5 on SFX makes 0.125. Without the send
        // through SFX it would be 0.25.
        QVERIFY(near(render(mixer, 64)[10], 0.125));
        sfx->mute = true;
        QCOMPARE(render(mixer, 64)[10], 0.0f);
        sfx->mute = false;
        // `sfx` is not used after this. Battle keeps its own -6 dB, so the clip's 0.5 arrives as
        // 0.25.
        mixer.remove_bus("SFX"); // Battle now goes straight to Master
        QVERIFY(near(render(mixer, 64)[10], 0.25));
        p.set_bus("Nowhere"); // a player on a missing bus plays on Master
        QVERIFY(near(render(mixer, 64)[10], 0.5));
    }

    void send_loops_fall_back_to_master() {
        AudioMixer mixer;
        // B does not exist yet when A names it as its target; the next line creates it and closes
        // the loop.
        mixer.add_bus("A", "B");
        mixer.add_bus("B", "A");
        AudioPlayer p(mixer, "A");
        p.set_clip(constant_clip(480, 0.3, 0.3));
        p.play();
        // The full 0.3 has to come out: the loop must neither swallow the sound nor add it up more
        // than once.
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
        // One frame lasts about 0.00002 s, so a tolerance of 1e-9 catches a position that is off
        // by a single frame.
        QVERIFY(near(p.position(), 100.0 / 48000, 1e-9));

        p.set_paused(true);
        QCOMPARE(render(mixer, 100)[0], 0.0f);
        // A paused player gives silence and keeps its place, yet still counts as playing.
        QVERIFY(near(p.position(), 100.0 / 48000, 1e-9));
        QVERIFY(p.playing());
        p.set_paused(false);

        p.set_pitch_scale(2.0); // 900 frames left at two per output frame
        // 449 output frames at double pitch use up 898 of the 900 frames left, so the player
        // stands two frames before the end.
        render(mixer, 449);
        QVERIFY(p.playing());
        QCOMPARE(finished.count(), 0);
        // Two more output frames would need four source frames where two are left, so the clip
        // ends inside this render. The signal is counted right after it, with no event loop run in
        // between.
        render(mixer, 2);
        QVERIFY(!p.playing());
        QCOMPARE(finished.count(), 1);

        p.set_pitch_scale(1.0);
        p.set_loop(true);
        p.play(0);
        // 2500 frames through a clip of 1000 are two full rounds and 500 frames of the third.
        // Going round does not emit `finished`, so its count stays at 1 from the earlier end.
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
        // The two clips add up on the bus before its effects: 0.9 + 0.6 = 1.5 on the left, 0.9 on
        // the right.
        AudioPlayer loud(mixer, "Battle"), quiet(mixer, "Battle");
        loud.set_clip(constant_clip(48000, 0.9, 0.9));
        quiet.set_clip(constant_clip(48000, 0.6, 0.0));
        loud.play();
        quiet.play();

        limiter->ceiling_db = -6.0206;
        // All 512 values are checked from the first frame on, so the limiter may not let a peak
        // through before it takes hold.
        QVector<float> out = render(mixer, 256);
        for (float v : out)
            QVERIFY(std::fabs(v) <= 0.5 + 1e-4); // 1.5 and 0.9 pulled under the ceiling

        bus->remove_effect(limiter);
        // Only `quiet` is left, with 0.6 on the left and nothing on the right, so the pan checks
        // below have a single level to follow.
        loud.stop();
        panner->pan = 1.0; // all to the right: nothing is lost
        out = render(mixer, 16);
        QVERIFY(near(out[0], 0.0) && near(out[1], 0.6));
        // Panning left leaves the left side at its full 0.6, as there is nothing on the right to
        // bring over.
        panner->pan = -0.5;
        out = render(mixer, 16);
        QVERIFY(near(out[0], 0.6) && near(out[1], 0.0));

        // The recorder comes after the panner in the chain, so it takes in the panned signal: 0.6
        // left, 0 right.
        recorder->start();
        render(mixer, 480);
        quiet.stop();
        mixer.render(480); // a recorder keeps the timeline through silence
        recorder->stop();
        // Rendered after the stop and must not be recorded: the length stays at 480 + 480 = 960
        // frames.
        render(mixer, 480);
        QCOMPARE(recorder->seconds(), 960.0 / 48000);
        const QByteArray wav = recorder->wav_data();
        // A 44-byte WAV header, then 4 bytes per frame (two 16-bit channels): 44 + 3840 = 3884
        // bytes.
        QCOMPARE(wav.size(), 44 + 960 * 4);
        QCOMPARE(wav.left(4), QByteArray("RIFF"));
        QCOMPARE(wav.mid(8, 8), QByteArray("WAVEfmt "));
        // In a plain WAV header the sample rate sits at byte 24, the bits per sample at 34 and the
        // size of the sample data at 40, all little-endian.
        QCOMPARE(qFromLittleEndian<quint32>(wav.constData() + 24), 48000u);
        QCOMPARE(qFromLittleEndian<quint16>(wav.constData() + 34), quint16(16));
        QCOMPARE(qFromLittleEndian<quint32>(wav.constData() + 40), quint32(960 * 4));
        // The first recorded sample is 0.6 * 32767 = 19660, give or take one for rounding.
        QVERIFY(std::abs(qFromLittleEndian<qint16>(wav.constData() + 44) - 19660) <= 1);
        // Frame 480 is the first one after `quiet` stopped, so this shows that the silence was
        // written and not skipped.
        QCOMPARE(qFromLittleEndian<qint16>(wav.constData() + 44 + 480 * 4), qint16(0));
    }

    void a_front_effect_runs_first_and_a_disabled_one_not_at_all() {
        AudioMixer mixer;
        AudioBus* bus = mixer.add_bus("Battle");
        auto* panner = bus->add_effect(std::make_unique<AudioPanner>());
        // Added after the panner but placed before it; the two type checks below pin that order.
        auto* limiter = bus->insert_effect_front(std::make_unique<AudioLimiter>());
        QCOMPARE(bus->effect(0)->type(), AudioEffect::Type::Limiter);
        QCOMPARE(bus->effect(1)->type(), AudioEffect::Type::Panner);
        AudioPlayer p(mixer, "Battle");
        p.set_clip(constant_clip(48000, 0.9, 0.0));
        p.play();
        limiter->ceiling_db = -6.0206;
        panner->pan = 1.0;
        // Limited (6 dB down) on the left first, then all of it moved right.
        QVector<float> out = render(mixer, 64);
        // The last frame is read: back() is its right side, size() - 2 its left. The expected 0.45
        // is 0.9 times the ceiling's factor of 0.5, not a cut at 0.5.
        QVERIFY(near(out.back(), 0.45, 1e-3) && near(out[out.size() - 2], 0.0));
        panner->enabled = false;
        out = render(mixer, 64);
        QVERIFY(near(out[out.size() - 2], 0.45, 1e-3) && near(out.back(), 0.0));
        limiter->enabled = false;
        out = render(mixer, 64);
        QVERIFY(near(out[out.size() - 2], 0.9, 1e-3));
    }

    void silent_output_follows_the_frame_clock() {
        AudioMixer mixer;
        AudioPlayer p(mixer, AudioMixer::MASTER);
        QSignalSpy finished(&p, &AudioPlayer::finished);
        p.set_clip(constant_clip(48000 / 2, 0.1, 0.1)); // half a second
        p.play();
        QVERIFY(!mixer.has_output());
        // With no output the frame loop drives the mixer. 30 steps at 60 a second make the clip's
        // half second, so after 29 steps one step of 800 frames is still to come.
        FrameLoop::instance().step(29);
        QVERIFY(p.playing());
        FrameLoop::instance().step(1);
        QVERIFY(!p.playing());
        QCOMPARE(finished.count(), 1);
    }

    void mp3_length_from_the_header() {
        // MPEG-1 layer III, 80 kbit/s, 44.1 kHz, stereo; then the same with an Info header of
        // 100 frames after its 32 bytes of side information; MPEG-2 at 64 kbit/s; not MPEG audio.
        QByteArray info(32, '\0');
        // The first number after the tag is a set of flags, where 1 says that a frame count
        // follows; 0x64 is that count, 100. At 1152 samples a frame this gives about 2.61 s, while
        // the byte rate would give 30 s.
        info += "Info";
        info += QByteArray::fromHex("00000001") + QByteArray::fromHex("00000064");
        // The tag's size holds 7 bits per byte: 01 05 is 128 + 5 = 133, and the tag's own 10-byte
        // header makes 143. The explicit length of 6 keeps the zero bytes in the literal.
        QByteArray id3 =
            QByteArray("ID3\x03\x00\x00", 6) + QByteArray::fromHex("00000105") + QByteArray(133, '\0');
        // The size is passed apart from the bytes, so a few bytes can stand for a long file. 80
        // kbit/s is 10000 bytes a second, so 300000 bytes last 30 s; 64 kbit/s is 8000, so 80000
        // last 10 s. In the tagged case the 143 bytes must not count, or the result would miss by
        // 0.0143 s.
        const struct {
            QByteArray head;
            qint64 size;
            std::optional<double> seconds;
        } cases[] = {
            {mp3_head(0xFFFB6064), 300000, 30.0},
            {mp3_head(0xFFFB6064, info), 300000, 100 * 1152 / 44100.0},
            {mp3_head(0xFFF38064), 80000, 10.0},
            {id3 + mp3_head(0xFFFB6064), 143 + 100000, 10.0},
            {QByteArray("RIFF....WAVEfmt "), 5000, std::nullopt},
            {mp3_head(0xFFFD6064), 300000, std::nullopt}, // layer II
        };
        for (const auto& c : cases) {
            const auto seconds = audio_length::mp3_seconds(c.head, c.size);
            // Has to come before the values are compared: once it passes, a result in `seconds`
            // means that the case holds one too.
            QCOMPARE(seconds.has_value(), c.seconds.has_value());
            if (seconds) QVERIFY2(near(*seconds, *c.seconds, 1e-6), qPrintable(QString::number(*seconds)));
        }
        // A real file: the header's length against what the decoder makes of it.
        AudioMixer mixer;
        AudioPlayer p(mixer, AudioMixer::MASTER);
        QSignalSpy started(&p, &AudioPlayer::started);
        p.play_file("assets/game/sfx/ui_error.mp3");
        QVERIFY(QTest::qWaitFor([&] { return started.count() == 1; }, 10000));
        const auto header =
            audio_length::mp3_file_seconds(Resources::absolute("assets/game/sfx/ui_error.mp3"));
        QVERIFY(header);
        // 0.08 s is about three MP3 frames, at 1152 samples or 26 ms each for 44.1 kHz.
        QVERIFY2(near(*header, p.clip()->seconds(), 0.08),
                 qPrintable(QString("%1 %2").arg(*header).arg(p.clip()->seconds())));
    }

    void nothing_decoded_plays_silently_for_its_length() {
        AudioMixer mixer;
        // Has to be set before play_file, so that the clip is made as a silent one of the right
        // length.
        mixer.clips().set_decoding(false);
        AudioPlayer p(mixer, AudioMixer::MASTER);
        QSignalSpy started(&p, &AudioPlayer::started);
        QSignalSpy finished(&p, &AudioPlayer::finished);
        const QString path = "assets/game/sfx/ui_error.mp3";
        p.play_file(path);
        QCOMPARE(started.count(), 1); // at once: nothing to wait for
        QVERIFY(p.clip() && p.clip()->silent());
        const double seconds = *audio_length::mp3_file_seconds(Resources::absolute(path));
        QVERIFY(near(p.clip()->seconds(), seconds, 1e-3));
        // Rounded down, so frames - 1 steps end before the clip does, and the three steps further
        // on reach frames + 2, past its end whatever fraction was cut off.
        const int frames = int(seconds * 60);
        FrameLoop::instance().step(frames - 1);
        QVERIFY(p.playing());
        QVERIFY(near(p.position(), (frames - 1) / 60.0, 0.02));
        FrameLoop::instance().step(3);
        QVERIFY(!p.playing());
        QCOMPARE(finished.count(), 1);

        p.set_loop(true);
        p.play(0);
        FrameLoop::instance().step(frames + 10);
        QVERIFY(p.playing());
        // The fraction cut off in `frames` can put the position up to 1/60 s below 10/60; 0.05
        // leaves room for that.
        QVERIFY(near(p.position(), 10 / 60.0, 0.05));
        QCOMPARE(mixer.clips().state("assets/game/sfx/no_such_sound.mp3"), AudioClips::State::Unknown);
        AudioPlayer missing(mixer, AudioMixer::MASTER);
        missing.play_file("assets/game/sfx/no_such_sound.mp3");
        QVERIFY(!missing.playing());
    }

    void a_long_track_streams_in_a_bounded_window() {
        AudioMixer mixer;
        AudioPlayer p(mixer, AudioMixer::MASTER);
        QSignalSpy started(&p, &AudioPlayer::started);
        QSignalSpy finished(&p, &AudioPlayer::finished);
        const QString path = "assets/game/sfx/music_1.mp3";
        p.play_file(path, false);
        // Playing is true from the call on, but sounding only once there is decoded audio, which
        // `started` reports.
        QVERIFY(p.playing() && !p.sounding());
        QVERIFY(QTest::qWaitFor([&] { return started.count() == 1; }, 10000));
        QCOMPARE(mixer.clips().state(path), AudioClips::State::Unknown); // not kept by the cache
        const double length = p.length(); // the header's estimate while it decodes
        QVERIFY2(length > 30 && length < 34, qPrintable(QString::number(length)));
        const qint64 whole = qint64(length * 48000) * 4;
        // Four times the stream's look-ahead, at 4 bytes per frame. The check below also requires
        // this bound to be under a sixth of the whole track, so staying within it really means
        // that the track is not held in full.
        const qint64 bound = qint64(4 * AudioStream::AHEAD_SECONDS * 48000) * 4;
        const Streamed played = play_streamed(mixer, p, 20.0);
        QCOMPARE(played.silent_steps, 0);
        QVERIFY2(played.most_held > 0 && played.most_held < bound && bound < whole / 6,
                 qPrintable(QString::number(played.most_held)));
        QVERIFY(near(p.position(), 20.0, 1e-6));

        // Decoding behind the clock: the position follows it (silently) and the track ends on time.
        mixer.render(48000 * 11);
        QCOMPARE(finished.count(), 0);
        QVERIFY(p.held_bytes() < bound);
        // The length is asked for again, since the value taken earlier was an estimate. Rounding
        // up and adding two frames carries the position just past the end.
        render(mixer, int(std::ceil((p.length() - p.position()) * 48000)) + 2);
        QCOMPARE(finished.count(), 1);
        QVERIFY(!p.playing());
        QCOMPARE(p.held_bytes(), 0);

        p.play(); // streams from the start again
        QVERIFY(QTest::qWaitFor([&] { return started.count() == 2; }, 10000));
        QVERIFY(p.sounding());
        QCOMPARE(play_streamed(mixer, p, 1.0).silent_steps, 0);
        p.stop();
        // Stopping in mid-track frees the window just as reaching the end does.
        QCOMPARE(p.held_bytes(), 0);
        QCOMPARE(mixer.clips().state(path), AudioClips::State::Unknown);
    }

    void a_looping_stream_goes_round_without_a_gap() {
        AudioMixer mixer;
        AudioPlayer p(mixer, AudioMixer::MASTER);
        QSignalSpy started(&p, &AudioPlayer::started);
        QSignalSpy finished(&p, &AudioPlayer::finished);
        p.set_loop(true);
        p.play_file("assets/game/sfx/music_1.mp3", false);
        QVERIFY(QTest::qWaitFor([&] { return started.count() == 1; }, 10000));
        // The track is 30 to 34 s long, so 36 s takes it past its end exactly once.
        const Streamed played = play_streamed(mixer, p, 36.0);
        QCOMPARE(played.silent_steps, 0);
        QVERIFY(played.most_held < qint64(4 * AudioStream::AHEAD_SECONDS * 48000) * 4);
        // 36 s less a track of about 32 s leaves about 4 s into the second round.
        QVERIFY2(p.position() > 3.5 && p.position() < 4.5, qPrintable(QString::number(p.position())));
        QVERIFY(p.playing());
        QCOMPARE(finished.count(), 0);
        // Going round is neither an end nor a new start to listeners: `started` stays at its first
        // count.
        QCOMPARE(started.count(), 1);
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
        // The decoded clip is at 48 kHz, the rate the tests count the mixer's frames in.
        QCOMPARE(p.clip()->sample_rate, 48000);
        QCOMPARE(mixer.clips().state("assets/game/sfx/ui_click.mp3"), AudioClips::State::Ready);
        // Renders the whole clip, as a short sound may begin or end with silence.
        const auto level = render(mixer, int(p.clip()->frames()));
        QVERIFY(std::any_of(level.begin(), level.end(), [](float v) { return std::fabs(v) > 0.01; }));

        AudioPlayer missing(mixer, AudioMixer::MASTER);
        missing.play_file("assets/game/sfx/no_such_sound.mp3");
        QVERIFY(!missing.playing());
        // With decoding on, a missing file is marked Failed; with decoding off, the earlier test
        // expects Unknown before it is played.
        QCOMPARE(mixer.clips().state("assets/game/sfx/no_such_sound.mp3"), AudioClips::State::Failed);
    }
};

ORBANEL_TEST_MAIN(TestAudioMixer)
#include "test_audio_mixer.moc"
