#pragma once
// Shared test main: a QApplication on the platform run_test.sh chose, the frame loop in stepped
// mode (delta 1/60 s), the in-memory credential store and the program's registrations.
#include <QApplication>
#include <QTemporaryFile>
#include <QTest>
#include <functional>

// Runs the QtTest object after the common set-up; `setup` (may be empty) registers what the test
// needs. Returns the QtTest exit code.
int run_orbanel_test(int argc, char** argv, QObject* test, const std::function<void()>& setup = {});

// Steps the frame loop until `done` holds or `timeout_ms` of wall time passed; for what completes
// on other threads or the network after a varying number of frames. Returns whether `done` held.
bool step_until_done(const std::function<bool()>& done, int timeout_ms = 10000);
// Steps the frame loop through `seconds` of frame time, one frame at the least.
void step_seconds(double seconds);

// Collects what is written to standard error while it lives (console warnings).
class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    // What was written so far.
    QString text() const;

private:
    QTemporaryFile _file;
    int _saved = -1;
};

#define ORBANEL_TEST_MAIN(TestClass)                                                             \
    int main(int argc, char** argv) {                                                            \
        TestClass test;                                                                          \
        return run_orbanel_test(argc, argv, &test);                                              \
    }
