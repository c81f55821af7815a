#include "audio_clips.h"

#include "audio_length.h"
#include "resources.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QUrl>
#include <cmath>

AudioClips::AudioClips(QObject* parent) : QObject(parent) {}

AudioClips::~AudioClips() {
    for (Job& job : _jobs) {
        job.decoder->disconnect(this);
        job.decoder->stop();
        delete job.decoder;
    }
}

AudioClips::State AudioClips::state(const QString& path) const {
    const QString key = Resources::normalize(path);
    if (_kept.contains(key)) return State::Ready;
    if (_jobs.contains(key)) return State::Decoding;
    if (_failed.contains(key)) return State::Failed;
    return State::Unknown;
}

ClipPtr AudioClips::request(const QString& path, bool keep) {
    const QString key = Resources::normalize(path);
    if (auto it = _kept.constFind(key); it != _kept.constEnd()) return *it;
    if (_failed.contains(key)) return nullptr;
    if (auto it = _jobs.find(key); it != _jobs.end()) {
        it->keep = it->keep || keep;
        return nullptr;
    }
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
        stand_in->length = qint64(std::llround(*seconds * stand_in->sample_rate));
        _kept.insert(key, stand_in); // a few bytes, whatever the length
        return stand_in;
    }
    Job job;
    job.decoder = new QAudioDecoder;
    job.clip = std::make_shared<AudioClip>();
    job.keep = keep;
    QAudioFormat format;
    format.setSampleRate(48000);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    job.decoder->setAudioFormat(format);
    job.decoder->setSource(QUrl::fromLocalFile(file));
    connect(job.decoder, &QAudioDecoder::bufferReady, this, [this, key] { _on_buffer(key); });
    connect(job.decoder, &QAudioDecoder::finished, this, [this, key] { _finish(key, true); });
    connect(job.decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), this,
            [this, key](QAudioDecoder::Error) { _finish(key, false); });
    QAudioDecoder* decoder = job.decoder;
    _jobs.insert(key, job);
    decoder->start();
    return nullptr;
}

void AudioClips::_on_buffer(const QString& path) {
    auto it = _jobs.find(path);
    if (it == _jobs.end()) return;
    const QAudioBuffer buffer = it->decoder->read();
    if (!buffer.isValid()) return;
    const QAudioFormat f = buffer.format();
    AudioClip& clip = *it->clip;
    clip.sample_rate = f.sampleRate();
    const int channels = std::max(1, f.channelCount());
    const qsizetype frames = buffer.frameCount();
    const qsizetype start = clip.samples.size();
    clip.samples.resize(start + frames * 2);
    qint16* out = clip.samples.data() + start;
    // The decoder is asked for 16-bit stereo; other layouts are converted in case a back end
    // ignores the request.
    const auto sample = [&](qsizetype frame, int channel) -> float {
        const qsizetype i = frame * channels + std::min(channel, channels - 1);
        switch (f.sampleFormat()) {
        case QAudioFormat::Int16:
            return buffer.constData<qint16>()[i] / 32768.0f;
        case QAudioFormat::Int32:
            return buffer.constData<qint32>()[i] / 2147483648.0f;
        case QAudioFormat::Float:
            return buffer.constData<float>()[i];
        case QAudioFormat::UInt8:
            return (buffer.constData<quint8>()[i] - 128) / 128.0f;
        default:
            return 0.0f;
        }
    };
    if (f.sampleFormat() == QAudioFormat::Int16 && channels == 2) {
        std::copy_n(buffer.constData<qint16>(), frames * 2, out);
        return;
    }
    for (qsizetype i = 0; i < frames; ++i)
        for (int c = 0; c < 2; ++c)
            out[i * 2 + c] = qint16(std::lround(std::clamp(sample(i, c), -1.0f, 1.0f) * 32767.0f));
}

void AudioClips::_finish(const QString& path, bool ok) {
    auto it = _jobs.find(path);
    if (it == _jobs.end()) return;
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
    if (job.keep) _kept.insert(path, clip);
    emit loaded(path, clip);
}
