// Interface sound: the three buses, the effect voices, ambient and music tracks, ducking and the
// settings file.
#include "audio/audio_mixer.h"
#include "audio/audio_player.h"
#include "frame_loop.h"
#include "resources.h"
#include "settings_file.h"
#include "ui.h"

#include <QRandomGenerator>
#include <QVariantAnimation>

using namespace sound_rules;

namespace {

const QString SETTINGS = "settings.cfg";

// Prefix "ambient" and number 3 give assets/game/sfx/ambient_3.mp3.
QString track_path(const QString& prefix, int n) {
    return QString("assets/game/sfx/%1_%2.mp3").arg(prefix).arg(n);
}

// Gives 0 to n - 1, an index into a list of n entries.
int random_index(int n) {
    return int(QRandomGenerator::global()->bounded(n));
}

} // namespace

// Stored settings are read before the mixer exists, and apply_audio() comes last because it needs
// both the volumes and the buses. The players get this object as parent and are deleted with it.
void UI::_setup_sound() {
    SettingsFile file(SETTINGS);
    if (file.load()) read_from(file);
    _mixer = new AudioMixer(this);
    for (const QString& name : {BUS_SFX, BUS_AMBIENT, BUS_MUSIC})
        if (!_mixer->bus(name)) _mixer->add_bus(name, AudioMixer::MASTER);
    for (int i = 0; i < SFX_VOICES; ++i)
        _voices << new AudioPlayer(*_mixer, BUS_SFX, this);
    _ambient = new AudioPlayer(*_mixer, BUS_AMBIENT, this);
    // The end of a track is what moves the rotation on; no timer is involved.
    connect(_ambient, &AudioPlayer::finished, this, &UI::_next_ambient);
    _music = new AudioPlayer(*_mixer, BUS_MUSIC, this);
    connect(_music, &AudioPlayer::finished, this, &UI::_next_music);
    apply_audio();
}

// Loads the file, writes the current values over it and saves. The load result is not checked, so
// a failed load does not stop the saving.
void UI::_save_settings() {
    SettingsFile file(SETTINGS);
    file.load();
    write_to(file);
    file.save_merged();
}

// Carries switch, volumes and duck depth to the buses, so a change to any of them has to be
// followed by this call. Before _setup_sound() has made the mixer it does nothing. Effects have a
// duck amount of 0.0, unlike the two background buses.
void UI::apply_audio() {
    if (!_mixer) return;
    const struct {
        const QString& bus;
        double volume, duck_db;
    } buses[] = {{BUS_SFX, sound_volume, 0.0},
                 {BUS_AMBIENT, ambient_volume, DUCK_AMBIENT_DB},
                 {BUS_MUSIC, music_volume, DUCK_MUSIC_DB}};
    for (const auto& b : buses) {
        AudioBus* bus = _mixer->bus(b.bus);
        if (!bus) continue;
        const BusLevel level = bus_level(sound_enabled, b.volume, b.duck_db, _duck);
        bus->mute = level.mute;
        bus->volume_db = level.db;
    }
}

void UI::play_sfx(const QString& key, double gain) {
    if (!sound_enabled || sound_volume <= SILENT || _voices.isEmpty()) return;
    // All checks come before a voice is taken, so a key without a playable file does not cut off a
    // sound that is still running.
    const auto path = Resources::key_path("assets/game/sfx/", key, ".mp3");
    if (!path || !Resources::exists(*path) || _mixer->clips().state(*path) == AudioClips::State::Failed)
        return;
    // The voices are used in turn: once each has had a sound, the next one takes over the voice
    // that was started longest ago, even if it is still sounding.
    AudioPlayer* voice = _voices.at(int(_sfx_next % SFX_VOICES));
    ++_sfx_next;
    // A negative gain means the gain set for the key; 0 is a real value and is used as given.
    voice->set_volume_db(linear_to_db(gain >= 0 ? gain : gain_for(key)));
    voice->play_file(*path);
}

// Like play_sfx(), but the path is complete and the gain is used as passed, with no lookup by key.
void UI::play_file(const QString& path, double gain) {
    if (!sound_enabled || sound_volume <= SILENT || _voices.isEmpty()) return;
    if (!Resources::exists(path) || _mixer->clips().state(path) == AudioClips::State::Failed) return;
    AudioPlayer* voice = _voices.at(int(_sfx_next % SFX_VOICES));
    ++_sfx_next;
    voice->set_volume_db(linear_to_db(gain));
    voice->play_file(path);
}

void UI::set_gain(const QString& key, double value) {
    sfx_gain.insert(key, std::clamp(value, 0.0, GAIN_MAX));
    _save_settings();
}

void UI::reset_gains() {
    sfx_gain.clear();
    _save_settings();
}

// Returns the existing numbers in rising order; gaps are allowed. With files 1, 2 and 5 it returns
// 1, 2, 5.
QList<int> UI::_existing_tracks(const QString& prefix) const {
    QList<int> found;
    for (int n = 1; n <= TRACKS; ++n)
        if (Resources::exists(track_path(prefix, n))) found << n;
    return found;
}

int UI::ambient_count() const {
    return int(_existing_tracks("ambient").size());
}

// The highest existing number, not how many there are: files 1, 2 and 5 give 5, where
// ambient_count() would give 3.
int UI::music_count() const {
    const QList<int> found = _existing_tracks("music");
    return found.isEmpty() ? 0 : found.last();
}

void UI::_next_ambient() {
    if (!_ambient || !sound_enabled || ambient_volume <= SILENT) return;
    int track;
    // A choice whose file does not exist falls through to the rotation.
    if (ambient_choice > 0 && Resources::exists(track_path("ambient", ambient_choice))) {
        // The chosen track is already the current one, so it restarts from the beginning without
        // its file being opened again.
        if (_ambient_track == ambient_choice) {
            _ambient->play(0);
            return;
        }
        track = ambient_choice;
    } else {
        track = pick_track(_existing_tracks("ambient"), _ambient_track, random_index);
    }
    // 0 stands for no track to play.
    if (track == 0) {
        _ambient->stop();
        return;
    }
    _ambient_track = track;
    // No loop: a chosen track starts again when it ends, the rotation moves on.
    _ambient->set_loop(false);
    _ambient->play_file(track_path("ambient", track), false);
}

void UI::_next_music() {
    if (!_music || !sound_enabled || music_volume <= SILENT) return;
    int track;
    const bool chosen = music_choice > 0 && Resources::exists(track_path("music", music_choice));
    if (chosen) {
        if (_music_track == music_choice) {
            _music->play(0);
            return;
        }
        track = music_choice;
    } else {
        track = pick_track(_existing_tracks("music"), _music_track, random_index);
    }
    if (track == 0) {
        _music->stop();
        return;
    }
    _music_track = track;
    // A chosen piece repeats without a gap; the rotation (also standing in for a missing chosen
    // piece) moves on at each end.
    _music->set_loop(chosen);
    // The player's own level carries the music volume and fades in over 2 s once it sounds.
    const double level = linear_to_db(music_volume);
    // An older fade must not go on writing the level. stop() has no effect on a fade that never
    // started, so deleteLater() is what removes one still waiting for its track to sound.
    if (_music_fade) {
        _music_fade->stop();
        _music_fade->deleteLater();
    }
    // Set before playback so the first moment is not at full level. With a target of 0 dB the fade
    // climbs from -24 to 0.
    _music->set_volume_db(level - 24.0);
    auto* fade = new QVariantAnimation(this);
    fade->setStartValue(level - 24.0);
    fade->setEndValue(level);
    fade->setDuration(2000);
    fade->setEasingCurve(QEasingCurve::OutSine);
    connect(fade, &QVariantAnimation::valueChanged, _music,
            [music = _music](const QVariant& v) { music->set_volume_db(v.toDouble()); });
    _music_fade = fade;
    // Tied to the player's started signal, so loading time does not use up the fade. It fires
    // once, because the fade deletes itself when it ends.
    connect(
        _music, &AudioPlayer::started, fade, [fade] { fade->start(QAbstractAnimation::DeleteWhenStopped); },
        Qt::SingleShotConnection);
    _music->play_file(track_path("music", track), false);
}

// Touches just the players that are not playing, so the volume setters can call it without
// restarting a running track.
void UI::start_ambient() {
    if (_ambient && !_ambient->playing()) _next_ambient();
    if (_music && !_music->playing()) _next_music();
}

void UI::stop_ambient() {
    if (_ambient) _ambient->stop();
    if (_music) _music->stop();
}

void UI::set_ambient_choice(int n) {
    ambient_choice = std::clamp(n, 0, TRACKS);
    _save_settings();
    if (!_ambient) return;
    _ambient->stop();
    // 0 is no track number, so _next_ambient() cannot take the shortcut for an unchanged track and
    // opens the file anew.
    _ambient_track = 0;
    _next_ambient();
}

void UI::set_music_choice(int n) {
    // 0 means no fixed piece and leaves the picking to the rotation; other values are held within
    // the track numbers.
    music_choice = std::clamp(n, 0, TRACKS);
    _save_settings();
    if (!_music) return;
    _music->stop();
    _music_track = 0;
    _next_music();
}

void UI::set_sound_enabled(bool on) {
    // Must be set first: start_ambient() leads to methods that return at once while the switch is
    // off.
    sound_enabled = on;
    apply_audio();
    if (on)
        start_ambient();
    else
        stop_ambient();
    _save_settings();
}

void UI::set_sound_volume(double v) {
    sound_volume = std::clamp(v, 0.0, 1.0);
    apply_audio();
    _save_settings();
}

void UI::set_ambient_volume(double v) {
    ambient_volume = std::clamp(v, 0.0, 1.0);
    apply_audio();
    // A track that was skipped while the volume was silent gets its start here. Going down to
    // silence stops no player; that is left to the bus level.
    if (ambient_volume > SILENT) start_ambient();
    _save_settings();
}

void UI::set_music_volume(double v) {
    music_volume = std::clamp(v, 0.0, 1.0);
    apply_audio();
    if (music_volume > SILENT) start_ambient();
    _save_settings();
}

void UI::set_keep_sheet(const QString& area, bool on) {
    set_keep_sheet_switch(area, on);
    _save_settings();
}

void UI::_set_duck(double depth) {
    _duck = depth;
    apply_audio();
}

void UI::duck_background(bool on) {
    _duck_holders = duck_holders(_duck_holders, on);
    const double target = duck_target(_duck_holders);
    // Stopped first so that two animations never write the depth at the same time.
    if (_duck_anim) _duck_anim->stop();
    if (FrameLoop::instance().mode() == FrameLoop::Mode::Idle) {
        // No frames to animate on: the depth takes the target at once.
        _set_duck(target);
        return;
    }
    auto* anim = new QVariantAnimation(this);
    // Starts from the depth reached so far: a change of direction at 0.4 runs on from 0.4 without
    // a jump.
    anim->setStartValue(_duck);
    anim->setEndValue(target);
    anim->setDuration(int(duck_seconds(target) * 1000));
    connect(anim, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { _set_duck(v.toDouble()); });
    _duck_anim = anim;
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}
