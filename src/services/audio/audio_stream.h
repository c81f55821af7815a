#pragma once
// A sound file decoded as it plays: a window of about a second of 16-bit stereo ahead of the read
// position, topped up from the decoder as the reader moves on, so a long track holds the same few
// hundred kilobytes whatever its length. GStreamer keeps only a few decoded buffers until they are
// read, so what is not read is not decoded either.
//
// Frames are numbered from the start of the track. The reader follows its own clock: frames that
// arrive for a position already passed (decoding behind the clock) are dropped and the reader hears
// silence there. With `loop` the decoder starts the next pass as soon as a pass ends, and `wrap`
// renumbers what it holds once the reader steps over the end, so a loop has no gap.
//
// Owned by its player (the QObject parent); main thread only.
#include <QObject>
#include <QString>
#include <QVector>
#include <optional>

class QAudioDecoder;

class AudioStream : public QObject {
    Q_OBJECT
public:
    static constexpr double AHEAD_SECONDS = 1.0;

    // `estimate` is the track's length in seconds read from its header, when known.
    AudioStream(QString file, std::optional<double> estimate, QObject* parent = nullptr);
    ~AudioStream() override;

    // Drops what is held and decodes from the start again; `ready` follows.
    void start();
    void set_loop(bool loop) { _loop = loop; }
    int sample_rate() const { return _rate; }
    // Frames of the track: what decoding found once it reached the end, the header's estimate
    // before that, nothing when neither is known.
    std::optional<qint64> length() const;
    bool length_known() const { return _length.has_value(); }

    // The frame at `t`, when held.
    bool frame_at(qint64 t, qint16& left, qint16& right) const {
        const qint64 i = t - _window_start;
        if (t < _window_start || i >= _window.size() / 2) return false;
        left = _window[2 * i];
        right = _window[2 * i + 1];
        return true;
    }
    // The reader is at `t`: drops what lies before it and reads ahead.
    void advance_to(double t);
    // The reader stepped over the end of a looping track: frame `length` is frame 0 again.
    void wrap();
    // Frames held from the reader's position on.
    qint64 ahead() const { return std::max<qint64>(0, _decoded - std::max(_read_to, _window_start)); }
    qint64 held_bytes() const { return _window.capacity() * qint64(sizeof(qint16)); }

signals:
    // The first frames after `start` arrived.
    void ready();
    // Decoding failed before anything was decoded.
    void failed();

private:
    void _read();
    void _trim();
    void _on_finished();
    void _on_error();
    void _open_decoder();
    void _drop_decoder();

    QString _file;
    QAudioDecoder* _decoder = nullptr;
    QVector<qint16> _window; // frames [_window_start, _decoded)
    qint64 _window_start = 0;
    qint64 _decoded = 0; // where the next decoded frame goes
    qint64 _read_to = 0;
    std::optional<double> _estimate;
    std::optional<qint64> _length;
    int _rate = 48000;
    bool _loop = false;
    bool _ready = false;
    bool _ended = false; // no decoder runs (the end was reached, or it failed)
};
