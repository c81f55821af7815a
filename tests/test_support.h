#pragma once
// Shared test main: a QApplication on the platform run_test.sh chose, the frame loop in stepped
// mode (delta 1/60 s), the in-memory credential store and the program's registrations.
#include <QApplication>
#include <QTest>
#include <functional>

// Runs the QtTest object after the common set-up; `setup` (may be empty) registers what the test
// needs. Returns the QtTest exit code.
int run_orbanel_test(int argc, char** argv, QObject* test, const std::function<void()>& setup = {});

#define ORBANEL_TEST_MAIN(TestClass)                                                             \
    int main(int argc, char** argv) {                                                            \
        TestClass test;                                                                          \
        return run_orbanel_test(argc, argv, &test);                                              \
    }
