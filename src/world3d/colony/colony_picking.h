#pragma once
// Slot picking and name-tag positions through the colony camera.
#include "colony_camera.h"

#include <QString>
#include <vector>

struct PickSlot {
    QString key;
    ColonyCamera::SlotFrame frame;
};

// The key of the slot under viewport point `pos` ("" for none): the screen circle of each slot's
// centre, the nearest centre winning, the earlier slot on a tie; a point on the rim picks nothing.
QString pick_slot(const ColonyCamera& camera, const std::vector<PickSlot>& candidates, QPointF pos);
// Where a slot's name tag is pinned: its top plus 0.8 m, and whether that lies in front.
std::pair<QPointF, bool> slot_screen_pos(const ColonyCamera& camera, const ColonyCamera::SlotFrame& slot);
