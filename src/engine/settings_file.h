#pragma once
// A sectioned key-value settings file in the user's data folder ($XDG_DATA_HOME/orbanel on Linux).
//
//   [section]              or  ["name with|other chars"]
//   text="with \"escapes\""
//   count=12
//   ratio=0.5
//   on=true
//
// Values keep their types (text, whole number, decimal, bool) through a round trip. Saving goes
// through a temporary file that replaces the old one, so a crash mid-save loses nothing. A file
// larger than `MAX_FILE_BYTES` is no settings file of ours: it counts as unreadable (never read
// into memory), and like any unreadable file it is replaced by the next save. A value object;
// main thread only.
#include <QMap>
#include <QSet>
#include <QString>
#include <QVariant>

class SettingsFile {
public:
    static constexpr qint64 MAX_FILE_BYTES = 4 * 1024 * 1024;

    // `file_name` inside the data folder, e.g. "settings.cfg".
    explicit SettingsFile(QString file_name);

    static QString data_dir();
    QString path() const;

    // Reads the file; false (and empty contents) when it is missing, unreadable or too large (a
    // warning names a file refused for its size; the file is left as it is).
    bool load();
    QVariant value(const QString& section, const QString& key, const QVariant& fallback = {}) const;
    void set_value(const QString& section, const QString& key, const QVariant& value);
    bool has_section(const QString& section) const;
    bool has_key(const QString& section, const QString& key) const;
    QStringList sections() const;
    QStringList keys(const QString& section) const;
    void erase_section(const QString& section);

    // Rereads the file and writes it back with this object's changes since `load` laid over it.
    bool save_merged();
    // Writes exactly this object's contents.
    bool save_whole();

    // The text form, and parsing it (exposed for tests).
    static QString serialize(const QMap<QString, QMap<QString, QVariant>>& data);
    static QMap<QString, QMap<QString, QVariant>> parse(const QString& text);

private:
    bool write(const QMap<QString, QMap<QString, QVariant>>& data);

    QString _file_name;
    QMap<QString, QMap<QString, QVariant>> _data;
    QSet<QPair<QString, QString>> _changed;
    QSet<QString> _erased;
};
