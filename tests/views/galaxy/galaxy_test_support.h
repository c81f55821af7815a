#pragma once
// Helpers of the galaxy area's view tests: a fixed wall-clock moment and its times as ISO-8601
// text, the services on a device with OpenGL, and the texts and buttons a view shows.
#include "shell_test_support.h"

#include <QString>
#include <QStringList>

class KitButton;
class QWidget;

// The wall-clock moment the tests' states are set at.
inline constexpr double NOW = 1'700'000'000;

// `t` in seconds since the epoch as ISO-8601 UTC text.
QString iso(double t);
// Injects a device with OpenGL ("Testkarte 3000"), clears the user options and creates UI, Api
// and GameState.
void create_galaxy_services();
// The texts of the kit's labels under `root`, in tree order.
QStringList kit_label_texts(QWidget* root);
// The texts of the kit's labels, then of its buttons, under `root`.
QStringList kit_texts(QWidget* root);
// The first kit button under `root` reading `text`; none when there is none.
KitButton* button_with(QWidget* root, const QString& text);
