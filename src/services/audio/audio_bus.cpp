/*
 * Runs the bus buffer in place through the enabled effects, in list order, and then applies the
 * level.
 */
#include "audio_bus.h"

#include <algorithm>
#include <cmath>

void AudioBus::remove_effect(AudioEffect* effect) {
    std::erase_if(_effects, [effect](const auto& e) { return e.get() == effect; });
}

bool AudioBus::_needs_render() const {
    return std::any_of(_effects.begin(), _effects.end(),
                       [](const auto& e) { return e->enabled && e->active_when_silent(); });
}

void AudioBus::_run(int frames, int sample_rate) {
    float* s = _buffer.data();
    // Effects come before mute, so a recorder on a muted bus still captures sound.
    for (const auto& e : _effects)
        if (e->enabled) e->process(s, frames, sample_rate);
    // -6 dB gives a factor of about 0.501; 0 dB gives exactly 1 and skips the loop.
    const float gain = mute ? 0.0f : float(std::pow(10.0, volume_db / 20.0));
    if (gain != 1.0f)
        for (int i = 0; i < frames * 2; ++i)
            s[i] *= gain;
}
