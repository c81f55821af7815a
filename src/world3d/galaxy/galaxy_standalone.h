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
    bool system_mode = false;    // --mode=system
    std::optional<int> system;   // --system=, else the demo's own system
    std::optional<int> select;   // a position
    std::optional<double> trans; // freeze fraction 0..1
    bool fog = false;            // --nebel
};

// Values that are not numbers, or not finite, are ignored; the wait is cut to 0..WAIT_MAX and a
// freeze fraction to 0..1.
StandaloneOptions read_standalone_options(const QStringList& args);

// Opens a system of the demo universe: `show_system`, then its slots and all demo fleets.
void open_demo_system(GalaxyWorld& world, int system, bool animate = true, bool fogged = false);

// Loads the demo universe (systems, revealed list, fleets) and opens every tapped system from it;
// then --center=, --mode=system (with --system=, --trans=, --nebel, --select=), --dist=, --yaw=
// and --pitch=.
void start_standalone(GalaxyWorld& world, const StandaloneOptions& options);
