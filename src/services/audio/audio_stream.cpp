/*
 * Keeps a sliding window of decoded frames between the decoder and a reader. Decoder signals and
 * `advance_to` both lead to `_read`, which appends buffers until a second lies ahead of the
 * reader, while `_trim` cuts off what has been passed. The positions share one frame numbering
 * that runs on across looped passes until `wrap` shifts it back.
 */
#include "audio_stream.h"

#include "audio_decode.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <cmath>

AudioStream::AudioStream(QString file, std::optional<double> estimate, QObject* parent)
    : QObject(parent), _file(std::move(file)), _estimate(estimate) {}

AudioStream::~AudioStream() {
    if (!_decoder) return;
    _decoder->disconnect(this);
    _decoder->stop();
    delete _decoder;
}

std::optional<qint64> AudioStream::length() const {
    if (_length) return _length;
    // Before the first buffer `_rate` is still the default or an earlier value, so this result can
    // change once `ready` is emitted.
    if (_estimate) return qint64(std::llround(*_estimate * _rate));
    return std::nullopt;
}

void AudioStream::start() {
    _drop_decoder();
    _window.clear();
    // Gives the memory back too, as `held_bytes` counts capacity.
    _window.squeeze();
    _window_start = _decoded = _read_to = 0;
    _ready = false;
    _open_decoder();
}

void AudioStream::advance_to(double t) {
    _read_to = qint64(std::floor(t));
    _trim();
    if (_ended && _loop && _length) _open_decoder(); // looping was switched on after the end
    _read();
}

void AudioStream::wrap() {
    if (!_length) return;
    _window_start -= *_length;
    _decoded -= *_length;
    _read_to -= *_length;
}

void AudioStream::_read() {
    const qint64 ahead_frames = qint64(AHEAD_SECONDS * _rate);
    bool arrived = false;
    while (_decoder && _decoder->bufferAvailable() && _decoded - _read_to < ahead_frames) {
        const QAudioBuffer buffer = _decoder->read();
        if (!buffer.isValid()) break;
        if (!_ready && !arrived) _rate = buffer.format().sampleRate();
        _decoded += audio_decode::append_stereo16(buffer, _window);
        _trim();
        arrived = true;
    }
    if (arrived && !_ready) {
        // Set before the signal, because the player's handler calls `advance_to`, which enters
        // `_read` again.
        _ready = true;
        emit ready();
    }
}

void AudioStream::_trim() {
    // The reader may be ahead of the decoder: with frames 100 to 150 held and the reader at 180,
    // 50 are dropped, not 80.
    const qint64 drop = std::min(_read_to - _window_start, _decoded - _window_start);
    if (drop <= 0) return;
    _window.remove(0, drop * 2);
    _window_start += drop;
}

void AudioStream::_on_finished() {
    _read();
    // Only the first full pass sets this; in later ones `_decoded` may include earlier passes.
    if (!_length) _length = _decoded;
    _drop_decoder();
    // The next pass goes on where this one ended; the reader wraps there.
    if (_loop) _open_decoder();
}

void AudioStream::_on_error() {
    _drop_decoder();
    if (_ready) {
        if (!_length) _length = _decoded; // what was decoded is the track
        return;
    }
    emit failed();
}

void AudioStream::_open_decoder() {
    _ended = false;
    _decoder = audio_decode::new_decoder(_file);
    connect(_decoder, &QAudioDecoder::bufferReady, this, &AudioStream::_read);
    connect(_decoder, &QAudioDecoder::finished, this, &AudioStream::_on_finished);
    connect(_decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), this, &AudioStream::_on_error);
    _decoder->start();
}

void AudioStream::_drop_decoder() {
    _ended = true;
    if (!_decoder) return;
    // Also called from the decoder's own signals: it stops when it is deleted.
    _decoder->disconnect(this);
    _decoder->deleteLater();
    _decoder = nullptr;
}
