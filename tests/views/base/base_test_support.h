#pragma once
// Helpers of the base view tests: a fixed wall-clock moment, its times as ISO-8601 text, JSON
// from literal text, a window hosting a base view, entering the game at the base and the set-up of the tests'
// mains.
#include "shell_test_support.h"

#include <QJsonObject>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

class BaseView;

// The wall-clock moment the tests' states are set at.
inline constexpr double NOW = 1'700'000'000;

// `t` in seconds since the epoch as ISO-8601 UTC text.
QString iso(double t);
// The object `text` holds; empty when it is not a JSON object.
QJsonObject json(const char* text);
// A window of `size` with a base view filling it, stepped until laid out; the view in `view`.
std::unique_ptr<QWidget> make_base_window(QSize size, BaseView** view);
// Registers `user` against `host` in a root screen filling `window`; the base view of the entered
// game, none when entering failed.
BaseView* enter_base(QWidget* window, const QString& host, const QString& user);
// The set-up for `run_orbanel_test`: the program's registrations and the services; with
// `mouse_finger` the mouse acts as one finger.
std::function<void()> base_test_setup(bool mouse_finger);
