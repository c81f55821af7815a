#pragma once
// The root screen's rules as plain functions: which `--scene=` option starts a check scene, the
// screenshot delay, the double back press that quits, the loading overlay's minimum show time, the
// launch picture for a window's aspect and the first window's size. No state of their own beyond
// the back-press value; main thread only.
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace root_rules {

using ExistsFn = std::function<bool(const QString&)>;

// Folders of the resource tree whose scene files may be started from the command line.
inline const QStringList SCENE_FOLDERS = {"checks/", "world3d/"};
constexpr double SHOT_DELAY_DEFAULT = 6.0;
constexpr double SHOT_DELAY_MIN = 0.5;
constexpr double QUIT_WINDOW = 2.5;
constexpr double OVERLAY_MIN_SHOWN = 0.35;

// Whether a `--scene=` path (with or without the tree's root prefix) lies under one of the scene
// folders, names a scene file and exists.
bool scene_admitted(const QString& path, const ExistsFn& exists);

struct SceneChoice {
    QString path;         // the first admitted path, empty when none
    QStringList rejected; // the values of `--scene=` options before it that were not admitted
};
// Goes through the user options in order; stops at the first admitted scene.
SceneChoice choose_scene(const QStringList& args, const ExistsFn& exists);

// The `--shot-nach=` delay in seconds: the default without the option, at least the minimum, and a
// value that is not a number counts as 0.
double shot_delay(const std::optional<QString>& value);

// The double press that quits: the first press shows a hint, a second one within the window quits.
class BackPress {
public:
    enum class Outcome { Hint, Quit };
    // `now`: seconds of frame time since program start.
    Outcome press(double now);

private:
    double _last = -10;
};

// Seconds the overlay must still stay before it fades, given when it was shown.
double overlay_wait(double shown_at, double now);

// Paths of the pictures that the boot loads in the background, from the entries of the folders
// "assets/game/buildings", "assets/game/map" and "assets/game/resources" (a trailing ".import" of
// an entry is dropped).
QStringList preload_paths(const QStringList& buildings, const QStringList& map, const QStringList& resources);
// Progress of the preload between `from` and `to`.
double preload_progress(double from, double to, int done, int total);

// The launch picture for a window size, or empty when the chosen file is missing.
QString launch_picture(QSizeF window, const ExistsFn& exists);

// The program's first window: the design size, shrunk with both sides by one factor (so the
// portrait shape stays) until it fits inside `available`; an empty `available` (no screen known)
// keeps the design size. Never enlarged.
inline const QSize FIRST_WINDOW = {520, 900};
QSize fit_first_window(QSize design, QSize available);

} // namespace root_rules
