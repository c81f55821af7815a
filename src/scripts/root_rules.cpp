/*
 * Turns command-line values, clock readings, folder listings and window sizes into decisions that
 * the caller carries out. File checks go through the ExistsFn passed in and times arrive as
 * arguments, so no clock is read here. BackPress alone remembers something between calls.
 */
#include "root_rules.h"

#include "class_registry.h"
#include "resources.h"

#include <algorithm>
#include <cmath>

namespace root_rules {

// The path is normalised first, so the folder test sees the same form with or without the root
// prefix; `exists` is asked last, only for a path that passed the other tests.
bool scene_admitted(const QString& path, const ExistsFn& exists) {
    const QString rel = Resources::normalize(path);
    const bool in_folder = std::any_of(SCENE_FOLDERS.begin(), SCENE_FOLDERS.end(),
                                       [&rel](const QString& folder) { return rel.startsWith(folder); });
    return in_folder && rel.endsWith(SceneFiles::EXTENSION) && exists(rel);
}

SceneChoice choose_scene(const QStringList& args, const ExistsFn& exists) {
    SceneChoice choice;
    const QString prefix = "--scene=";
    for (const QString& arg : args) {
        if (!arg.startsWith(prefix)) continue;
        const QString path = arg.mid(prefix.size());
        if (scene_admitted(path, exists)) {
            choice.path = path;
            break;
        }
        choice.rejected.append(path);
    }
    return choice;
}

double shot_delay(const std::optional<QString>& value) {
    if (!value) return SHOT_DELAY_DEFAULT;
    bool ok = false;
    const double seconds = value->trimmed().toDouble(&ok);
    return std::max(ok && std::isfinite(seconds) ? seconds : 0.0, SHOT_DELAY_MIN);
}

// Presses at 5.0 and 7.4 are 2.4 s apart and quit; with the second at 7.5 the window of 2.5 s is
// over, so it gives a new hint and starts a new window. The initial -10 makes a press at time 0 a
// hint too.
BackPress::Outcome BackPress::press(double now) {
    if (now - _last < QUIT_WINDOW) return Outcome::Quit;
    _last = now;
    return Outcome::Hint;
}

// Shown at 10.0 and hidden at 10.1, the overlay stays another 0.25 s; after 0.35 s or more the
// wait is 0.
double overlay_wait(double shown_at, double now) { return std::max(OVERLAY_MIN_SHOWN - (now - shown_at), 0.0); }

namespace {
QString without_import(QString name) {
    if (name.endsWith(".import")) name.chop(7);
    return name;
}
} // namespace

QStringList preload_paths(const QStringList& buildings, const QStringList& map, const QStringList& resources) {
    QStringList paths;
    for (const QString& entry : buildings) {
        const QString name = without_import(entry);
        // The name tests run on the entry without its ".import", so "mine.png.import" counts as
        // "mine.png". Unlike the two icon folders, buildings admit no ".svg".
        if (name.endsWith(".png") && !name.contains("_lg") && !name.contains("_256") && !name.contains("_anim"))
            paths.append("assets/game/buildings/" + name);
    }
    const auto icons = [&paths](const QString& folder, const QStringList& entries) {
        for (const QString& entry : entries) {
            const QString name = without_import(entry);
            if ((name.endsWith(".png") || name.endsWith(".svg")) && !name.contains("_anim"))
                paths.append("assets/game/" + folder + "/" + name);
        }
    };
    icons("map", map);
    icons("resources", resources);
    paths.removeDuplicates(); // a picture listed beside its import record
    return paths;
}

// The product is formed in floating point before the division: from 0.05 to 0.55 with 30 of 120
// done gives 0.175. With nothing to load the step counts as finished.
double preload_progress(double from, double to, int done, int total) {
    return total <= 0 ? to : from + (to - from) * done / total;
}

QString launch_picture(QSizeF window, const ExistsFn& exists) {
    const double ratio = window.width() / std::max(window.height(), 1.0);
    const QString fold = "assets/icons/ios/launch_fold.png";
    const QString tablet = "assets/icons/ios/launch_ipad_pro_air.png";
    const QString phone = "assets/icons/ios/launch.png";
    QString chosen = phone;
    // A wide window whose fold picture is missing still passes the second test and gets the tablet
    // picture; 520 x 900 has a ratio of about 0.58 and stays with the phone's.
    if (ratio > 1.0 && exists(fold)) chosen = fold;
    else if (ratio > 0.6 && exists(tablet)) chosen = tablet;
    return exists(chosen) ? chosen : QString();
}

QSize fit_first_window(QSize design, QSize available) {
    if (available.isEmpty() || design.isEmpty()) return design;
    if (available.width() >= design.width() && available.height() >= design.height()) return design;
    // Whole-number arithmetic, rounded down: the limiting side fills the area exactly and the
    // other never pokes out of it.
    const qint64 w = design.width(), h = design.height();
    // Compares the two aspect ratios by cross-multiplying, in 64 bits so that the products cannot
    // overflow. For a design of 520 x 900, an area of 400 x 900 is limited by width and gives 400
    // x 692.
    if (qint64(available.width()) * h <= qint64(available.height()) * w)
        return {available.width(), std::max(1, int(h * available.width() / w))};
    // Here the height limits: 520 x 900 in an area of 1000 x 800 gives 462 x 800. The lower bound
    // of 1 keeps an extremely flat area from yielding a zero width.
    return {std::max(1, int(w * available.height() / h)), available.height()};
}

} // namespace root_rules
