#pragma once
// A stream player on a bus of the mixer: its own level (dB) and pitch, play from a position, pause
// in place, loop. A file is decoded on first use; `play_file` before the clip is ready starts it
// once it is (`playing` already holds meanwhile). `finished` is emitted when a stream without loop
// ends, after the mixer's render pass (so a handler may start the next stream). A stream played
// with `keep` false lets its decoded clip go when it is stopped.
//
// Owned by its QObject parent. It falls silent when its mixer goes first (the mixer belongs to UI
// and lives as long as the program). Main thread only.
#include "audio_clip.h"

#include <QObject>
#include <QPointer>
#include <QString>

class AudioMixer;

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
    void set_loop(bool loop) { _loop = loop; }

    void set_clip(ClipPtr clip, const QString& path = {});
    ClipPtr clip() const { return _clip; }
    // Path of the stream set or awaited (empty when none).
    const QString& path() const { return _path; }
    // Plays the file of the resource tree (decoded first if need be). `keep` caches the clip.
    void play_file(const QString& path, bool keep = true, double from_seconds = 0.0);
    void play(double from_seconds = 0.0);
    void stop();
    void set_paused(bool paused) { _paused = paused; }
    bool paused() const { return _paused; }
    // True from `play` until the stream ends or is stopped (also while its file still decodes).
    bool playing() const { return _playing; }
    double position() const;

signals:
    // The stream began to sound (at `play`, or once its file has been decoded).
    void started();
    void finished();

private:
    friend class AudioMixer;
    // Adds this player's output to `out`; returns false when the stream ended.
    bool _mix(float* out, int frames, int out_rate);
    bool _advance_silently(int frames, int out_rate);
    void _on_loaded(const QString& path, ClipPtr clip);
    void _on_failed(const QString& path);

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
    QString _path;
    double _frame = 0.0; // read position in clip frames
};
