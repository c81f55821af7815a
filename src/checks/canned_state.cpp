/*
 * Builds small JSON records and time texts for check scenes, and announces changed state.
 */
#include "canned_state.h"

#include "game_state.h"
#include "wall_clock.h"

#include <QDateTime>
#include <cmath>

QString iso_from_now(double seconds) {
    // Rounds to whole milliseconds; the format then drops the fraction, so 59.900 seconds prints
    // as 59.
    const qint64 ms = qint64(std::llround((WallClock::now() + seconds) * 1000));
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString("yyyy-MM-dd'T'HH:mm:ss'Z'");
}

QJsonObject coords(int galaxy, int system, int position) {
    return {{"galaxy", galaxy}, {"system", system}, {"position", position}};
}

QJsonObject planet_at(int id, int galaxy, int system, int position, const QString& name) {
    QJsonObject p = coords(galaxy, system, position);
    p["id"] = id;
    p["name"] = name;
    return p;
}

void state_changed() {
    emit GameState::instance().state_updated();
}
