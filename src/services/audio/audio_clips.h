#pragma once
// Decodes sound files of the resource tree (MP3 and whatever else GStreamer reads) into clips.
//
// QAudioDecoder delivers its buffers through the event loop, so decoding runs on the main thread's
// loop (the frame loop processes events every frame) while GStreamer works on its own threads.
// Effects are kept once decoded; long tracks are handed to the player that asked and not kept.
// A file that is missing or fails to decode is remembered and never tried again. With decoding off
// (no output device) nothing is decoded: an MP3 file gets a silent stand-in of its length, read
// from its header, and any other file counts as failed. Owned by the mixer; main thread only.
#include "audio_clip.h"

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

    // The clip when it is kept and ready; otherwise starts decoding it (unless it failed) and
    // returns nothing. `keep` keeps the decoded clip for later calls.
    ClipPtr request(const QString& path, bool keep = true);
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
        bool keep = false;
    };
    void _on_buffer(const QString& path);
    void _finish(const QString& path, bool ok);

    QHash<QString, ClipPtr> _kept;
    QHash<QString, Job> _jobs;
    QSet<QString> _failed;
    bool _decoding = true;
};
