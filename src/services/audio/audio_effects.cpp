/*
 * Processes interleaved stereo floats in place, block by block. The limiter carries its gain over
 * from one block to the next, so block borders stay inaudible; the panner keeps no running state;
 * the recorder leaves the sound alone and stores a 16-bit copy that can be wrapped as a WAV file.
 */
#include "audio_effects.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>

static double db_to_gain(double db) {
    return std::pow(10.0, db / 20.0);
}

void AudioLimiter::process(float* s, int frames, int sample_rate) {
    const double ceiling = db_to_gain(ceiling_db);
    // Lifts the threshold up to the ceiling: -6 dB and -1 dB give +5 dB, a factor of about 1.78.
    const double makeup = db_to_gain(ceiling_db - threshold_db);
    // Share of the gap to full gain closed per frame; after the release time about 37% of the gap
    // remains. The 1 ms minimum avoids dividing by zero.
    const double recover = 1.0 - std::exp(-1.0 / (std::max(1.0, release_ms) * 0.001 * sample_rate));
    for (int i = 0; i < frames; ++i) {
        const double l = s[2 * i] * makeup, r = s[2 * i + 1] * makeup;
        const double peak = std::max(std::fabs(l), std::fabs(r));
        _gain += (1.0 - _gain) * recover;
        // Takes effect on the very frame that is too loud; both channels share the gain, which
        // preserves the stereo balance.
        if (peak * _gain > ceiling) _gain = ceiling / peak;
        s[2 * i] = float(l * _gain);
        s[2 * i + 1] = float(r * _gain);
    }
}

void AudioPanner::process(float* s, int frames, int) {
    const double p = std::clamp(pan, -1.0, 1.0);
    // Panning moves sound across instead of dropping it: at 0.5 the left keeps half and the right
    // gains the other half.
    const double left = std::clamp(1.0 - p, 0.0, 1.0), right = std::clamp(1.0 + p, 0.0, 1.0);
    for (int i = 0; i < frames; ++i) {
        const double l = s[2 * i], r = s[2 * i + 1];
        s[2 * i] = float(l * left + r * (1.0 - right));
        s[2 * i + 1] = float(r * right + l * (1.0 - left));
    }
}

void AudioRecorder::start() {
    // A new take discards the previous one, which stays readable after `stop`.
    _samples.clear();
    _recording = true;
}

void AudioRecorder::stop() {
    _recording = false;
}

double AudioRecorder::seconds() const {
    return double(_samples.size() / 2) / _sample_rate;
}

void AudioRecorder::process(float* s, int frames, int sample_rate) {
    if (!_recording) return;
    _sample_rate = sample_rate;
    const qsizetype start = _samples.size();
    _samples.resize(start + qsizetype(frames) * 2);
    for (int i = 0; i < frames * 2; ++i)
        _samples[start + i] = qint16(std::lround(std::clamp(s[i], -1.0f, 1.0f) * 32767.0f));
}

QByteArray AudioRecorder::wav_data() const {
    const quint32 data_bytes = quint32(_samples.size() * 2);
    QByteArray out;
    out.reserve(44 + int(data_bytes));
    const auto u32 = [&out](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    const auto u16 = [&out](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    out.append("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes: one second at 48000 Hz has 192000 data bytes, so
    // 192036 is written.
    u32(36 + data_bytes);
    out.append("WAVEfmt ", 8);
    u32(16);
    u16(1); // PCM
    u16(2);
    u32(quint32(_sample_rate));
    u32(quint32(_sample_rate) * 4);
    u16(4);
    u16(16);
    out.append("data", 4);
    u32(data_bytes);
    for (qint16 v : _samples)
        u16(quint16(v));
    return out;
}
