/*
 * Sets up decoders for one fixed format and brings their buffers into that layout, copying
 * matching ones directly and converting others through float. The sample rate is not converted, so
 * callers must take it from the buffer.
 */
#include "audio_decode.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace audio_decode {

QAudioDecoder* new_decoder(const QString& file) {
    auto* decoder = new QAudioDecoder;
    QAudioFormat format;
    format.setSampleRate(48000);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    decoder->setAudioFormat(format);
    decoder->setSource(QUrl::fromLocalFile(file));
    return decoder;
}

qsizetype append_stereo16(const QAudioBuffer& buffer, QVector<qint16>& samples) {
    if (!buffer.isValid()) return 0;
    const QAudioFormat f = buffer.format();
    const int channels = std::max(1, f.channelCount());
    const qsizetype frames = buffer.frameCount();
    const qsizetype start = samples.size();
    samples.resize(start + frames * 2);
    // Taken after the resize, which may move the data.
    qint16* out = samples.data() + start;
    if (f.sampleFormat() == QAudioFormat::Int16 && channels == 2) {
        std::copy_n(buffer.constData<qint16>(), frames * 2, out);
        return frames;
    }
    const auto sample = [&](qsizetype frame, int channel) -> float {
        // Mono feeds both sides, since channel 1 is clamped to 0; of six channels only the first
        // two are used, so frame 10, channel 1 reads index 61.
        const qsizetype i = frame * channels + std::min(channel, channels - 1);
        switch (f.sampleFormat()) {
        case QAudioFormat::Int16:
            return buffer.constData<qint16>()[i] / 32768.0f;
        case QAudioFormat::Int32:
            return buffer.constData<qint32>()[i] / 2147483648.0f;
        case QAudioFormat::Float:
            return buffer.constData<float>()[i];
        case QAudioFormat::UInt8:
            // Unsigned bytes are centred on 128: 0 becomes -1, 255 about 0.992.
            return (buffer.constData<quint8>()[i] - 128) / 128.0f;
        default:
            return 0.0f;
        }
    };
    // Clamping keeps loud samples from wrapping around; 1.0 becomes 32767 and -1.0 becomes -32767.
    for (qsizetype i = 0; i < frames; ++i)
        for (int c = 0; c < 2; ++c)
            out[i * 2 + c] = qint16(std::lround(std::clamp(sample(i, c), -1.0f, 1.0f) * 32767.0f));
    return frames;
}

} // namespace audio_decode
