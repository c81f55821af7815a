#pragma once
// Decoded sound: interleaved 16-bit stereo PCM at its own sample rate. Immutable once made and
// shared between players (std::shared_ptr<const AudioClip>); any thread may read it.
#include <QVector>
#include <memory>

struct AudioClip {
    int sample_rate = 48000;
    QVector<qint16> samples; // left, right, left, right, ...

    qint64 frames() const { return samples.size() / 2; }
    double seconds() const { return sample_rate > 0 ? double(frames()) / sample_rate : 0; }
};

using ClipPtr = std::shared_ptr<const AudioClip>;
