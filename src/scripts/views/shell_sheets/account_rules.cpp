/*
 * Turns the account data and the vacation reply into finished German texts and button decisions
 * for the account sheet, and holds the two-step logic of its risky buttons. The time rules share
 * one pattern: `time_of` reads a stamp, `now` is subtracted, and a result of zero or less counts
 * as over. The caller passes `now`, so the results depend on the arguments alone. `TwoTap` is the
 * one piece with state: `press` moves it forward, and `refused` must follow a failed request or it
 * ignores further presses.
 */
#include "account_rules.h"

#include "ui_format.h"

#include <QHash>
#include <QJsonValue>
#include <cmath>

namespace account_rules {

QString extension_name(const QString& key) {
    // Built on the first call and only read afterwards. An unknown key comes back unchanged as its
    // own name.
    static const QHash<QString, QString> names{{"queue", "Warteschlange+"},
                                               {"parallel", "Parallelbau"},
                                               {"fastbuild", "Schnellbau"},
                                               {"fleets", "Flottenlimit+"}};
    return names.value(key, key);
}

// A missing or non-string value counts as time 0, which lies before any positive `now`, so callers
// see it as already over.
static double time_of(const QJsonValue& value) {
    return value.isString() ? ui_format::parse_time(value.toString()) : 0.0;
}

QString shield_line(const QJsonObject& account, double now) {
    const double left = time_of(account["shield_until"]) - now;
    if (left <= 0) return {};
    return QString("Schutzschild aktiv — noch %1 nicht angreifbar").arg(ui_format::fmt_duration(left));
}

QStringList extension_lines(const QJsonObject& account, double now) {
    QStringList lines;
    const QJsonObject features = account["features"].toObject();
    for (auto i = features.begin(); i != features.end(); ++i) {
        const double left = time_of(i.value()) - now;
        if (left > 0)
            lines.append(QString("Erweiterung %1 — noch %2")
                             .arg(extension_name(i.key()), ui_format::fmt_duration(left)));
    }
    return lines;
}

VacationBlock vacation_block(const QJsonObject& reply, double now) {
    using ui_format::fmt_duration;
    // With an empty reply both values are negative: not running, no wait line, button enabled.
    const double left = time_of(reply["vacation_until"]) - now;
    const double wait = time_of(reply["vacation_available_at"]) - now;
    VacationBlock b;
    b.running = left > 0;
    if (b.running) {
        b.status =
            QString("Aktiv — dein Konto ist noch %1 unantastbar, deine Flotte ruht.").arg(fmt_duration(left));
        // The waiting time is added only when it reaches past the vacation itself: with 100 left
        // and a wait of 700 the note ends in "(in ...)" for 700, with a wait of 100 or less in a
        // plain full stop.
        b.note =
            QString(
                "Die Minen fördern währenddessen nur die Hälfte. Der Urlaub lässt sich nicht verlängern; der "
                "nächste ist erst 7 Tage nach dem Ende möglich") +
            (wait > left ? QString(" (in %1).").arg(fmt_duration(wait)) : QString("."));
        b.button_enabled = false;
        return b;
    }
    b.note =
        "Drei Tage unangreifbar für Spieler und Xarr — dafür ruhen deine Flotten und Angriffe, und die Minen "
        "fördern nur die Hälfte. Danach ist der nächste Urlaub 7 Tage gesperrt. Für Wochenenden ohne Wache.";
    if (wait > 0) b.wait_line = QString("Nächster Urlaub möglich in %1.").arg(fmt_duration(wait));
    b.button_enabled = wait <= 0;
    return b;
}

TwoTap::Press TwoTap::press() {
    if (_busy) return Press::ignored;
    if (!_armed) {
        _armed = true;
        return Press::armed;
    }
    // `_armed` stays set while the request runs, so `text` keeps the confirming words and further
    // presses are ignored until `refused`.
    _busy = true;
    return Press::send;
}

void TwoTap::refused() {
    _busy = false;
    if (!_stays_armed) _armed = false;
}

TwoTap vacation_button() {
    return TwoTap("Urlaubsmodus aktivieren (3 Tage)", "Sicher? Flotten ruhen 3 Tage — nochmal tippen", true);
}

TwoTap delete_button() {
    return TwoTap("Konto endgültig löschen", "Wirklich? Alles geht verloren — nochmal tippen", false);
}

std::optional<QString> rename_target(const QString& field, const QString& current) {
    const QString wanted = field.trimmed();
    // The comparison is exact after trimming: " Terra " against "Terra" yields nothing, "terra" is
    // sent.
    if (wanted.isEmpty() || wanted == current) return std::nullopt;
    return wanted;
}

QStringList track_chips(int count, const QString& prefix) {
    if (count <= 1) return {};
    // The alternating entry takes index 0, so a chip's index equals its track number: a count of 3
    // gives four chips, 0 to 3.
    QStringList chips{"Abwechselnd"};
    for (int n = 1; n <= count; ++n)
        chips.append(QString("%1 %2").arg(prefix).arg(n));
    return chips;
}

QString percent_text(double share) {
    // Rounds instead of truncating, because 0.29 * 100 lands just below 29 in floating point and
    // would show as 28.
    return QString("%1 %").arg(std::lround(share * 100));
}

QString pace_note(const QString& mode) {
    if (mode == "sparsam")
        return "30 Bilder je Sekunde. Das Gerät bleibt am kühlsten, der Akku hält am längsten.";
    if (mode == "voll")
        return "So flüssig, wie dein Bildschirm kann (bis 120). Das Gerät wird wärmer, der Akku leert sich "
               "schneller.";
    // Any mode other than the two above gets this text, an empty one included.
    return "60 Bilder je Sekunde, solange du spielst; 30, wenn du nur zusiehst. Empfohlen.";
}

} // namespace account_rules
