#pragma once
// One bus of the mixer: the sum of its players and of the buses that send into it, run through its
// effects, then its level (dB) and mute, then sent on into its target bus ("Master" has none).
// Owned by the mixer; main thread only.
#include "audio_effects.h"

#include <QString>
#include <QVector>
#include <memory>
#include <vector>

class AudioBus {
public:
    explicit AudioBus(QString name, QString send = {}) : _name(std::move(name)), _send(std::move(send)) {}

    const QString& name() const { return _name; }
    const QString& send() const { return _send; }
    double volume_db = 0.0;
    bool mute = false;

    // Appends an effect; the bus owns it. Returns it for its settings.
    template <class Effect> Effect* add_effect(std::unique_ptr<Effect> effect) {
        Effect* raw = effect.get();
        _effects.push_back(std::move(effect));
        return raw;
    }
    // Puts an effect first, ahead of those already there; the bus owns it.
    template <class Effect> Effect* insert_effect_front(std::unique_ptr<Effect> effect) {
        Effect* raw = effect.get();
        _effects.insert(_effects.begin(), std::move(effect));
        return raw;
    }
    void remove_effect(AudioEffect* effect);
    int effect_count() const { return int(_effects.size()); }
    AudioEffect* effect(int index) const { return _effects.at(size_t(index)).get(); }

private:
    friend class AudioMixer;
    bool _needs_render() const;
    void _run(int frames, int sample_rate);

    QString _name;
    QString _send;
    std::vector<std::unique_ptr<AudioEffect>> _effects;
    QVector<float> _buffer;
};
