#pragma once
// Decodes sound files of the resource tree (MP3 and whatever else GStreamer reads): short effects
// whole into clips that are kept, long tracks as streams that decode as they play (AudioStream).
//
// QAudioDecoder delivers its buffers through the event loop, so decoding runs on the main thread's
// loop (the frame loop processes events every frame) while GStreamer works on its own threads.
// A file that is missing or fails to decode is remembered and never tried again. With decoding off
// (no output device) nothing is decoded: an MP3 file gets a silent stand-in of its length, read
// from its header, and any other file counts as failed. Owned by the mixer; main thread only.
#include "audio_clip.h"
#include "audio_stream.h"

#include <QHash>
#include <QObject>
#include <QSet>

class QAudioDecoder;

class AudioClips : public QObject {
    Q_OBJECT
public:
    enum class State { Unknown, Decoding, Ready, Failed };

    explicit AudioClips(QObject* parent = nullptr);
    ~AudioClips() override;

    // The clip when it is ready; otherwise starts decoding it (unless it failed) and returns
    // nothing. Decoded clips are kept for later calls.
    ClipPtr request(const QString& path);
    // A stream of the file, not started, owned by `owner`; nothing when the file is missing or
    // failed before (or with decoding off: `request` gives the stand-in then). A stream that
    // fails marks its file failed.
    AudioStream* open_stream(const QString& path, QObject* owner);
    State state(const QString& path) const;
    void set_decoding(bool on) { _decoding = on; }
    bool decoding() const { return _decoding; }

signals:
    void loaded(const QString& path, ClipPtr clip);
    void failed(const QString& path);

private:
    struct Job {
        QAudioDecoder* decoder = nullptr;
        std::shared_ptr<AudioClip> clip;
    };
    void _on_buffer(const QString& path);
    void _finish(const QString& path, bool ok);

    QHash<QString, ClipPtr> _kept;
    QHash<QString, Job> _jobs;
    QSet<QString> _failed;
    bool _decoding = true;
};
