#pragma once
// Decoded sound: interleaved 16-bit stereo PCM at its own sample rate. A clip without samples is
// a silent stand-in of `length` frames (made without decoding when nothing can be heard). Immutable
// once made and shared between players (std::shared_ptr<const AudioClip>); any thread may read it.
#include <QVector>
#include <memory>

struct AudioClip {
    int sample_rate = 48000;
    QVector<qint16> samples; // left, right, left, right, ...
    qint64 length = 0;       // frames of a silent stand-in

    bool silent() const { return samples.isEmpty(); }
    qint64 frames() const { return silent() ? length : samples.size() / 2; }
    double seconds() const { return sample_rate > 0 ? double(frames()) / sample_rate : 0; }
};

using ClipPtr = std::shared_ptr<const AudioClip>;
