#pragma once
// The sound mixer: buses made at run time (level in dB, mute, a send into another bus, effects),
// stream players on them, and one output. Buses send into "Master", which goes to the audio
// device. Rendering runs on the frame clock: with a device (and the frame loop in real mode) each
// frame fills what the device has room for; without one (or in stepped mode) each frame renders
// its delta's worth of samples and drops them, so players end on time and recorders fill, silent.
// In real mode without a device nothing is decoded at all: players run on silent stand-ins of the
// sounds' lengths (see AudioClips).
// A frame with nothing playing and nothing recording renders nothing.
//
// Owned by UI and lives as long as the program; players and buses belong to it as described in
// their headers. Main thread only.
#include "audio_bus.h"
#include "audio_clips.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <vector>

class AudioPlayer;
class QAudioSink;
class QIODevice;

class AudioMixer : public QObject {
    Q_OBJECT
public:
    static inline const QString MASTER = "Master";

    explicit AudioMixer(QObject* parent = nullptr);
    ~AudioMixer() override;

    // Adds a bus after the last one (or returns the existing one of that name). A send to a bus
    // that does not exist, or one that would loop, goes to "Master".
    AudioBus* add_bus(const QString& name, const QString& send = MASTER);
    // Removes a bus (never "Master"); what sent into it goes to "Master".
    void remove_bus(const QString& name);
    AudioBus* bus(const QString& name) const;
    QStringList bus_names() const;

    AudioClips& clips() { return *_clips; }
    // Every player on this mixer, in the order they were made.
    const QList<AudioPlayer*>& players() const { return _players; }
    int sample_rate() const { return _rate; }
    // Whether an audio device takes the output.
    bool has_output() const { return _sink != nullptr; }

    // Renders `frames` frames now; the Master signal goes to `out` (interleaved stereo) when
    // given. The frame handler calls this; tests and tools may too.
    void render(int frames, float* out = nullptr);

private:
    friend class AudioPlayer;
    void _on_frame(double delta);
    bool _has_work() const;
    void _open_output();
    void _rebuild_routes();

    std::vector<std::unique_ptr<AudioBus>> _buses;
    // Render order (deepest sends first, "Master" last) with each bus's resolved target.
    std::vector<std::pair<AudioBus*, AudioBus*>> _routes;
    QList<AudioPlayer*> _players;
    AudioClips* _clips;
    int _rate = 48000;
    double _pending_frames = 0;
    bool _output_checked = false;
    QAudioSink* _sink = nullptr;
    QIODevice* _sink_io = nullptr;
    bool _sink_float = false;
    QVector<float> _mix_out;
    QByteArray _out_bytes;
};
