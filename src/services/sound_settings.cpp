/*
 * Keeps the sound settings and keep-sheet switches in memory and moves them to and from a settings
 * file. Section and key names in `read_from` and `write_to` must agree, or a saved value is not
 * found again. Effect gains are sparse: the map holds only effects with a gain of their own, and
 * `gain_for` falls back to the catalogue for the rest.
 */
#include "sound_settings.h"

#include "settings_file.h"

// Looks in the map, then in the catalogue, and gives 1.0 for a key in neither. A stored gain of 0
// counts, because presence is tested and not the value.
double SoundSettings::gain_for(const QString& key) const {
    if (auto it = sfx_gain.constFind(key); it != sfx_gain.constEnd()) return *it;
    for (const SfxEntry& e : SFX_CATALOG)
        if (e.key == key) return e.default_gain;
    return 1.0;
}

bool SoundSettings::keep_sheet(const QString& area, bool multi) const {
    // `multi` forces a yes for buildings alone; the other areas follow their switch.
    if (area == "building") return keep_sheet_building || multi;
    if (area == "research") return keep_sheet_research;
    if (area == "shipyard") return keep_sheet_shipyard;
    return false;
}

// An unknown area changes nothing and gives false.
bool SoundSettings::set_keep_sheet_switch(const QString& area, bool on) {
    if (area == "building")
        keep_sheet_building = on;
    else if (area == "research")
        keep_sheet_research = on;
    else if (area == "shipyard")
        keep_sheet_shipyard = on;
    else
        return false;
    return true;
}

namespace {

double read_number(const SettingsFile& f, const QString& section, const QString& key, double fallback) {
    bool ok = false;
    const double v = f.value(section, key, fallback).toDouble(&ok);
    // A failed conversion yields 0, so without this check an unreadable text would silence a
    // volume instead of giving its default.
    return ok ? v : fallback;
}

int read_whole(const SettingsFile& f, const QString& section, const QString& key, int fallback) {
    bool ok = false;
    const int v = f.value(section, key, fallback).toInt(&ok);
    return ok ? v : fallback;
}

bool read_flag(const SettingsFile& f, const QString& section, const QString& key, bool fallback) {
    const QVariant v = f.value(section, key, fallback);
    // `canConvert` looks at the type, not the content, so a text passes and `toBool` decides: "0"
    // and "false" are false, "off" is true.
    return v.canConvert<bool>() ? v.toBool() : fallback;
}

} // namespace

void SoundSettings::read_from(const SettingsFile& f) {
    // Fallbacks come from a fresh object, not from the current members, so a key missing in the
    // file resets its setting to the default.
    const SoundSettings d;
    sound_enabled = read_flag(f, "audio", "enabled", d.sound_enabled);
    sound_volume = read_number(f, "audio", "volume", d.sound_volume);
    ambient_volume = read_number(f, "audio", "ambient", d.ambient_volume);
    ambient_choice = read_whole(f, "audio", "ambient_choice", d.ambient_choice);
    music_volume = read_number(f, "audio", "music", d.music_volume);
    music_choice = read_whole(f, "audio", "music_choice", d.music_choice);
    keep_sheet_building = read_flag(f, "ui", "keep_sheet_building", d.keep_sheet_building);
    keep_sheet_research = read_flag(f, "ui", "keep_sheet_research", d.keep_sheet_research);
    keep_sheet_shipyard = read_flag(f, "ui", "keep_sheet_shipyard", d.keep_sheet_shipyard);
    // Cleared first so that gains from an earlier read do not survive. Only catalogue keys are
    // then looked up, and an effect without an entry stays out of the map.
    sfx_gain.clear();
    for (const SfxEntry& e : SFX_CATALOG)
        if (f.has_key("sfx", e.key)) sfx_gain.insert(e.key, read_number(f, "sfx", e.key, e.default_gain));
}

void SoundSettings::write_to(SettingsFile& f) const {
    f.set_value("audio", "enabled", sound_enabled);
    f.set_value("audio", "volume", sound_volume);
    f.set_value("audio", "ambient", ambient_volume);
    f.set_value("audio", "ambient_choice", ambient_choice);
    f.set_value("audio", "music", music_volume);
    f.set_value("audio", "music_choice", music_choice);
    f.set_value("ui", "keep_sheet_building", keep_sheet_building);
    f.set_value("ui", "keep_sheet_research", keep_sheet_research);
    f.set_value("ui", "keep_sheet_shipyard", keep_sheet_shipyard);
    // Writes the gains in the map only; catalogue defaults are not copied into the file.
    for (auto it = sfx_gain.constBegin(); it != sfx_gain.constEnd(); ++it)
        f.set_value("sfx", it.key(), it.value());
}
