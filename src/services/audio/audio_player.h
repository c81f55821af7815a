#pragma once
// A stream player on a bus of the mixer: its own level (dB) and pitch, play from a position, pause
// in place, loop. A file played with `keep` (short effects) is decoded whole on first use and kept
// by the mixer's clips; without it (long tracks) it streams: decoded as it plays, about a second
// ahead, and nothing of it is held once it is stopped. `play_file` before the first sound is ready
// starts it once it is (`playing` already holds meanwhile). `finished` is emitted when a stream
// without loop ends, after the mixer's render pass (so a handler may start the next stream).
//
// Owned by its QObject parent. It falls silent when its mixer goes first (the mixer belongs to UI
// and lives as long as the program). Main thread only.
#include "audio_clip.h"

#include <QObject>
#include <QPointer>
#include <QString>

class AudioMixer;
class AudioStream;

class AudioPlayer : public QObject {
    Q_OBJECT
    Q_PROPERTY(double volume_db READ volume_db WRITE set_volume_db)
public:
    AudioPlayer(AudioMixer& mixer, QString bus, QObject* parent = nullptr);
    ~AudioPlayer() override;

    void set_bus(const QString& bus) { _bus = bus; }
    const QString& bus() const { return _bus; }
    double volume_db() const { return _volume_db; }
    void set_volume_db(double db) { _volume_db = db; }
    double pitch_scale() const { return _pitch; }
    void set_pitch_scale(double pitch) { _pitch = pitch > 0.01 ? pitch : 0.01; }
    bool loop() const { return _loop; }
    void set_loop(bool loop);

    void set_clip(ClipPtr clip, const QString& path = {});
    ClipPtr clip() const { return _clip; }
    // Path of the stream set or awaited (empty when none).
    const QString& path() const { return _path; }
    // Plays the file of the resource tree: decoded whole and kept with `keep`, streamed without.
    void play_file(const QString& path, bool keep = true, double from_seconds = 0.0);
    void play(double from_seconds = 0.0);
    void stop();
    void set_paused(bool paused) { _paused = paused; }
    bool paused() const { return _paused; }
    // True from `play` until the stream ends or is stopped (also while its file still decodes).
    bool playing() const { return _playing; }
    // Playing and past the wait for its first sound.
    bool sounding() const { return _playing && !_waiting; }
    double position() const;
    // Seconds of the sound set or streamed; 0 while unknown.
    double length() const;
    // Decoded seconds held past the position.
    double ahead_seconds() const;
    // Bytes of decoded sound this player holds (a kept clip counts although the cache shares it).
    qint64 held_bytes() const;

signals:
    // The stream began to sound (at `play`, or once its file has been decoded).
    void started();
    void finished();

private:
    friend class AudioMixer;
    // Adds this player's output to `out`; returns false when the stream ended.
    bool _mix(float* out, int frames, int out_rate);
    bool _mix_stream(float* out, int frames, int out_rate);
    bool _advance_silently(int frames, int out_rate);
    void _on_loaded(const QString& path, ClipPtr clip);
    void _on_failed(const QString& path);
    void _on_stream_ready();
    void _open_stream(const QString& path);
    void _release_stream();
    // Whether there is something to render: a clip, or a stream past its wait.
    bool _has_sound() const { return _clip || (_stream && !_waiting); }

    QPointer<AudioMixer> _mixer;
    QString _bus;
    double _volume_db = 0.0;
    double _pitch = 1.0;
    bool _loop = false;
    bool _playing = false;
    bool _paused = false;
    bool _waiting = false;
    bool _keep = true;
    double _start_at = 0.0;
    ClipPtr _clip;
    AudioStream* _stream = nullptr; // a child; the streamed file is _path
    QString _path;
    double _frame = 0.0; // read position in frames of the clip or stream
};
