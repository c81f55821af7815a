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
    if (_mixer) _mixer->_players.removeOne(this);
}

void AudioPlayer::set_clip(ClipPtr clip, const QString& path) {
    _clip = std::move(clip);
    _path = path;
    _waiting = false;
    _playing = false;
    _frame = 0;
}

void AudioPlayer::play_file(const QString& path, bool keep, double from_seconds) {
    if (!_mixer) return;
    const QString key = Resources::normalize(path);
    _keep = keep;
    ClipPtr ready = key == _path && _clip ? _clip : _mixer->clips().request(key, keep);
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
    _waiting = true;
    _playing = true;
    _start_at = from_seconds;
}

void AudioPlayer::play(double from_seconds) {
    _paused = false;
    if (!_clip && !_waiting && !_path.isEmpty()) {
        play_file(_path, _keep, from_seconds);
        return;
    }
    if (!_clip) {
        _playing = _waiting;
        return;
    }
    _frame = std::clamp(from_seconds * _clip->sample_rate, 0.0, double(_clip->frames()));
    _playing = true;
    emit started();
}

void AudioPlayer::stop() {
    if (!_keep && _clip) {
        _clip.reset(); // decoded again when it plays next
        _frame = 0;
    }
    _playing = false;
    _waiting = false;
    _paused = false;
}

double AudioPlayer::position() const {
    return _clip && _clip->sample_rate > 0 ? _frame / _clip->sample_rate : 0;
}

void AudioPlayer::_on_loaded(const QString& path, ClipPtr clip) {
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
    if (!_playing || _paused || !_clip) return true;
    const qint64 n = _clip->frames();
    if (_clip->silent()) return _advance_silently(frames, out_rate);
    const qint16* s = _clip->samples.constData();
    const float gain = float(std::pow(10.0, _volume_db / 20.0));
    const double step = double(_clip->sample_rate) / out_rate * _pitch;
    constexpr float scale = 1.0f / 32768.0f;
    for (int i = 0; i < frames; ++i) {
        if (_frame >= n) {
            if (!_loop || n == 0) {
                _playing = false;
                return false;
            }
            _frame = std::fmod(_frame, double(n));
        }
        const qint64 a = qint64(_frame);
        const qint64 b = a + 1 < n ? a + 1 : (_loop ? 0 : a);
        const float t = float(_frame - a);
        const float l = s[2 * a] + (s[2 * b] - s[2 * a]) * t;
        const float r = s[2 * a + 1] + (s[2 * b + 1] - s[2 * a + 1]) * t;
        out[2 * i] += l * scale * gain;
        out[2 * i + 1] += r * scale * gain;
        _frame += step;
    }
    if (_frame >= n && !_loop) {
        _playing = false;
        return false;
    }
    return true;
}
