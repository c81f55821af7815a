#pragma once
// The player's sound and interface choices and the sound catalogue, kept in `settings.cfg`
// (sections `audio`, `ui`, `sfx`). `UI` carries them as its members, so screens read
// `UI::instance().sound_volume`. A value type; main thread only (file access).
#include <QList>
#include <QMap>
#include <QString>

class SettingsFile;

struct SfxEntry {
    QString key;
    QString name; // shown in the sound details sheet
    double default_gain = 1.0;
};

struct SoundSettings {
    // Sound keys in their order; `harbor_traffic` has no file: the base's harbour plays
    // `fleet_launch` at its gain.
    static inline const QList<SfxEntry> SFX_CATALOG{
        {"ui_click", "Knopfdruck", 1.0},
        {"ui_confirm", "Bauen & Kaufen", 1.0},
        {"ui_error", "Fehlerton", 1.0},
        {"build_done", "Auftrag fertig", 1.0},
        {"combat_alert", "Kampfbericht", 1.0},
        {"fleet_launch", "Flottenstart", 1.0},
        {"message", "Neue Nachricht", 1.0},
        {"reward", "Belohnung", 0.7},
        {"harbor_traffic", "Hafenbetrieb (Kulisse)", 0.4},
        {"battle_start", "Raumschlacht", 1.0},
    };
    static constexpr double GAIN_MAX = 1.5;

    bool sound_enabled = true;
    double sound_volume = 0.7;
    double ambient_volume = 0.35;
    double music_volume = 0.25;
    int ambient_choice = 1; // track 1..8; 0 = rotation
    int music_choice = 1;
    bool keep_sheet_building = false;
    bool keep_sheet_research = false;
    bool keep_sheet_shipyard = true;
    QMap<QString, double> sfx_gain; // the player's gains (0..1.5) by sound key

    // The override, else the catalogue default, else 1.0.
    double gain_for(const QString& key) const;
    // Whether a sheet of `area` ("building", "research", "shipyard") stays open after an order.
    bool keep_sheet(const QString& area, bool multi = false) const;
    // Sets the switch of `area`; false for an unknown area.
    bool set_keep_sheet_switch(const QString& area, bool on);

    // Reads every key with its default (values as stored; only catalogue keys of `sfx`).
    void read_from(const SettingsFile& file);
    // Writes the `audio` and `ui` keys and one `sfx` key per override.
    void write_to(SettingsFile& file) const;
};
