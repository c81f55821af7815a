#pragma once
// The intro coach's stored progress: three flags per server and account in `einweisung.cfg`, one
// section each, named "<host>|<user>" (the settings format quotes names that hold anything but
// plain characters, so no user name reaches another section). A missing file counts as no
// progress; an existing file that cannot be read is never written over, so the progress of the
// other servers and accounts in it survives (the flags then last for this run). Main thread only.
#include <QString>

struct CoachFlags {
    bool greeted = false;        // "begruesst"
    bool resources_seen = false; // "rohstoffe"
    bool closed = false;         // "beendet"
    bool operator==(const CoachFlags&) const = default;
};

class CoachProgress {
public:
    CoachProgress() = delete;
    static inline const QString FILE = "einweisung.cfg";

    static QString section(const QString& host, const QString& user);
    // The flags of the section; all false when the file does not read.
    static CoachFlags load(const QString& section);
    // Sets this section's three keys and writes the file; false when the file exists but does not
    // read (left as it is) or the write failed.
    static bool save(const QString& section, const CoachFlags& flags);
};
