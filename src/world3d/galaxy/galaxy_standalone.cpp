#include "galaxy_standalone.h"

#include "galaxy_demo.h"
#include "galaxy_world.h"

#include <algorithm>
#include <cmath>

namespace {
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
    if (auto c = number(args, "--center=")) o.center = int(std::clamp(*c, -1.0, 1e9));
    o.dist = number(args, "--dist=");
    o.yaw = number(args, "--yaw=");
    o.pitch = number(args, "--pitch=");
    if (auto w = number(args, "--wait=")) o.wait = std::clamp(*w, 0.0, StandaloneOptions::WAIT_MAX);
    return o;
}

void start_standalone(GalaxyWorld& world, const StandaloneOptions& options) {
    world.set_systems(GalaxyDemo::COUNT, GalaxyDemo::systems(), GalaxyDemo::OWN_SYSTEM);
    world.set_revealed(GalaxyDemo::revealed());
    world.set_fleets(GalaxyDemo::fleets());
    GalaxyCamera& rig = world.rig();
    if (options.center && *options.center >= 1 && *options.center <= world.count())
        rig.set_target(world.system_pos(*options.center));
    if (options.dist) rig.set_distance(*options.dist);
    if (options.yaw) rig.set_yaw(*options.yaw);
    if (options.pitch) rig.fix_pitch(*options.pitch);
}
