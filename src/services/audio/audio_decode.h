#pragma once
// What the whole-clip decoding and the streams share: a decoder asked for 16-bit stereo at 48 kHz,
// and the conversion of its buffers into that layout (in case a back end ignores the request).
// Plain functions; main thread (QAudioDecoder delivers through the event loop).
#include <QVector>

class QAudioBuffer;
class QAudioDecoder;
class QString;

namespace audio_decode {

// A decoder of `file`, not started; the caller owns it.
QAudioDecoder* new_decoder(const QString& file);
// Appends `buffer` to `samples` as interleaved 16-bit stereo; returns the frames added.
qsizetype append_stereo16(const QAudioBuffer& buffer, QVector<qint16>& samples);

} // namespace audio_decode
