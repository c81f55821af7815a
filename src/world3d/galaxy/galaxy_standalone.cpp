/*
 * Starts the galaxy world on its own from command-line options and the demo universe.
 * read_standalone_options() turns the arguments into checked values, and start_standalone()
 * applies them in a fixed order: data first, then the opened system, then the camera. Both the
 * start and a tap open a system through open_demo_system().
 */
#include "galaxy_standalone.h"

#include "galaxy_demo.h"
#include "galaxy_world.h"

#include <algorithm>
#include <cmath>

namespace {
// The last usable value wins: "--dist=20 --dist=x" still gives 20, because a bad value leaves the
// earlier one in place.
std::optional<double> number(const QStringList& args, const QString& prefix) {
    std::optional<double> out;
    for (const QString& arg : args) {
        if (!arg.startsWith(prefix)) continue;
        bool ok = false;
        const double v = arg.mid(prefix.size()).trimmed().toDouble(&ok);
        if (ok && std::isfinite(v)) out = v;
    }
    return out;
}
} // namespace

StandaloneOptions read_standalone_options(const QStringList& args) {
    StandaloneOptions o;
    for (const QString& arg : args)
        if (arg.startsWith("--shot=")) o.shot = arg.mid(7);
    // The clamp comes before the cast, since converting a double outside the int range is
    // undefined. Fractions are cut off, so 2.9 becomes 2.
    if (auto c = number(args, "--center=")) o.center = int(std::clamp(*c, -1.0, 1e9));
    o.dist = number(args, "--dist=");
    o.yaw = number(args, "--yaw=");
    o.pitch = number(args, "--pitch=");
    if (auto w = number(args, "--wait=")) o.wait = std::clamp(*w, 0.0, StandaloneOptions::WAIT_MAX);
    for (const QString& arg : args) {
        if (arg.startsWith("--mode=")) o.system_mode = arg.mid(7).trimmed() == "system";
        if (arg == "--nebel") o.fog = true;
    }
    if (auto s = number(args, "--system=")) o.system = int(std::clamp(*s, -1.0, 1e9));
    if (auto p = number(args, "--select=")) o.select = int(std::clamp(*p, -1.0, 1e6));
    if (auto t = number(args, "--trans=")) o.trans = std::clamp(*t, 0.0, 1.0);
    return o;
}

void open_demo_system(GalaxyWorld& world, int system, bool animate, bool fogged) {
    if (system < 1 || system > world.count()) return;
    // Fog overrides the world's own revealed list, so the demo view is then built as unrevealed.
    const bool revealed = !fogged && world.is_revealed(system);
    const QJsonObject view = GalaxyDemo::system(system, world.system_entry(system), revealed);
    world.show_system(system, animate);
    world.set_system_slots(system, view.value("slots").toArray(), view.value("positions").toInteger(),
                           view.value("revealed").toBool(), GalaxyDemo::fleets());
}

void start_standalone(GalaxyWorld& world, const StandaloneOptions& options) {
    // The systems go in first, because the range checks further on compare with world.count().
    world.set_systems(GalaxyDemo::COUNT, GalaxyDemo::systems(), GalaxyDemo::OWN_SYSTEM);
    world.set_revealed(GalaxyDemo::revealed());
    world.set_fleets(GalaxyDemo::fleets());
    // The world is also the context object, so the connection ends with it and the captured
    // pointer cannot be used afterwards.
    QObject::connect(&world, &GalaxyWorld::system_tapped, &world,
                     [w = &world](int system) { open_demo_system(*w, system); });
    GalaxyCamera& rig = world.rig();
    if (options.center && *options.center >= 1 && *options.center <= world.count())
        rig.set_target(world.system_pos(*options.center));
    if (options.system_mode) {
        if (!options.shot.isEmpty() && !options.trans) world.set_instant_pop(true);
        open_demo_system(world, options.system.value_or(GalaxyDemo::OWN_SYSTEM), options.trans.has_value(),
                         options.fog);
        if (options.trans) world.freeze_transition(*options.trans);
        // A system number outside the range opens nothing, so the mode is checked before a planet
        // is selected.
        if (options.select && world.mode() == "system") {
            world.select_planet(*options.select);
            // Jumps to the end of the glide that the selection started. The goals are read and
            // applied before the glide is cancelled.
            if (rig.gliding()) {
                rig.set_target(rig.goal_target());
                rig.set_distance(rig.goal_distance());
                rig.cancel_glide();
            }
        }
    }
    if (options.dist) {
        // Held as given: a glide that opening a system started would pull it back to the fit.
        rig.set_distance(*options.dist);
        rig.cancel_glide();
    }
    // The explicit angles come last, after the steps that open a system and select a planet.
    if (options.yaw) rig.set_yaw(*options.yaw);
    if (options.pitch) rig.fix_pitch(*options.pitch);
}
