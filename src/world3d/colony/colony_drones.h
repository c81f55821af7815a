#pragma once
// The construction drones of a crewed site and the parts they carry, as plain logic: the drone
// state machine with its arc flights between home and site and orbit flights around the hull, the
// choice of hull points, the parts' journey from the crane's hook to the hull and the weld light.
// The caller owns the nodes and reads poses, flags and transforms back from these records.
#include "colony_crane.h"

#include "seeded_random.h"

#include <QMatrix4x4>
#include <QQuaternion>
#include <QString>
#include <QStringList>
#include <QVector3D>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ColonyDrones {

enum State { D_WAIT, D_ARRIVE, D_FLY, D_WELD, D_FETCH, D_CARRY, D_PLACE, D_LEAVE, D_GONE };
enum PartMode { P_HOOK, P_GRAB, P_CARRIED, P_SET, P_FIXED, P_FADE };

inline constexpr double DRONE_SCALE = 1.3;
inline constexpr double DRONE_TRANSIT = 13.0;
inline constexpr double DRONE_WORK = 4.6;
inline constexpr double DRONE_CARRY = 3.6;
inline constexpr double DRONE_TILT = 0.045;
inline constexpr int PARTS_MAX = 5;
inline constexpr double T_FETCH_FROM = 7.4, T_FETCH_TO = 8.8;
inline constexpr double T_HAND_FROM = 8.8, T_HAND_TO = 5.2;
inline constexpr std::array<int, 4> DRONES_BY_QUALITY{2, 3, 4, 5};
// The tool tip's offset in a drone model without a tool mark.
inline constexpr QVector3D TOOL_OFFSET{0.0f, 0.15f, -0.74f};

// Position, turn and uniform scale.
struct Xform {
    QVector3D pos;
    QQuaternion rot;
    float scale = 1.0f;
};

struct HullPoint {
    QVector3D pos;
    QVector3D out;
    double ang = 0.0;
    double r = 0.0;
    int by = -1;
};

struct Part {
    int kind = 0; // 0 beam, 1 plate
    PartMode mode = P_HOOK;
    double t = 0.0;
    Xform from, to, xf;
    double yaw = 0.0;
};

struct Drone {
    State state = D_WAIT;
    double t = 0.0, dur = 1.0;
    QVector3D pos, vel;
    double yaw = 0.0, grow = 0.0;
    QVector3D b0, b1, b2;
    double a0 = 0.0, r0 = 0.0, y0 = 0.0, da = 0.0, a_goal0 = 0.0, bump = 0.0;
    QVector3D carry_pos, carry_vel;
    int point = -1;
    double phase = 0.0;
    int welds = 0;
    double gap_t = 0.0;
    bool gap = false;
    Part* part = nullptr;
    double seam = 1.0;
    double top_speed = 0.0;
    double spread = 0.0;
    int sparks_amount = 12;
    bool shown = false, sparks_on = false, glow_on = false;
    // The drone's node transform (axes scaled, origin pos).
    QMatrix4x4 xf;
};

// What the drones see of the site's crane this tick: none without a crane.
struct CraneView {
    ColonyCrane::State state = ColonyCrane::K_DRIVE;
    double anim_t = 0.0;
    bool finishing = false;
    QVector3D hook;
};

struct Crew {
    QVector3D centre, home;
    double orbit = 8.0, height = 1.0;
    std::vector<HullPoint> points;
    std::vector<Drone> drones;
    std::optional<CraneView> crane;
    // Every part the crew owns; the hook part and the site's part list point into it.
    std::vector<std::unique_ptr<Part>> owned;
    Part* hook_part = nullptr;
    std::vector<Part*> parts;
    int fetcher = -1;
    int light_owner = -1;
    QVector3D tool_offset = TOOL_OFFSET;
    QVector3D load_offset;
    double clock = 0.0;
    // Receives "SPRUNG" trace lines; none unless tracing was asked for.
    std::function<void(const QString&)> trace;
    QString key;
};

void make_drone(Crew& crew, int nr, int count, bool instant, int quality, SeededRandom& rng);
void put_to_work(Crew& crew, int d, SeededRandom& rng);
void send_home(Crew& crew, int d, SeededRandom& rng);
void drop_part(Crew& crew, Part* part);
// A new part on the crane's hook.
void hang_part(Crew& crew, SeededRandom& rng);
void tick(Crew& crew, int d, double dt, SeededRandom& rng);
void parts_tick(Crew& crew, double dt);
bool leaving(const Drone& drone);
// The job ended: every drone goes home, the hook part and every placed part fade, the crane
// (when there is one) turns back or finishes its cycle.
void end_job(Crew& crew, ColonyCrane::Crane* crane, SeededRandom& rng);
// Drones of the site crewed as number `site_number` at a render quality.
int drone_count(int site_number, int quality);
// Sends home the drones beyond the first `keep` that are not leaving, in list order.
void thin_out(Crew& crew, int keep, SeededRandom& rng);
// The index of the chosen point, held by drone d from now on; −1 when none is free.
int choose_point(Crew& crew, int d, bool high, SeededRandom& rng);

// One site as the status line shows it; crane none without a crane.
struct SiteStatus {
    QString key;
    bool leaving = false;
    const ColonyCrane::Crane* crane = nullptr;
    const Crew* crew = nullptr;
};

// The layer's status line: the clock, then every site, current ones first, then the uncrewed jobs.
QString debug_text(double clock, const std::vector<SiteStatus>& sites, const QStringList& uncrewed);

} // namespace ColonyDrones
