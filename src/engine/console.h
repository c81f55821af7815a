#pragma once
// Console lines on standard output, flushed at once: checks, probes and start-up timing print
// lines that begin with an upper-case tag ("BOOT", "SHOT", "TAKT", ...).
#include <QString>

void console_line(const QString& line);
// "TAG text"
void console_tagged(const QString& tag, const QString& text);
// A warning on standard error.
void console_warning(const QString& line);
