#pragma once
// The length of an MP3 stream read from its first frame header (and the frame count of a Xing or
// Info header when there is one), without decoding it. Plain functions; any thread.
#include <QByteArray>
#include <QString>
#include <optional>

namespace audio_length {

// `head` is the start of the file (64 KiB are plenty), `file_size` its whole size. Nothing when
// the start is not MPEG audio layer III.
std::optional<double> mp3_seconds(const QByteArray& head, qint64 file_size);
// The same for a file on disk.
std::optional<double> mp3_file_seconds(const QString& file);

} // namespace audio_length
