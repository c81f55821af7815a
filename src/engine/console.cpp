/*
 * Writes each line as UTF-8 bytes with a newline and flushes at once, so lines reach a pipe or log
 * without waiting for a full buffer.
 */
#include "console.h"

#include <cstdio>

void console_line(const QString& line) {
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void console_tagged(const QString& tag, const QString& text) { console_line(tag + " " + text); }

void console_warning(const QString& line) {
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}
