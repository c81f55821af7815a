/*
 * Works out how long an MP3 lasts from the first frame header that follows an optional ID3 tag. A
 * frame count stored in that first frame gives the length directly; otherwise the bytes after the
 * tag are divided by the bit rate. The file variant reads the first 64 KiB and passes them on with
 * the full size.
 */
#include "audio_length.h"

#include <QFile>

namespace audio_length {

namespace {
constexpr int MPEG1_KBPS[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
constexpr int MPEG2_KBPS[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
constexpr int MPEG1_RATES[3] = {44100, 48000, 32000};

quint32 big_endian(const QByteArray& b, qsizetype at) {
    return quint32(quint8(b[at])) << 24 | quint32(quint8(b[at + 1])) << 16 | quint32(quint8(b[at + 2])) << 8 |
           quint32(quint8(b[at + 3]));
}
} // namespace

std::optional<double> mp3_seconds(const QByteArray& head, qint64 file_size) {
    qsizetype at = 0;
    if (head.size() >= 10 && head.startsWith("ID3")) {
        // A syncsafe size after the 10-byte tag header.
        at = 10 + (qsizetype(head[6] & 0x7f) << 21 | qsizetype(head[7] & 0x7f) << 14 |
                   qsizetype(head[8] & 0x7f) << 7 | qsizetype(head[9] & 0x7f));
    }
    if (at + 4 > head.size()) return std::nullopt;
    const quint32 h = big_endian(head, at);
    if ((h & 0xFFE00000u) != 0xFFE00000u) return std::nullopt; // no frame sync
    const int version = int(h >> 19) & 3;                      // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    const int layer = int(h >> 17) & 3;                        // 1: layer III
    const int bitrate_index = int(h >> 12) & 15;
    const int rate_index = int(h >> 10) & 3;
    const bool mono = ((h >> 6) & 3) == 3;
    if (version == 1 || layer != 1 || rate_index == 3) return std::nullopt;
    const bool mpeg1 = version == 3;
    // MPEG-2 halves and MPEG-2.5 quarters the MPEG-1 rates: index 0 gives 44100, 22050 or 11025.
    const int rate = MPEG1_RATES[rate_index] / (mpeg1 ? 1 : version == 2 ? 2 : 4);
    const int samples_per_frame = mpeg1 ? 1152 : 576;
    const qsizetype xing = at + 4 + (mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17));
    if (xing + 12 <= head.size()) {
        const QByteArray tag = head.mid(xing, 4);
        // Bit 0 of the flags says that a frame count follows. At 44100 Hz, 1000 frames of 1152
        // samples last about 26.1 seconds.
        if ((tag == "Xing" || tag == "Info") && (big_endian(head, xing + 4) & 1))
            return double(big_endian(head, xing + 8)) * samples_per_frame / rate;
    }
    const int kbps = (mpeg1 ? MPEG1_KBPS : MPEG2_KBPS)[bitrate_index];
    // Indexes 0 and 15 give 0 in both tables, which must not reach the division below.
    if (kbps == 0 || file_size <= at) return std::nullopt;
    return double(file_size - at) * 8.0 / (kbps * 1000.0); // constant bit rate
}

std::optional<double> mp3_file_seconds(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return mp3_seconds(f.read(64 * 1024), f.size());
}

} // namespace audio_length
