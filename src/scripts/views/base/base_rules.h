#pragma once
// The base view's rules that need no window: the slot table, the building look by level, picture
// sizes, the camera (cover zoom, pan clamp, zoom about a point), tag placement, the running job of
// each building, the planet header and the timetable samples. Lengths are in the caller's pixels
// unless said otherwise. Pure functions (the look cache aside); main thread for `model_variant`.
#include "base_tables.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>

namespace base_rules {

inline const QList<int> MODEL_TIER_LEVELS{15, 30};
inline const QStringList MODEL_SUFFIXES{"", "_t2", "_t3"};
constexpr double WORLD_FACTOR = 2.125;
constexpr double PAN_HEADROOM_TOP = 110.0;
constexpr double MAX_ZOOM = 2.6;
constexpr double DESIGN_WIDTH = 390.0;
constexpr double DEFAULT_ASPECT = 1.709;
// Buildings with a live animation sheet; their looks need that sheet too.
inline const QStringList LIVE_BUILDINGS{"shipyard",    "robotics_factory", "industrial_complex",
                                        "solar_plant", "deuterium_synth",  "crystal_mine"};

// The look suffix ("", "_t2", "_t3") of a building at that level: the highest tier up to the wanted
// one whose picture (and live sheet, for live buildings) exists under "assets/game/". Cached by
// (key, wanted tier) for the program's life; `exists` defaults to the resource tree.
QString model_variant(const QString& key, int level);
int wanted_tier(int level);
QString pick_variant(const QString& key, int tier, const std::function<bool(const QString&)>& exists);
void clear_variant_cache();

// Picture size in units before depth and scale.
double size_units(int level);
double depth_of(double y_percent);

// World geometry for a scene of that size; `picture` is the background's size (empty: none).
QSizeF world_size(QSizeF scene, QSizeF picture);
double cover_zoom(QSizeF scene, QSizeF world);
// Offsets keep the picture over the scene except for `headroom` at the top.
QPointF clamp_pan(QPointF offset, QSizeF scene, QSizeF world, double zoom, double headroom);

struct Camera {
    QSizeF scene;
    QSizeF world;
    QPointF offset;
    double zoom = 1.0;
    double headroom = PAN_HEADROOM_TOP;
};
// Zooms about `centre` (scene coordinates), clamped; false when the zoom stays.
bool apply_zoom(Camera& camera, double zoom, QPointF centre);
void clamp(Camera& camera);
// First layout, or the scene grew past the zoomed picture: cover and centre. Returns whether it did.
bool refit(Camera& camera, bool centred);

// A slot element's rectangle in world pixels for a building of level `level` (unit u).
struct SlotBox {
    double size = 0; // s, the picture's square
    double left = 0, top = 0, width = 0, height = 0;
    int z = 0;
};
SlotBox slot_box(const Slot& slot, QSizeF world, int level);

// Left edge of a tag of `tag_width` centred on `centre_x`, kept `margin` inside [0, world_width].
double tag_left(double centre_x, double tag_width, double world_width, double margin = 2.0);

// The running job per building key: a later job of the same building wins.
QHash<QString, QJsonObject> jobs_by_building(const QList<QJsonObject>& building_queue);

// Name tag and countdown texts.
QString tag_text(const QString& name, int level);
struct Countdown {
    QString text;
    bool waiting = false;
};
Countdown countdown(const QJsonObject& job, double now);

// "%s · %d °C · Felder %d/%d" with the planet record's defaults.
QString header_text(const QJsonObject& planet);
// The glow phase of a building key (0 .. 6.27).
double glow_phase(const QString& key);

// The two timetable samples for the planet, times counted from `now`.
QJsonArray timetable_samples(qint64 planet_id, double now);

} // namespace base_rules

namespace base_rules {
// Claimable entries of a tasks view: a claimable story step, a finished guide, finished and
// unclaimed dailies.
int claimable_count(const QJsonObject& tasks);
// The base view's hint, with the 3D colony's extra gesture.
QString hint_text(bool three_d);
} // namespace base_rules
