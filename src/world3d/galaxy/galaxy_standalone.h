#pragma once
// The galaxy world started alone: its command-line options (read only when not embedded) and
// the start that loads the demo universe and places the camera. Plain functions; main thread.
#include <QString>
#include <QStringList>
#include <optional>

class GalaxyWorld;

struct StandaloneOptions {
    static constexpr double WAIT_DEFAULT = 1.5;
    static constexpr double WAIT_MAX = 120.0;

    QString shot;              // empty: no shot
    std::optional<int> center; // a system number
    std::optional<double> dist, yaw, pitch;
    double wait = WAIT_DEFAULT;
};

// Values that are not numbers, or not finite, are ignored; the wait is cut to 0..WAIT_MAX.
StandaloneOptions read_standalone_options(const QStringList& args);

// Loads the demo universe (systems, revealed list, fleets), then applies --center=, --dist=,
// --yaw= and --pitch=.
void start_standalone(GalaxyWorld& world, const StandaloneOptions& options);
