/*
 * Keeps the coach's three flags through `SettingsFile`; load and save each open the file afresh,
 * so no state is held between calls.
 */
#include "coach_progress.h"

#include "settings_file.h"

#include <QFileInfo>

QString CoachProgress::section(const QString& host, const QString& user) {
    return host + "|" + user;
}

CoachFlags CoachProgress::load(const QString& section) {
    SettingsFile file(FILE);
    if (!file.load()) return {};
    return {file.value(section, "begruesst", false).toBool(),
            file.value(section, "rohstoffe", false).toBool(), file.value(section, "beendet", false).toBool()};
}

bool CoachProgress::save(const QString& section, const CoachFlags& flags) {
    SettingsFile file(FILE);
    // A failed load with no file on disk is a first save and goes on; with a file there, it stops
    // before a key is set.
    if (!file.load() && QFileInfo::exists(file.path())) return false;
    file.set_value(section, "begruesst", flags.greeted);
    file.set_value(section, "rohstoffe", flags.resources_seen);
    file.set_value(section, "beendet", flags.closed);
    return file.save_merged();
}
