/*
 * Turns paths into kept clips or streams, with the normalized path as the key for kept clips,
 * running jobs and failures alike. A request starts a job and returns at once; the decoder's
 * signals then collect its buffers and finally move the file from the jobs to the kept clips or
 * the failures. Callers get the clip from `loaded` or by asking again.
 */
#include "audio_clips.h"

#include "audio_decode.h"
#include "audio_length.h"
#include "resources.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <cmath>

AudioClips::AudioClips(QObject* parent) : QObject(parent) {}

AudioClips::~AudioClips() {
    for (Job& job : _jobs) {
        // Disconnected first, so that stopping cannot call `_finish`, which would erase from the
        // table being walked.
        job.decoder->disconnect(this);
        job.decoder->stop();
        delete job.decoder;
    }
}

AudioClips::State AudioClips::state(const QString& path) const {
    const QString key = Resources::normalize(path);
    // Kept clips are checked first: a file whose stream failed later still counts as ready if its
    // clip is there.
    if (_kept.contains(key)) return State::Ready;
    if (_jobs.contains(key)) return State::Decoding;
    if (_failed.contains(key)) return State::Failed;
    return State::Unknown;
}

AudioStream* AudioClips::open_stream(const QString& path, QObject* owner) {
    const QString key = Resources::normalize(path);
    if (!_decoding || _failed.contains(key)) return nullptr;
    const QString file = Resources::absolute(key);
    if (file.isEmpty()) {
        _failed.insert(key);
        return nullptr;
    }
    auto* stream = new AudioStream(file, audio_length::mp3_file_seconds(file), owner);
    connect(stream, &AudioStream::failed, this, [this, key] { _failed.insert(key); });
    return stream;
}

ClipPtr AudioClips::request(const QString& path) {
    const QString key = Resources::normalize(path);
    if (auto it = _kept.constFind(key); it != _kept.constEnd()) return *it;
    if (_failed.contains(key)) return nullptr;
    // A repeated request joins the running job instead of starting a second decoder.
    if (_jobs.contains(key)) return nullptr;
    const QString file = Resources::absolute(key);
    if (file.isEmpty()) {
        _failed.insert(key);
        return nullptr;
    }
    if (!_decoding) {
        const std::optional<double> seconds = audio_length::mp3_file_seconds(file);
        if (!seconds || *seconds <= 0) {
            _failed.insert(key);
            return nullptr;
        }
        auto stand_in = std::make_shared<AudioClip>();
        // A file of 2.5 seconds becomes 120000 frames at the default 48000 Hz.
        stand_in->length = qint64(std::llround(*seconds * stand_in->sample_rate));
        _kept.insert(key, stand_in); // a few bytes, whatever the length
        return stand_in;
    }
    Job job;
    job.decoder = audio_decode::new_decoder(file);
    job.clip = std::make_shared<AudioClip>();
    connect(job.decoder, &QAudioDecoder::bufferReady, this, [this, key] { _on_buffer(key); });
    connect(job.decoder, &QAudioDecoder::finished, this, [this, key] { _finish(key, true); });
    connect(job.decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), this,
            [this, key](QAudioDecoder::Error) { _finish(key, false); });
    QAudioDecoder* decoder = job.decoder;
    // Stored before starting, because the signal handlers look the job up by key and ignore an
    // unknown one.
    _jobs.insert(key, job);
    decoder->start();
    return nullptr;
}

void AudioClips::_on_buffer(const QString& path) {
    auto it = _jobs.find(path);
    if (it == _jobs.end()) return;
    const QAudioBuffer buffer = it->decoder->read();
    if (buffer.isValid()) it->clip->sample_rate = buffer.format().sampleRate();
    audio_decode::append_stereo16(buffer, it->clip->samples);
}

void AudioClips::_finish(const QString& path, bool ok) {
    auto it = _jobs.find(path);
    if (it == _jobs.end()) return;
    // The job leaves the table before any signal goes out, so a listener that asks again sees the
    // final state, and a second end signal finds nothing. The decoder may be the sender right now,
    // hence `deleteLater`.
    Job job = *it;
    _jobs.erase(it);
    job.decoder->disconnect(this);
    job.decoder->deleteLater();
    if (!ok || job.clip->frames() == 0) {
        _failed.insert(path);
        emit failed(path);
        return;
    }
    ClipPtr clip = std::move(job.clip);
    _kept.insert(path, clip);
    emit loaded(path, clip);
}
