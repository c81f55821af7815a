#pragma once
// Effects inserted on a mixer bus, run in their order on the bus's interleaved stereo float
// signal before its level applies; a disabled effect is passed over. Owned by their bus; main
// thread only (the mixer renders there).
#include <QByteArray>
#include <QVector>

class AudioEffect {
public:
    enum class Type { Limiter, Panner, Recorder };
    virtual ~AudioEffect() = default;
    virtual Type type() const = 0;
    bool enabled = true;
    virtual void process(float* stereo, int frames, int sample_rate) = 0;
    // Whether the effect needs rendering while nothing plays (a recorder keeps its timeline).
    virtual bool active_when_silent() const { return false; }
};

// Keeps peaks under `ceiling_db`: a gain of `ceiling_db - threshold_db` goes on first, then any
// peak above the ceiling is pulled down at once and the gain recovers over `release_ms`.
class AudioLimiter : public AudioEffect {
public:
    double ceiling_db = -0.1;
    double threshold_db = 0.0;
    double release_ms = 120.0;
    Type type() const override { return Type::Limiter; }
    void process(float* stereo, int frames, int sample_rate) override;

private:
    double _gain = 1.0;
};

// Moves the stereo picture: pan -1 is all left, 0 unchanged, 1 all right; what leaves one side
// goes into the other, so nothing is lost.
class AudioPanner : public AudioEffect {
public:
    double pan = 0.0;
    Type type() const override { return Type::Panner; }
    void process(float* stereo, int frames, int sample_rate) override;
};

// Records what passes through while recording; `wav_data` gives it as a 16-bit stereo WAV file.
class AudioRecorder : public AudioEffect {
public:
    Type type() const override { return Type::Recorder; }
    void start();
    void stop();
    bool recording() const { return _recording; }
    double seconds() const;
    QByteArray wav_data() const;
    void process(float* stereo, int frames, int sample_rate) override;
    bool active_when_silent() const override { return _recording; }

private:
    bool _recording = false;
    int _sample_rate = 48000;
    QVector<qint16> _samples;
};
