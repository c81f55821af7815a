/*
 * Projects slots through the camera to find the one under a viewport point and the spot for a name
 * tag; until the camera is made, both give an empty answer.
 */
#include "colony_picking.h"

#include <cmath>
#include <limits>

QString pick_slot(const ColonyCamera& camera, const std::vector<PickSlot>& candidates, QPointF pos) {
    if (!camera.is_made()) return {};
    const QVector3D right = camera.right_axis();
    const QVector3D eye = camera.position();
    QString best;
    double best_distance = std::numeric_limits<double>::infinity();
    for (const PickSlot& slot : candidates) {
        // The smaller of top and size sets the lift: top 20 and size 12 give 4.8, so a tall
        // building's circle stays low.
        const QVector3D centre =
            slot.frame.root + QVector3D(0, float(std::min(slot.frame.top, slot.frame.size) * 0.4), 0);
        const auto [c, in_front] = camera.project(centre);
        if (!in_front) continue;
        // Projecting a second point sideways gives the radius in pixels, matching the slot's
        // apparent size.
        const QPointF edge = camera.project(centre + right * float(slot.frame.size * 0.55)).first;
        const double r = std::hypot(edge.x() - c.x(), edge.y() - c.y());
        // Written as a negated `<` so that a NaN distance is rejected too.
        if (!(std::hypot(pos.x() - c.x(), pos.y() - c.y()) < r)) continue;
        const double d = (centre - eye).length();
        if (d < best_distance) {
            best_distance = d;
            best = slot.key;
        }
    }
    return best;
}

std::pair<QPointF, bool> slot_screen_pos(const ColonyCamera& camera, const ColonyCamera::SlotFrame& slot) {
    if (!camera.is_made()) return {QPointF(), false};
    return camera.project(slot.root + QVector3D(0, float(slot.top + 0.8), 0));
}
