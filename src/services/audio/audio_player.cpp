/*
 * Plays either a whole decoded clip or a stream, holding one of the two at a time. Starting a file
 * that is not decoded yet sets `_playing` and `_waiting` together; the loaded or ready signal ends
 * the wait, places `_frame` at the wanted start and emits `started`. From then on the mixer calls
 * `_mix` on each render pass, which resamples from `_frame` into the bus buffer. A false result
 * means the sound has just ended, and the mixer then emits `finished`.
 */
#include "audio_player.h"

#include "audio_clips.h"
#include "audio_mixer.h"
#include "resources.h"

#include <cmath>

AudioPlayer::AudioPlayer(AudioMixer& mixer, QString bus, QObject* parent)
    : QObject(parent), _mixer(&mixer), _bus(std::move(bus)) {
    mixer._players.append(this);
    connect(&mixer.clips(), &AudioClips::loaded, this, &AudioPlayer::_on_loaded);
    connect(&mixer.clips(), &AudioClips::failed, this, &AudioPlayer::_on_failed);
}

AudioPlayer::~AudioPlayer() {
    // `_mixer` is a QPointer, so it is null here when the mixer was destroyed first.
    if (_mixer) _mixer->_players.removeOne(this);
}

void AudioPlayer::set_clip(ClipPtr clip, const QString& path) {
    _release_stream();
    _clip = std::move(clip);
    _path = path;
    _waiting = false;
    _playing = false;
    _frame = 0;
}

void AudioPlayer::set_loop(bool loop) {
    _loop = loop;
    if (_stream) _stream->set_loop(loop);
}

void AudioPlayer::play_file(const QString& path, bool keep, double from_seconds) {
    if (!_mixer) return;
    const QString key = Resources::normalize(path);
    _keep = keep;
    if (!keep) {
        // A stream of the same file is kept and restarted by `play`; another file needs a new one.
        // When no stream can be opened, the whole-clip path below takes over.
        if (_stream && key != _path) _release_stream();
        if (!_stream) _open_stream(key);
        if (_stream) {
            // A clip left here would make `_has_sound` true while the stream is still waiting for
            // its first frames.
            _clip.reset();
            _path = key;
            play(from_seconds);
            return;
        }
    }
    _release_stream();
    ClipPtr ready = key == _path && _clip ? _clip : _mixer->clips().request(key);
    if (ready) {
        set_clip(ready, key);
        play(from_seconds);
        return;
    }
    _clip.reset();
    _path = key;
    _frame = 0;
    _paused = false;
    if (_mixer->clips().state(key) == AudioClips::State::Failed) {
        _playing = _waiting = false;
        return;
    }
    // `_on_loaded` picks this up: it checks `_waiting` and the path, then plays from `_start_at`.
    _waiting = true;
    _playing = true;
    _start_at = from_seconds;
}

void AudioPlayer::play(double from_seconds) {
    _paused = false;
    if (_stream) {
        // Decodes from the start again; the position skips ahead once the first sound is there.
        _stream->set_loop(_loop);
        _stream->start();
        _frame = 0;
        _start_at = from_seconds;
        _waiting = _playing = true;
        return;
    }
    // Reached after `stop` or the natural end of a streamed file, where only the path is left;
    // `play_file` opens it anew.
    if (!_clip && !_waiting && !_path.isEmpty()) {
        play_file(_path, _keep, from_seconds);
        return;
    }
    if (!_clip) {
        _playing = _waiting;
        return;
    }
    // A start past the end is clamped to the end, so the next mix finishes at once, or wraps when
    // looping. At 44100 Hz, 2.5 seconds is frame 110250.
    _frame = std::clamp(from_seconds * _clip->sample_rate, 0.0, double(_clip->frames()));
    _playing = true;
    emit started();
}

void AudioPlayer::stop() {
    if (!_keep) {
        _clip.reset(); // decoded again when it plays next
        _release_stream();
        _frame = 0;
    }
    _playing = false;
    // Makes a load that completes later be ignored by `_on_loaded`.
    _waiting = false;
    _paused = false;
}

double AudioPlayer::position() const {
    if (_stream) return _frame / _stream->sample_rate();
    return _clip && _clip->sample_rate > 0 ? _frame / _clip->sample_rate : 0;
}

double AudioPlayer::length() const {
    if (_stream) {
        const std::optional<qint64> frames = _stream->length();
        return frames ? double(*frames) / _stream->sample_rate() : 0;
    }
    return _clip ? _clip->seconds() : 0;
}

double AudioPlayer::ahead_seconds() const {
    if (_stream) return double(_stream->ahead()) / _stream->sample_rate();
    if (!_clip || _clip->sample_rate <= 0) return 0;
    return std::max(0.0, double(_clip->frames()) - _frame) / _clip->sample_rate;
}

qint64 AudioPlayer::held_bytes() const {
    if (_stream) return _stream->held_bytes();
    return _clip ? _clip->samples.size() * qint64(sizeof(qint16)) : 0;
}

void AudioPlayer::_on_stream_ready() {
    if (!_waiting) return;
    _waiting = false;
    // The start is converted only now because the stream learns its real sample rate from the
    // first decoded buffer.
    _frame = std::max(0.0, _start_at * _stream->sample_rate());
    _stream->advance_to(_frame);
    emit started();
}

void AudioPlayer::_open_stream(const QString& path) {
    _stream = _mixer->clips().open_stream(path, this);
    if (!_stream) return;
    connect(_stream, &AudioStream::ready, this, &AudioPlayer::_on_stream_ready);
    connect(_stream, &AudioStream::failed, this, [this] {
        _release_stream();
        _playing = _waiting = false;
    });
}

void AudioPlayer::_release_stream() {
    if (!_stream) return;
    // May be called from the stream's own signal.
    _stream->disconnect(this);
    _stream->deleteLater();
    _stream = nullptr;
}

void AudioPlayer::_on_loaded(const QString& path, ClipPtr clip) {
    // The clips object signals every player about every file, so results for other paths or for a
    // player that stopped waiting are dropped.
    if (!_waiting || path != _path) return;
    _waiting = false;
    _clip = std::move(clip);
    play(_start_at);
}

void AudioPlayer::_on_failed(const QString& path) {
    if (!_waiting || path != _path) return;
    _waiting = false;
    _playing = false;
}

bool AudioPlayer::_advance_silently(int frames, int out_rate) {
    const double n = double(_clip->frames());
    // Moves as far as real mixing would: 800 output frames at 48000 Hz pass 735 frames of a 44100
    // Hz clip at pitch 1.
    _frame += double(frames) * _clip->sample_rate / out_rate * _pitch;
    if (_frame < n) return true;
    if (_loop && n > 0) {
        _frame = std::fmod(_frame, n);
        return true;
    }
    _frame = n;
    _playing = false;
    return false;
}

bool AudioPlayer::_mix(float* out, int frames, int out_rate) {
    // True means "not ended", so an idle, paused or waiting player causes no `finished`.
    if (!_playing || _paused || !_has_sound()) return true;
    if (_stream) return _mix_stream(out, frames, out_rate);
    const qint64 n = _clip->frames();
    if (_clip->silent()) return _advance_silently(frames, out_rate);
    const qint16* s = _clip->samples.constData();
    // Decibels to a linear factor: 0 dB gives 1.0 and -20 dB gives 0.1.
    const float gain = float(std::pow(10.0, _volume_db / 20.0));
    const double step = double(_clip->sample_rate) / out_rate * _pitch;
    constexpr float scale = 1.0f / 32768.0f;
    for (int i = 0; i < frames; ++i) {
        if (_frame >= n) {
            // The `n == 0` test also keeps an empty looping clip away from fmod with zero.
            if (!_loop || n == 0) {
                _playing = false;
                return false;
            }
            _frame = std::fmod(_frame, double(n));
        }
        const qint64 a = qint64(_frame);
        // The last frame blends into frame 0 when looping, which avoids a click at the seam, and
        // into itself otherwise. At position 10.25, frames 10 and 11 mix with weights 0.75 and
        // 0.25.
        const qint64 b = a + 1 < n ? a + 1 : (_loop ? 0 : a);
        const float t = float(_frame - a);
        const float l = s[2 * a] + (s[2 * b] - s[2 * a]) * t;
        const float r = s[2 * a + 1] + (s[2 * b + 1] - s[2 * a + 1]) * t;
        out[2 * i] += l * scale * gain;
        out[2 * i + 1] += r * scale * gain;
        _frame += step;
    }
    // Catches an end reached exactly with this block, so `finished` is not put off to the next
    // pass.
    if (_frame >= n && !_loop) {
        _playing = false;
        return false;
    }
    return true;
}

bool AudioPlayer::_mix_stream(float* out, int frames, int out_rate) {
    const float gain = float(std::pow(10.0, _volume_db / 20.0));
    const double step = double(_stream->sample_rate()) / out_rate * _pitch;
    constexpr float scale = 1.0f / 32768.0f;
    const auto ended = [&] {
        const std::optional<qint64> n = _stream->length();
        // Without loop, the header's estimate is enough to end the sound; a looping one plays on
        // past an estimate until decoding has found the real length.
        if (!n || _frame < *n) return false;
        if (!_loop) return true;
        if (_stream->length_known()) { // a looping track wraps once its length is known
            // Position and stream numbering must shift by the same amount: with 1000 frames,
            // position 1000.4 becomes 0.4 and held frame 1000 becomes frame 0.
            _frame -= double(*n);
            _stream->wrap();
        }
        return false;
    };
    for (int i = 0; i < frames; ++i) {
        if (ended()) break;
        const qint64 a = qint64(_frame);
        qint16 l0, r0, l1, r1;
        if (_stream->frame_at(a, l0, r0)) { // else not decoded in time: silence
            if (!_stream->frame_at(a + 1, l1, r1)) {
                l1 = l0;
                r1 = r0;
            }
            const float t = float(_frame - a);
            out[2 * i] += (l0 + (l1 - l0) * t) * scale * gain;
            out[2 * i + 1] += (r0 + (r1 - r0) * t) * scale * gain;
        }
        // The position moves on even when the frame was missing, so late decoding costs sound but
        // not time.
        _frame += step;
    }
    if (ended()) {
        _playing = false;
        _release_stream();
        return false;
    }
    // Once per pass, this frees the frames already played and lets the stream read more.
    _stream->advance_to(_frame);
    return true;
}
