#pragma once
// Collects what is written to standard output while it lives (console lines of checks and views).
#include <QFile>
#include <QString>
#include <QTemporaryFile>
#include <cstdio>
#include <unistd.h>

class StdoutCapture {
public:
    StdoutCapture() {
        std::fflush(stdout);
        _file.open();
        _saved = dup(STDOUT_FILENO);
        dup2(_file.handle(), STDOUT_FILENO);
    }
    ~StdoutCapture() {
        std::fflush(stdout);
        dup2(_saved, STDOUT_FILENO);
        close(_saved);
    }
    QString text() const {
        std::fflush(stdout);
        QFile file(_file.fileName());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    QStringList lines() const { return text().split('\n', Qt::SkipEmptyParts); }

private:
    QTemporaryFile _file;
    int _saved = -1;
};
