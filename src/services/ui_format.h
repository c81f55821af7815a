#pragma once
// Number, duration and server-time texts shared by every screen. Pure functions; any thread.
#include <QString>

namespace ui_format {

// "12.3k", "1.23 Mio", "2.50 Mrd"; below 10,000 the whole number with the fraction cut off.
QString fmt_number(double value);
// "fertig" at 0 or below, else "1t 01h 01m", "1h 02m 05s", "1m 01s" or "59s".
QString fmt_duration(double seconds);
// Unix seconds of an ISO 8601 date-time ("2024-05-01T12:00:00Z", with an optional fraction of
// seconds and an optional "+hh[:mm]" / "-hh[:mm]" zone); 0 for any text of another shape.
double parse_time(const QString& text);
// An amount cut down to a whole number for an int control (a slider's range): held within an
// int's range, so stocks of billions do not wrap; 0 for a value that is not a number.
int floor_int(double value);
// The same for a 64-bit count (task progress, unit jobs, scores): held within +-9.2e18.
qint64 floor_int64(double value);

} // namespace ui_format
