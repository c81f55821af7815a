/*
 * Turns the frame clock into rendered sound. Each tick works out how many sample frames are due,
 * from the sink's free space or from the elapsed time, and renders them if a player or bus has
 * work. A render pass clears the bus buffers, lets the players add into them, then runs the buses
 * in route order so that each adds its result to its target, ending at Master. The routes hold raw
 * bus pointers, so they are rebuilt whenever a bus is added or removed.
 */
#include "audio_mixer.h"

#include "audio_player.h"
#include "frame_loop.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>
#include <QSet>
#include <algorithm>
#include <cmath>

AudioMixer::AudioMixer(QObject* parent) : QObject(parent), _clips(new AudioClips(this)) {
    // Master must be the first bus and stay there: `_rebuild_routes` and `render` take
    // `_buses.front()` for it.
    _buses.push_back(std::make_unique<AudioBus>(MASTER));
    _rebuild_routes();
    connect(&FrameLoop::instance(), &FrameLoop::frame, this, &AudioMixer::_on_frame);
}

AudioMixer::~AudioMixer() {
    if (_sink) _sink->stop();
}

AudioBus* AudioMixer::add_bus(const QString& name, const QString& send) {
    // For a name already in use the given `send` is ignored. The returned pointer stays valid
    // while other buses come and go, because the vector holds the buses through unique_ptr.
    if (AudioBus* existing = bus(name)) return existing;
    _buses.push_back(std::make_unique<AudioBus>(name, send));
    _rebuild_routes();
    return _buses.back().get();
}

void AudioMixer::remove_bus(const QString& name) {
    if (name == MASTER) return;
    std::erase_if(_buses, [&](const auto& b) { return b->name() == name; });
    _rebuild_routes();
}

AudioBus* AudioMixer::bus(const QString& name) const {
    for (const auto& b : _buses)
        if (b->name() == name) return b.get();
    return nullptr;
}

QStringList AudioMixer::bus_names() const {
    QStringList names;
    for (const auto& b : _buses)
        names << b->name();
    return names;
}

// Resolves each send to a bus and sorts by depth, so that a bus runs only after everything that
// sends into it. With A sending to B and B to Master, A has depth 2 and B depth 1, and the order
// is A, B, Master.
void AudioMixer::_rebuild_routes() {
    AudioBus* master = _buses.front().get();
    // Depth: hops to Master along the sends; a missing target or a loop ends at Master.
    std::vector<std::tuple<int, int, AudioBus*, AudioBus*>> order;
    for (size_t i = 0; i < _buses.size(); ++i) {
        AudioBus* b = _buses[i].get();
        if (b == master) continue;
        AudioBus* target = bus(b->send());
        if (!target || target == b) target = master;
        QSet<AudioBus*> seen{b};
        int depth = 1;
        for (AudioBus* hop = target; hop != master; ++depth) {
            // With A sending to B and B back to A, the walk from A meets A again, so A goes
            // straight to Master; B does the same on its own turn.
            if (seen.contains(hop)) {
                target = master;
                depth = 1;
                break;
            }
            seen.insert(hop);
            AudioBus* next = bus(hop->send());
            hop = next && next != hop ? next : master;
        }
        order.emplace_back(-depth, int(i), b, target);
    }
    // Depths are stored negated, so an ascending sort puts the deepest first; buses of equal depth
    // keep the order they were added in.
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
    });
    _routes.clear();
    for (const auto& [depth, index, b, target] : order)
        _routes.emplace_back(b, target);
    _routes.emplace_back(master, nullptr);
}

bool AudioMixer::_has_work() const {
    for (const AudioPlayer* p : _players)
        if (p->_playing && !p->_paused && p->_has_sound()) return true;
    for (const auto& b : _buses)
        if (b->_needs_render()) return true;
    return false;
}

void AudioMixer::render(int frames, float* out) {
    if (frames <= 0) return;
    for (const auto& b : _buses) {
        b->_buffer.resize(qsizetype(frames) * 2);
        std::fill(b->_buffer.begin(), b->_buffer.end(), 0.0f);
    }
    AudioBus* master = _buses.front().get();
    // Ended players are collected and told after the pass, since a `finished` handler may create
    // or delete players while `_players` is being walked. The QPointer covers one deleted by an
    // earlier handler.
    QList<QPointer<AudioPlayer>> ended;
    for (AudioPlayer* p : _players) {
        AudioBus* target = bus(p->bus());
        if (!target) target = master;
        if (!p->_mix(target->_buffer.data(), frames, _rate)) ended << p;
    }
    for (const auto& [b, target] : _routes) {
        b->_run(frames, _rate);
        if (target) {
            float* dst = target->_buffer.data();
            const float* src = b->_buffer.constData();
            for (int i = 0; i < frames * 2; ++i)
                dst[i] += src[i];
        }
    }
    if (out) std::copy_n(master->_buffer.constData(), frames * 2, out);
    for (const QPointer<AudioPlayer>& p : ended)
        if (p) emit p->finished();
}

void AudioMixer::_on_frame(double delta) {
    if (!_output_checked && FrameLoop::instance().mode() == FrameLoop::Mode::Real) {
        _output_checked = true;
        _open_output();
        if (!_sink) _clips->set_decoding(false); // nothing to be heard: nothing to decode
    }
    if (_sink && _sink->error() != QAudio::NoError && _sink->state() == QAudio::StoppedState) {
        // The device went away: go on silently on the clock.
        _sink->deleteLater();
        _sink = nullptr;
        _sink_io = nullptr;
        _clips->set_decoding(false);
    }
    int frames;
    if (_sink) {
        const int frame_bytes = _sink_float ? 8 : 4;
        // Writes at most a fifth of a second per tick, 9600 frames at 48000 Hz.
        frames = std::min(int(_sink->bytesFree() / frame_bytes), _rate / 5);
        _pending_frames = 0;
    } else {
        // Long hitches render at most half a second.
        _pending_frames = std::min(_pending_frames + delta * _rate, _rate * 0.5);
        // The fraction is carried to the next tick: 820.8 frames due renders 820 and keeps 0.8, so
        // the silent clock does not drift.
        frames = int(_pending_frames);
        _pending_frames -= frames;
    }
    // Comes after the pending frames are taken off, so idle time does not pile up and burst out
    // when a sound starts.
    if (frames <= 0 || !_has_work()) return;
    if (!_sink) {
        // Silent: render in short slices so a hitch does not grow every bus buffer to its length.
        const int slice = std::max(1, _rate / 30);
        for (int done = 0; done < frames; done += slice)
            render(std::min(slice, frames - done));
        return;
    }
    _mix_out.resize(qsizetype(frames) * 2);
    render(frames, _mix_out.data());
    if (_sink_float) {
        _out_bytes = QByteArray(reinterpret_cast<const char*>(_mix_out.constData()), frames * 8);
    } else {
        _out_bytes.resize(frames * 4);
        auto* dst = reinterpret_cast<qint16*>(_out_bytes.data());
        // Scaling by 32767 after the clamp keeps both ends within 16 bits: 1.0 becomes 32767 and
        // -1.0 becomes -32767.
        for (int i = 0; i < frames * 2; ++i)
            dst[i] = qint16(std::lround(std::clamp(_mix_out[i], -1.0f, 1.0f) * 32767.0f));
    }
    _sink_io->write(_out_bytes);
}

void AudioMixer::_open_output() {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return;
    QAudioFormat format;
    format.setSampleRate(48000);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) {
        format = device.preferredFormat();
        if (format.channelCount() != 2 ||
            (format.sampleFormat() != QAudioFormat::Int16 && format.sampleFormat() != QAudioFormat::Float))
            return;
    }
    _rate = format.sampleRate();
    _sink_float = format.sampleFormat() == QAudioFormat::Float;
    _sink = new QAudioSink(device, format, this);
    // Room for 0.12 seconds; a stereo frame takes 8 bytes as float and 4 as 16-bit.
    _sink->setBufferSize(int(_rate * (_sink_float ? 8 : 4) * 0.12));
    _sink_io = _sink->start();
    // A null `_sink` is what sends `_on_frame` to the silent clock, so a sink that did not start
    // must not stay set.
    if (!_sink_io) {
        delete _sink;
        _sink = nullptr;
    }
}
