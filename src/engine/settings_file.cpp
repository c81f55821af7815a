/*
 * Loads a sectioned text file into _data, lets callers read and edit it there, and writes it back.
 * Edits are also logged in _changed and _erased, which save_merged replays over a fresh reading of
 * the file, while save_whole writes _data as it stands. Both saves clear the logs only after a
 * successful write, so a failed save can be repeated. parse and serialize mirror one another, so a
 * change to the quoting or the value format has to be made on both sides.
 */
#include "settings_file.h"

#include "console.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
// Lets load warn about a file refused for its size but stay silent about one that can't be opened.
enum class ReadOutcome { Unreadable, TooLarge, Read };

// Reads at most one byte past the limit, so an oversized (or endless) file never fills memory.
ReadOutcome read_text(const QString& path, QString* text) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return ReadOutcome::Unreadable;
    if (file.size() > SettingsFile::MAX_FILE_BYTES) return ReadOutcome::TooLarge;
    const QByteArray bytes = file.readAll();
    if (bytes.size() > SettingsFile::MAX_FILE_BYTES) return ReadOutcome::TooLarge;
    *text = QString::fromUtf8(bytes);
    return ReadOutcome::Read;
}

// Newlines must be escaped because parse splits the text into lines before it looks at quotes;
// quotes and backslashes, because unquote gives them a meaning.
QString quote(const QString& s) {
    QString out = "\"";
    for (QChar c : s) {
        switch (c.unicode()) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out + "\"";
}

// Reads a quoted text starting at `pos` (at the opening quote); sets `end` past the closing quote.
QString unquote(const QString& s, int pos, int* end) {
    QString out;
    int i = pos + 1;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == '"') break;
        // A backslash takes the next character with it, so an escaped quote doesn't end the text.
        // A character with no special meaning stands for itself, which also turns a doubled
        // backslash into one.
        if (c == '\\' && i + 1 < s.size()) {
            const QChar n = s[++i];
            out += n == 'n' ? QChar('\n') : n == 'r' ? QChar('\r') : n == 't' ? QChar('\t') : n;
        } else {
            out += c;
        }
    }
    // For "ab"=1 the closing quote is at 3, so end becomes 4, the place of the equals sign.
    if (end) *end = i + 1;
    return out;
}

// A name with a space, bracket or equals sign, or an empty one, fails the match and is written in
// quotes.
bool plain_name(const QString& s) {
    static const QRegularExpression re("^[A-Za-z0-9_.\\-]+$");
    return re.match(s).hasMatch();
}

QString format_value(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? "true" : "false";
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return QString::number(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        // 17 significant digits are enough to bring a double back exactly.
        QString s = QString::number(v.toDouble(), 'g', 17);
        // Without a point, parse_value would read a whole-valued decimal back as an integer. So 2
        // becomes 2.0, and 1e+20 becomes 1.0e+20, with the point ahead of the exponent.
        if (!s.contains('.') && !s.contains("inf") && !s.contains("nan")) {
            const int e = int(s.indexOf('e'));
            if (e >= 0) s.insert(e, ".0");
            else s += ".0";
        }
        return s;
    }
    // Other types are stored as their text form and come back as text. The quotes keep the text
    // "true" apart from the bool.
    default: return quote(v.toString());
    }
}

// Quoted text is tested first, so "12" in quotes stays text. Whole numbers come back as qlonglong,
// whichever integer type was saved.
QVariant parse_value(const QString& raw) {
    const QString s = raw.trimmed();
    if (s.startsWith('"')) return unquote(s, 0, nullptr);
    if (s == "true") return true;
    if (s == "false") return false;
    static const QRegularExpression integer("^[+-]?[0-9]+$");
    if (integer.match(s).hasMatch()) {
        bool ok = false;
        const qlonglong n = s.toLongLong(&ok);
        // Digits beyond the 64-bit range, such as 9223372036854775808, fall through and are read
        // as a double.
        if (ok) return n;
    }
    bool ok = false;
    const double d = s.toDouble(&ok);
    if (ok) return d;
    // An unquoted word that is no number is kept as text, so a hand-written name=abc still loads.
    return s;
}
} // namespace

SettingsFile::SettingsFile(QString file_name) : _file_name(std::move(file_name)) {}

QString SettingsFile::data_dir() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString SettingsFile::path() const { return data_dir() + "/" + _file_name; }

bool SettingsFile::load() {
    // Cleared before reading, so a failed load leaves the object empty and unsaved edits are
    // dropped either way.
    _data.clear();
    _changed.clear();
    _erased.clear();
    QString text;
    switch (read_text(path(), &text)) {
    case ReadOutcome::Unreadable: return false;
    case ReadOutcome::TooLarge:
        console_warning(QString("Einstellungsdatei größer als %1 MiB, nicht gelesen: %2")
                            .arg(MAX_FILE_BYTES / (1024 * 1024))
                            .arg(path()));
        return false;
    case ReadOutcome::Read: break;
    }
    _data = parse(text);
    return true;
}

// The fallback covers a missing section or key, not a stored value of another type; the lookup
// inserts nothing.
QVariant SettingsFile::value(const QString& section, const QString& key, const QVariant& fallback) const {
    auto s = _data.constFind(section);
    if (s == _data.constEnd()) return fallback;
    auto k = s->constFind(key);
    return k == s->constEnd() ? fallback : *k;
}

void SettingsFile::set_value(const QString& section, const QString& key, const QVariant& value) {
    // Creates the section if needed. The pair is logged even when the value stays the same, so
    // save_merged will write it over whatever the file holds by then.
    _data[section][key] = value;
    _changed.insert({section, key});
}

bool SettingsFile::has_section(const QString& section) const { return _data.contains(section); }

bool SettingsFile::has_key(const QString& section, const QString& key) const {
    return _data.contains(section) && _data[section].contains(key);
}

QStringList SettingsFile::sections() const { return _data.keys(); }

QStringList SettingsFile::keys(const QString& section) const { return _data.value(section).keys(); }

void SettingsFile::erase_section(const QString& section) {
    _data.remove(section);
    _erased.insert(section);
    // Earlier edits in this section must leave the log: their values are gone from _data, and
    // save_merged would write them back as empty ones.
    _changed.removeIf([&section](const QPair<QString, QString>& p) { return p.first == section; });
}

bool SettingsFile::save_merged() {
    QMap<QString, QMap<QString, QVariant>> merged;
    QString text;
    // If the file can't be read, merged starts empty and the result holds just the logged changes.
    if (read_text(path(), &text) == ReadOutcome::Read) merged = parse(text);
    // Erasures go before changes, so a section erased and then refilled loses the file's old keys
    // and keeps the new ones. With x=1 and y=2 in the file, erasing the section and setting x to 5
    // leaves x=5 alone.
    for (const QString& section : _erased) merged.remove(section);
    for (const auto& [section, key] : _changed) merged[section][key] = _data[section][key];
    if (!write(merged)) return false;
    // From here on the object also shows what was written to the file by others since load.
    _data = merged;
    _changed.clear();
    _erased.clear();
    return true;
}

bool SettingsFile::save_whole() {
    if (!write(_data)) return false;
    _changed.clear();
    _erased.clear();
    return true;
}

bool SettingsFile::write(const QMap<QString, QMap<QString, QVariant>>& data) {
    // Opening the file doesn't create its folder, which may not exist yet on a first run.
    QDir().mkpath(data_dir());
    QSaveFile file(path());
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(serialize(data).toUtf8());
    // commit also fails if an earlier write did, so the result of file.write needs no check of its
    // own.
    return file.commit();
}

QString SettingsFile::serialize(const QMap<QString, QMap<QString, QVariant>>& data) {
    QString out;
    // QMap iterates in key order, so equal data gives equal text; the file's own order and its
    // comment lines don't survive a save.
    for (auto s = data.constBegin(); s != data.constEnd(); ++s) {
        if (!out.isEmpty()) out += "\n";
        out += "[" + (plain_name(s.key()) ? s.key() : quote(s.key())) + "]\n";
        for (auto k = s->constBegin(); k != s->constEnd(); ++k)
            out += (plain_name(k.key()) ? k.key() : quote(k.key())) + "=" + format_value(*k) + "\n";
    }
    return out;
}

QMap<QString, QMap<QString, QVariant>> SettingsFile::parse(const QString& text) {
    QMap<QString, QMap<QString, QVariant>> data;
    // Keys ahead of the first header go into the section with the empty name.
    QString section;
    for (const QString& raw_line : text.split('\n')) {
        // Trimming also removes the carriage return of Windows line ends.
        const QString line = raw_line.trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#')) continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            const QString inner = line.mid(1, line.size() - 2).trimmed();
            section = inner.startsWith('"') ? unquote(inner, 0, nullptr) : inner;
            // Creates the section even if no keys follow; a repeated header continues the earlier
            // section.
            data[section];
            continue;
        }
        QString key;
        int rest = 0;
        if (line.startsWith('"')) {
            // A quoted key may itself contain an equals sign, so the search for the separator
            // starts behind its closing quote.
            key = unquote(line, 0, &rest);
        } else {
            rest = int(line.indexOf('='));
            if (rest < 0) continue;
            key = line.left(rest).trimmed();
        }
        // Splits at the first equals sign after the key: a=b=c gives the key a and the text b=c.
        // Lines without one are skipped.
        const int eq = int(line.indexOf('=', rest));
        if (eq < 0 || key.isEmpty()) continue;
        // When a key is repeated within a section, the last line wins.
        data[section][key] = parse_value(line.mid(eq + 1));
    }
    return data;
}
